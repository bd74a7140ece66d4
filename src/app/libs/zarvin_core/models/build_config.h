#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/libs/zarvin_core/models/design_config.h"
#include "app/libs/zarvin_core/models/tap_bar_setting.h"
#include "support/libs/json_models/json_reader.h"
#include "support/libs/json_models/json_serializable_model.h"

// Records of the build configuration document. Readers are strict and all-or-nothing (JsonReadError):
// an absent or null text is empty, a value of the wrong kind fails the whole read.

class FirebaseConfig : public JsonSerializableModel {
public:
    QString androidPackageName;
    QString iosAppId;
    QString iosBundleId;

    static FirebaseConfig fromJson(const Json& json, const JsonPath& path = {});
    static FirebaseConfig fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("FirebaseConfig"); }
};

class GeneralConfig : public JsonSerializableModel {
public:
    QString title;
    QString slug;
    QString icon;
    QString iconBackgroundColor;
    QString appstoreAppId;
    QString googlePlayAppId;
    QString appGalleryAppId;
    QString intercomAppId;
    QString intercomIosApiKey;
    QString intercomAndroidApiKey;
    QString deepLinkSchema;
    QString vendorVersion;
    QString miniappAuthUrl;
    DesignConfig config;
    std::optional<FirebaseConfig> firebaseConfig;
    std::optional<QString> googleServicesConfig;
    std::optional<QString> googleServiceInfo;
    std::optional<QString> agconnectServices;

    static GeneralConfig fromJson(const Json& json, const JsonPath& path = {});
    static GeneralConfig fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("GeneralConfig"); }
};

class Brand : public JsonSerializableModel {
public:
    QString name;
    QString companyName;
    QString slug;
    DesignConfig config;

    static Brand fromJson(const Json& json, const JsonPath& path = {});
    static Brand fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("Brand"); }
};

class Localization : public JsonSerializableModel {
public:
    QString name;
    // Always ends with "/" once read.
    QString serverUrl;
    DesignConfig config;
    QStringList associatedDomains;
    QList<Brand> brands;

    static Localization fromJson(const Json& json, const JsonPath& path = {});
    static Localization fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("Localization"); }
};

class BuildConfig : public JsonSerializableModel {
public:
    GeneralConfig generalConfig;
    QList<Localization> localizations;
    // Text key to a text, or to an object of language code to text.
    Json textsModel = Json::object();

    static BuildConfig fromJson(const Json& json, const JsonPath& path = {});
    static BuildConfig fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("BuildConfig"); }

    // The text of `key`: a text entry itself, or the "ru" entry of an object; none when absent.
    // Throws JsonReadError for an entry of another kind.
    std::optional<QString> getTranslate(const QString& key) const;
};
