#pragma once

#include <QMetaType>
#include <QString>
#include <memory>
#include <vector>

#include "support/libs/json_models/json_serializable_model.h"

// One labelled value of a screen's debug data: a key with its text, or a titled list of values.
class DebugValue {
public:
    virtual ~DebugValue() = default;
    // True for an empty search; otherwise whether the value holds it, ignoring case.
    virtual bool containsText(const QString& search) const = 0;
    // The share text of the value; the empty text when it does not match.
    virtual QString toFilteredText(const QString& search) const = 0;
};

using DebugValuePtr = std::shared_ptr<const DebugValue>;

class DebugValueSimple : public DebugValue {
public:
    DebugValueSimple(QString key, QString value) : key(std::move(key)), value(std::move(value)) {}
    bool containsText(const QString& search) const override;
    QString toFilteredText(const QString& search) const override;

    const QString key;
    const QString value;
};

class DebugValueList : public DebugValue {
public:
    DebugValueList(QString title, std::vector<DebugValuePtr> children)
        : title(std::move(title)), children(std::move(children)) {}
    bool containsText(const QString& search) const override;
    QString toFilteredText(const QString& search) const override;

    const QString title;
    const std::vector<DebugValuePtr> children;
};

struct DebugItem {
    QString name;
    std::vector<DebugValuePtr> values;

    // Every value when the search is empty or the name holds it; else the values that hold it.
    std::vector<DebugValuePtr> getFilteredValues(const QString& search) const;
    bool nameContains(const QString& search) const;
};

// The named values a screen hands to the debug overlay. Copies share their values, so a list keeps
// its identity (the viewer remembers which lists are open by it).
class DebugPayload {
public:
    DebugPayload() = default;
    explicit DebugPayload(QString owner) : owner_(std::move(owner)) {}

    // Lists become list values, objects (and records) keyed lists, anything else a simple value (null
    // included). A name put again keeps its place.
    void put(const QString& name, const Json& value);
    void put(const QString& name, const JsonSerializableModel& value) { put(name, value.toJson()); }
    void put(const QString& name, const QString& value) { put(name, Json(value)); }

    const QString& owner() const { return owner_; }
    const std::vector<DebugItem>& getItems() const { return items_; }
    // The text that the debug-data page shares.
    QString toFilteredText(const QString& search) const;

    static DebugValuePtr parseValue(const QString& key, const Json& value);

private:
    QString owner_;
    std::vector<DebugItem> items_;
};

Q_DECLARE_METATYPE(DebugPayload)
