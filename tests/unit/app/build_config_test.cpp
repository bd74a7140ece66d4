/*
 * Tests the build config model's JSON reading and writing, translation lookup, tap bar order
 * conversion, link joining, error text and wrapping, and the font name walk of the font
 * downloader. Reads fall back to defaults for absent or null keys. A value of the wrong kind
 * anywhere in the tree throws JsonReadError. Writes emit every non-optional key, so reading a
 * written config gives an equal one. The bundled product asset from the Qt resource is read,
 * checked and round-tripped too.
 */
#include "app/libs/zarvin_core/models/build_config.h"

#include <gtest/gtest.h>

#include <QFile>

#include "app/libs/zarvin_core/tools/app_builder_exception.h"
#include "app/libs/zarvin_core/tools/fonts_downloader.h"
#include "app/libs/zarvin_core/tools/zarvin_tools.h"

namespace {
Json parse(const char* text) {
    return Json::parse(text);
}

Json productAsset() {
    QFile file(QStringLiteral(":/assets/build_config.json"));
    // A resource that cannot be opened gives a null Json, which the asset test rejects through
    // is_object.
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    const QByteArray text = file.readAll();
    return Json::parse(text.constBegin(), text.constEnd());
}
}  // namespace

TEST(BuildConfig, AbsentKeysGiveTheDefaultsAndTheWriterWritesEveryKey) {
    const BuildConfig config = BuildConfig::fromJson(Json::object());
    EXPECT_EQ(config.generalConfig, GeneralConfig());
    EXPECT_TRUE(config.localizations.isEmpty());
    const Json written = config.toJson();
    // An empty object writes every general key as an empty string and each container as empty, in
    // this key order.
    EXPECT_EQ(
        written.dump(),
        R"({"general_config":{"title":"","slug":"","icon":"","icon_background_color":"",)"
        R"("appstore_app_id":"","google_play_app_id":"","app_gallery_app_id":"","intercom_app_id":"",)"
        R"("intercom_ios_api_key":"","intercom_android_api_key":"","deep_link_schema":"",)"
        R"("vendor_version":"","miniapp_auth_url":"","config":{}},"localizations":[],"texts_model":{}})");
    EXPECT_EQ(BuildConfig::fromJson(written), config);
}

TEST(BuildConfig, OptionalGeneralKeysAreWrittenOnlyWhenSet) {
    // A null title reads as the default, the firebase section fills its optional, and
    // google_service_info is read as a raw string.
    const Json json = parse(R"({"title": null, "firebase_config": {"ios_app_id": "1:2"},
                                "google_service_info": "<plist/>"})");
    const GeneralConfig general = GeneralConfig::fromJson(json);
    ASSERT_TRUE(general.firebaseConfig);
    EXPECT_EQ(general.firebaseConfig->iosAppId, "1:2");
    // google_services_config is absent, so its optional stays unset.
    EXPECT_FALSE(general.googleServicesConfig);
    const Json written = general.toJson();
    EXPECT_EQ(written["firebase_config"].dump(),
              R"({"android_package_name":"","ios_app_id":"1:2","ios_bundle_id":""})");
    EXPECT_EQ(written["google_service_info"], "<plist/>");
    // Optional sections unset on read are left out of the written JSON.
    EXPECT_FALSE(written.contains("google_services_config"));
    EXPECT_FALSE(written.contains("agconnect_services"));
}

