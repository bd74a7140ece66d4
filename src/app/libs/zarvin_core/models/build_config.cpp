/*
 * Reads and writes the build configuration tree: one BuildConfig holds a GeneralConfig, a list of
 * Localization records that each hold Brand records, and a free-form texts model. Each record has
 * two fromJson overloads. The Json one wraps the value in a JsonObjectReader at the given path and
 * hands over to the reader overload. Nested records are read from the readers that optObject and
 * objectList hand out. Each record's design under "config" goes through readDesign, toJson writes
 * the same keys back, and getTranslate looks texts up in the stored texts model.
 */
#include "app/libs/zarvin_core/models/build_config.h"

namespace {
// An absent "config" key gives DesignConfig(), the document with every field absent. toJson still
// writes it back under "config", so a record read without a design writes one out as an empty
// object.
DesignConfig readDesign(const JsonObjectReader& json) {
    if (auto config = json.optObject("config")) return DesignConfig::fromJson(*config);
    return DesignConfig();
}
}  // namespace

FirebaseConfig FirebaseConfig::fromJson(const Json& json, const JsonPath& path) {
    return fromJson(JsonObjectReader(json, path));
}

FirebaseConfig FirebaseConfig::fromJson(const JsonObjectReader& json) {
    FirebaseConfig config;
    config.androidPackageName = json.string("android_package_name");
    config.iosAppId = json.string("ios_app_id");
    config.iosBundleId = json.string("ios_bundle_id");
    return config;
}

Json FirebaseConfig::toJson() const {
    return Json{{"android_package_name", androidPackageName},
                {"ios_app_id", iosAppId},
                {"ios_bundle_id", iosBundleId}};
}

GeneralConfig GeneralConfig::fromJson(const Json& json, const JsonPath& path) {
    return fromJson(JsonObjectReader(json, path));
}

GeneralConfig GeneralConfig::fromJson(const JsonObjectReader& json) {
    GeneralConfig config;
    config.title = json.string("title");
    config.slug = json.string("slug");
    config.icon = json.string("icon");
    config.iconBackgroundColor = json.string("icon_background_color");
    config.appstoreAppId = json.string("appstore_app_id");
    config.googlePlayAppId = json.string("google_play_app_id");
    config.appGalleryAppId = json.string("app_gallery_app_id");
    config.intercomAppId = json.string("intercom_app_id");
    config.intercomIosApiKey = json.string("intercom_ios_api_key");
    config.intercomAndroidApiKey = json.string("intercom_android_api_key");
    config.deepLinkSchema = json.string("deep_link_schema");
    config.vendorVersion = json.string("vendor_version");
    config.miniappAuthUrl = json.string("miniapp_auth_url");
    config.config = readDesign(json);
    // The plain texts above become empty when absent. The firebase block and the three service
    // texts stay none instead, which lets toJson leave them out again.
    if (auto firebase = json.optObject("firebase_config"))
        config.firebaseConfig = FirebaseConfig::fromJson(*firebase);
    config.googleServicesConfig = json.optString("google_services_config");
    config.googleServiceInfo = json.optString("google_service_info");
    config.agconnectServices = json.optString("agconnect_services");
    return config;
}

Json GeneralConfig::toJson() const {
    Json json{{"title", title},
              {"slug", slug},
              {"icon", icon},
              {"icon_background_color", iconBackgroundColor},
              {"appstore_app_id", appstoreAppId},
              {"google_play_app_id", googlePlayAppId},
              {"app_gallery_app_id", appGalleryAppId},
              {"intercom_app_id", intercomAppId},
              {"intercom_ios_api_key", intercomIosApiKey},
              {"intercom_android_api_key", intercomAndroidApiKey},
              {"deep_link_schema", deepLinkSchema},
              {"vendor_version", vendorVersion},
              {"miniapp_auth_url", miniappAuthUrl},
              {"config", config.toJson()}};
    // Each optional part is added only when present, so a config read without them writes back
    // without those keys rather than with nulls.
    if (firebaseConfig) json["firebase_config"] = firebaseConfig->toJson();
    if (googleServicesConfig) json["google_services_config"] = *googleServicesConfig;
    if (googleServiceInfo) json["google_service_info"] = *googleServiceInfo;
    if (agconnectServices) json["agconnect_services"] = *agconnectServices;
    return json;
}

