#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "app/libs/zarvin_core/tools/text_item.h"
#include "support/libs/json_models/decimal.h"
#include "support/libs/json_models/json_reader.h"
#include "support/libs/json_models/json_serializable_model.h"

// The cash desk's state as the point of sale sends it. Every reader is all-or-nothing: a value of the
// wrong JSON type, an amount that is no number or an unknown rounding rule throws JsonReadError naming
// the key path, and nothing is produced. Absent keys and nulls give the defaults written beside each
// field. Records are plain values; their text form and equality come from toJson().

enum class RoundingRule { none, down, up };

// "None", "Down", "Up" (exact letter case); absent or null gives `down`.
RoundingRule roundingRuleFromJson(const JsonObjectReader& json, std::string_view key);
QString roundingRuleJsonText(RoundingRule rule);
// "RoundingRule.down".
QString toString(RoundingRule rule);

class ModifierItem : public JsonSerializableModel {
public:
    QString name;
    Decimal quantity;
    Decimal price;
    Decimal cost;

    static ModifierItem fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("ModifierItem"); }
};

class ProductItem : public JsonSerializableModel {
public:
    QString name;
    Decimal quantity;
    Decimal price;
    Decimal cost;  // the line amount shown and summed; never price times quantity
    QList<ModifierItem> modifiers;

    static ProductItem fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("ProductItem"); }

    // cost plus the cost of its modifiers.
    Decimal getTotalPrice() const;
    // Nothing worth showing: no name, no modifiers, quantity 0 or 1 and price 0.
    bool isEmpty() const;
};

class OrderItem : public JsonSerializableModel {
public:
    std::int64_t itemType = 0;  // carried and written back only
    ProductItem primary;
    std::optional<ProductItem> secondary;  // second half of a split dish
    QList<ModifierItem> modifiers;         // modifiers of the whole line

    static OrderItem fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("OrderItem"); }
};

class Client : public JsonSerializableModel {
public:
    QString name;
    QString surname;
    QString phoneNumber;
    QString cardNumber;
    QString imageUrl;

    static Client fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("Client"); }
};

class Promotion : public JsonSerializableModel {
public:
    QString name;  // may hold promo-code and colour tags and the "@hide_promo@" marker
    QStringList tags;
    QString imageUrl;

    static Promotion fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("Promotion"); }

    // The name cut into rich-text pieces; maxLines above 0 keeps that many lines.
    QList<TextItem> getNameTextItems(int maxLines) const;
};

class Recommendation : public JsonSerializableModel {
public:
    QString name;
    QStringList tags;
    QString imageUrl;
    Decimal price;
    Decimal weight;
    QString weightType;  // unit shown after the weight

    static Recommendation fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("Recommendation"); }
};

class Loyalty : public JsonSerializableModel {
public:
    QList<Recommendation> recommendations;
    QList<Promotion> promotions;
    QString anonymousGreetingText;
    QString anonymousLoyaltyText;
    QString anonymousQrData;  // content of the QR code on the anonymous card
    QString clientGreetingMessage;
    std::int64_t clientPointsTotal = 0;
    std::int64_t clientPointsAvailable = 0;
    double orderPointsSpent = 0.0;
    std::int64_t orderPointsEarned = 0;
    std::int64_t promotionsApplied = 0;
    QStringList promotionsAppliedNames;
    bool bonusEarnEnabled = false;
    bool loyaltyEnabled = false;

    static Loyalty fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("Loyalty"); }
};

class Order : public JsonSerializableModel {
public:
    QList<OrderItem> orderItems;
    QString id;
    std::optional<QString> number;
    Loyalty loyalty;
    std::optional<Client> client;  // none: an anonymous guest
    Decimal discountAmount;
    QString status;

    static Order fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("Order"); }

    bool isPayed() const { return status == QLatin1String("Closed"); }
    // Sum of the lines' product totals and line modifiers; price and quantity take no part.
    Decimal getTotalPrice() const;
};

class AppContextSettings : public JsonSerializableModel {
public:
    std::optional<std::int64_t> sessionExpirationTimeMinutes;

    static AppContextSettings fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("AppContextSettings"); }
};

class AppContext : public JsonSerializableModel {
public:
    std::optional<QString> terminalId;
    std::optional<QString> greetingText;
    std::optional<QString> greetingLogoImage;
    RoundingRule roundingRule = RoundingRule::down;
    QStringList greetingPromoImages;
    std::optional<QString> currentOvraScreen;
    std::optional<bool> orderOpened;
    std::optional<Order> order;
    std::optional<AppContextSettings> settings;

    // Throws JsonReadError when the value is not an object or any field is unreadable.
    static AppContext fromJson(const Json& json);
    static AppContext fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("AppContext"); }

    bool isPaymentScreen() const { return currentOvraScreen == QStringLiteral("OrderPayScreen"); }
};