TEST(BuildConfig, LocalizationServerAddressEndsWithOneSlash) {
    // A present server_url gets a slash only when it lacks one; a missing or null one becomes "/".
    const struct {
        const char* json;
        const char* serverUrl;
    } cases[] = {
        {R"({"server_url": "https://api.example.ru"})", "https://api.example.ru/"},
        {R"({"server_url": "https://api.example.ru/"})", "https://api.example.ru/"},
        {R"({})", "/"},
        {R"({"server_url": null})", "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(Localization::fromJson(parse(c.json)).serverUrl, c.serverUrl);
    }
    const Localization read = Localization::fromJson(
        parse(R"({"name": "RU", "associated_domains": ["a.ru"], "brands": [{"name": "alpha"}]})"));
    ASSERT_EQ(read.brands.size(), 1);
    // Missing brand keys are written as empty strings and an empty config.
    EXPECT_EQ(read.brands[0].toJson().dump(), R"({"name":"alpha","company_name":"","slug":"","config":{}})");
    EXPECT_EQ(read.toJson().dump(),
              R"({"name":"RU","server_url":"/","config":{},"associated_domains":["a.ru"],)"
              R"("brands":[{"name":"alpha","company_name":"","slug":"","config":{}}]})");
}

TEST(BuildConfig, AValueOfTheWrongKindFailsTheWholeRead) {
    // A wrong kind at any depth, from a whole section down to one item of a nested list, fails the
    // whole read.
    for (const char* json : {
             R"({"general_config": {"title": 5}})",
             R"({"general_config": []})",
             R"({"general_config": {"config": "basic"}})",
             R"({"general_config": {"firebase_config": {"ios_app_id": true}}})",
             R"({"localizations": {}})",
             R"({"localizations": [{"brands": [{"slug": 1}]}]})",
             R"({"localizations": [{"associated_domains": ["a", 2]}]})",
             R"({"texts_model": ["x"]})",
         }) {
        SCOPED_TRACE(json);
        EXPECT_THROW(BuildConfig::fromJson(parse(json)), JsonReadError);
    }
}

TEST(BuildConfig, GetTranslateTable) {
    const BuildConfig config = BuildConfig::fromJson(parse(R"({"texts_model": {
        "plain": "Итого", "byLanguage": {"en": "Total", "ru": "Всего"}, "noRussian": {"en": "Total"},
        "nullRussian": {"ru": null}, "empty": "", "nothing": null}})"));
    // A plain string is returned as is, and an object gives its "ru" entry. A missing or null
    // "ru", a null value or an absent key give nullopt. An empty string is returned as an empty
    // QString, not as absent.
    const struct {
        const char* key;
        std::optional<QString> text;
    } cases[] = {
        {"plain", QStringLiteral("Итого")},
        {"byLanguage", QStringLiteral("Всего")},
        {"noRussian", std::nullopt},
        {"nullRussian", std::nullopt},
        {"empty", QString()},
        {"nothing", std::nullopt},
        {"absent", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(config.getTranslate(QString::fromLatin1(c.key)), c.text);
    }
    const BuildConfig broken =
        BuildConfig::fromJson(parse(R"({"texts_model": {"n": 5, "list": ["a"], "ruNumber": {"ru": 1}}})"));
    // These values read without error through fromJson but throw when looked up, so the kind is
    // checked only in getTranslate.
    for (const char* key : {"n", "list", "ruNumber"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(broken.getTranslate(QString::fromLatin1(key)), JsonReadError);
    }
}

TEST(BuildConfig, TapBarOrderIsAWholeNumber) {
    // Fractions are cut toward zero, 3.9 to 3 and -2.5 to -2. Null, absent and numbers outside the
    // qint64 range give 0.
    const struct {
        const char* json;
        qint64 order;
    } cases[] = {
        {R"({"order": 3})", 3},     {R"({"order": 3.9})", 3},
        {R"({"order": -2.5})", -2}, {R"({})", 0},
        {R"({"order": null})", 0},  {R"({"order": 1e300})", 0},
        {R"({"order": -1e19})", 0}, {R"({"order": 18446744073709551615})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(TapBarSetting::fromJson(parse(c.json)).order, c.order);
    }
    // A numeric string is not converted; it counts as a wrong kind.
    EXPECT_THROW(TapBarSetting::fromJson(parse(R"({"order": "3"})")), JsonReadError);
    // The writer fills missing keys with empty strings and writes the order already cut to 2.
    EXPECT_EQ(TapBarSetting::fromJson(parse(R"({"icon": "i.svg", "order": 2.7})")).toJson().dump(),
              R"({"deeplink":"","icon":"i.svg","icon_active":"","order":2})");
}

TEST(BuildConfig, TheProductAssetReadsWithItsThreeVariantsAndRussianTexts) {
    const Json asset = productAsset();
    ASSERT_TRUE(asset.is_object());
    const BuildConfig config = BuildConfig::fromJson(asset);
    const Json design = config.generalConfig.config.toJson();
    EXPECT_EQ(design.value("preset", ""), "basic");
    EXPECT_EQ(design.value("color_theme", ""), "light");
    // The asset keeps all three variant sections next to the chosen preset and theme.
    for (const char* layer : {"design_config_basic", "design_config_classic", "design_config_modern"}) {
        EXPECT_TRUE(design.contains(layer)) << layer;
    }
    EXPECT_EQ(config.getTranslate(QStringLiteral("orderSummaryTotal")), QStringLiteral("Итого"));
    EXPECT_EQ(config.getTranslate(QStringLiteral("profileGreeting")), QStringLiteral("Здравствуйте,"));
    ASSERT_EQ(config.localizations.size(), 1);
    EXPECT_EQ(config.localizations[0].serverUrl, "/");
    // Written and read again, the document does not change.
    EXPECT_EQ(BuildConfig::fromJson(config.toJson()), config);
}

TEST(ZarvinTools, UseGlobalLinkIfNeedTable) {
    const struct {
        const char* link;
        const char* base;
        const char* result;
    } cases[] = {
        {"fonts/a.ttf", "https://cdn.ru", "https://cdn.rufonts/a.ttf"},  // no separator is added
        {"/fonts/a.ttf", "https://cdn.ru/", "https://cdn.ru//fonts/a.ttf"},
        {"HTTPS://other.ru/a.ttf", "https://cdn.ru/", "HTTPS://other.ru/a.ttf"},
        {"http://other.ru/a.ttf", "https://cdn.ru/", "http://other.ru/a.ttf"},
        {"", "https://cdn.ru/", ""},
        {"//a.ttf", "https://cdn.ru/", "https://cdn.ru//a.ttf"},  // the "///" became "//"
        {"https:///x", "", "https://x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(ZarvinSdk::useGlobalLinkIfNeed(QString::fromLatin1(c.link), QString::fromLatin1(c.base)),
                  QString::fromLatin1(c.result));
    }
}

TEST(ZarvinTools, AppBuilderExceptionTextAndOneLevelOfWrapping) {
    // The error text frames message and cause with two rows of 62 exclamation marks above and two
    // below.
    const QString bar = QString(62, QLatin1Char('!'));
    try {
        ZarvinSdk::throwError(QStringLiteral("outer"), QStringLiteral("the cause"),
                              QStringLiteral("stack 1"));
    } catch (const AppBuilderException& error) {
        // Layout: tag line, two bars, message, "Exception:", cause, two bars, each ending in a
        // newline.
        EXPECT_EQ(error.text(), QStringLiteral("[ZARVIN SDK]\n") + bar + "\n" + bar +
                                    "\nouter\nException:\nthe cause\n" + bar + "\n" + bar + "\n");
        // Wrapped again: the inner cause and stack are taken, not the inner exception.
        try {
            ZarvinSdk::throwError(QStringLiteral("again"), std::current_exception(),
                                  QStringLiteral("stack 2"));
        } catch (const AppBuilderException& wrapped) {
            EXPECT_EQ(wrapped.message(), "again");
            EXPECT_EQ(wrapped.causeText(), "the cause");
            EXPECT_EQ(wrapped.stack(), "stack 1");
        }
    }
    try {
        // A standard exception as cause gives its what() text as causeText and sets causeError.
        ZarvinSdk::throwError(QStringLiteral("m"), std::make_exception_ptr(std::runtime_error("boom")),
                              QStringLiteral("s"));
    } catch (const AppBuilderException& error) {
        EXPECT_EQ(error.causeText(), "boom");
        EXPECT_TRUE(error.causeError());
    }
}

TEST(FontsDownloader, FontNamesFollowTheEndpointsShapeAndAreListedOnce) {
    // Lists are not walked, so InList is never found, and a font_family that is not a string is
    // skipped. Missing or null localization configs are passed over, and the top-level
    // localizations are never visited.
    const Json body = parse(R"({
      "general_config": {"config": {
        "design_config_modern": {"big": {"font_family": "f/Modern.ttf"}},
        "design_config_basic": {"small": {"font_family": "f/Pragmatica.ttf"},
                                "deep": {"a": {"font_family": "f/Deep.otf"}},
                                "list": [{"font_family": "f/InList.ttf"}], "font_family": 5}}},
      "brands": [
        {"config": {"design_config_classic": {"name": {"font_family": "f/Helsa.otf"}}},
         "localizations": [{"config": {"design_config_basic": {"x": {"font_family": "f/Pragmatica.ttf"}}}},
                           {"name": "no config"}, {"config": null},
                           {"config": {"design_config_modern": {"m": {"font_family": "f/Local.ttf"}}}}]},
        {"config": {}, "localizations": []},
        {"config": {"design_config_basic": {"b": {"font_family": "f/Brand.ttf"}}}, "localizations": []}
      ],
      "localizations": [{"config": {"design_config_basic": {"x": {"font_family": "f/NotWalked.ttf"}}}}]})");
    EXPECT_EQ(FontsDownloader::fontNames(body), (QStringList{"f/Pragmatica.ttf", "f/Deep.otf", "f/Modern.ttf",
                                                             "f/Helsa.otf", "f/Local.ttf", "f/Brand.ttf"}));
    EXPECT_TRUE(FontsDownloader::fontNames(parse(R"({"general_config": {}, "brands": []})")).isEmpty());
    // The walk needs general_config as an object and brands as a list of objects, each with a
    // config and a list of object localizations; a design section that is not an object also
    // fails.
    for (const char* wrong : {
             R"({})",
             R"({"general_config": [], "brands": []})",
             R"({"brands": []})",
             R"({"general_config": {}})",
             R"({"general_config": {}, "brands": null})",
             R"({"general_config": {}, "brands": {}})",
             R"({"general_config": {}, "brands": [5]})",
             R"({"general_config": {}, "brands": [{"localizations": []}]})",
             R"({"general_config": {}, "brands": [{"config": {}}]})",
             R"({"general_config": {}, "brands": [{"config": {}, "localizations": {}}]})",
             R"({"general_config": {}, "brands": [{"config": {}, "localizations": [5]}]})",
             R"({"general_config": {"config": {"design_config_basic": "x"}}, "brands": []})",
         }) {
        SCOPED_TRACE(wrong);
        EXPECT_THROW(FontsDownloader::fontNames(parse(wrong)), JsonReadError);
    }
}