Brand Brand::fromJson(const Json& json, const JsonPath& path) {
    return fromJson(JsonObjectReader(json, path));
}

Brand Brand::fromJson(const JsonObjectReader& json) {
    Brand brand;
    brand.name = json.string("name");
    brand.companyName = json.string("company_name");
    brand.slug = json.string("slug");
    brand.config = readDesign(json);
    return brand;
}

Json Brand::toJson() const {
    return Json{{"name", name}, {"company_name", companyName}, {"slug", slug}, {"config", config.toJson()}};
}

Localization Localization::fromJson(const Json& json, const JsonPath& path) {
    return fromJson(JsonObjectReader(json, path));
}

Localization Localization::fromJson(const JsonObjectReader& json) {
    Localization localization;
    localization.name = json.string("name");
    localization.serverUrl = json.string("server_url");
    localization.config = readDesign(json);
    localization.associatedDomains = json.stringList("associated_domains");
    localization.brands =
        json.objectList("brands", [](const JsonObjectReader& item) { return Brand::fromJson(item); });
    if (!localization.serverUrl.endsWith(QLatin1Char('/'))) localization.serverUrl += QLatin1Char('/');
    return localization;
}

Json Localization::toJson() const {
    Json brandList = Json::array();
    for (const auto& brand : brands) brandList.push_back(brand.toJson());
    return Json{{"name", name},
                {"server_url", serverUrl},
                {"config", config.toJson()},
                {"associated_domains", associatedDomains},
                {"brands", std::move(brandList)}};
}

BuildConfig BuildConfig::fromJson(const Json& json, const JsonPath& path) {
    return fromJson(JsonObjectReader(json, path));
}

BuildConfig BuildConfig::fromJson(const JsonObjectReader& json) {
    BuildConfig config;
    // Without "general_config", generalConfig stays default-constructed, with empty texts and an
    // empty design. toJson still writes a full "general_config" object for it.
    if (auto general = json.optObject("general_config"))
        config.generalConfig = GeneralConfig::fromJson(*general);
    config.localizations = json.objectList(
        "localizations", [](const JsonObjectReader& item) { return Localization::fromJson(item); });
    // The texts model is kept as raw Json and its entries are not checked here. A bad entry only
    // fails later, when getTranslate reaches it. Without the key, the member keeps its
    // empty-object default.
    if (auto texts = json.optObject("texts_model")) config.textsModel = texts->json();
    return config;
}

Json BuildConfig::toJson() const {
    Json localizationList = Json::array();
    for (const auto& localization : localizations) localizationList.push_back(localization.toJson());
    return Json{{"general_config", generalConfig.toJson()},
                {"localizations", std::move(localizationList)},
                {"texts_model", textsModel}};
}

// Paths are built from an empty root, so a failure points at texts_model and the key. Example:
// with texts_model {"a": "x", "b": {"ru": "y"}, "c": 5}, key "a" gives "x" and "b" gives "y". An
// unknown key gives none, and so does an object without "ru" (through optString). "c" fails
// through failType.
std::optional<QString> BuildConfig::getTranslate(const QString& key) const {
    const std::string name = key.toStdString();
    const JsonPath root;
    const JsonPath textsPath = root.child("texts_model");
    const JsonPath entryPath = textsPath.child(name);
    const JsonObjectReader texts(textsModel, textsPath);
    const Json* entry = texts.find(name);
    if (!entry) return std::nullopt;
    if (entry->is_string()) return JsonObjectReader::asString(*entry, entryPath);
    if (!entry->is_object()) JsonObjectReader::failType(entryPath, "a text or an object", *entry);
    return JsonObjectReader(*entry, entryPath).optString("ru");
}
