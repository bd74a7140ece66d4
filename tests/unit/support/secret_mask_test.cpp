/*
 * Checks that SecretMask replaces the values of secret keys with a fixed mask in JSON,
 * form-encoded and header-line text, and leaves all other text as it was. A table of cases runs
 * through SecretMask::mask, with one gtest instance per row named after its name field. Separate
 * tests cover three more things: maskJson and maskForm each leave the other format untouched,
 * isSecretKey ignores letter case but needs the whole key, and non-ASCII text passes through.
 */
#include "support/utils/secret_mask.h"

#include <gtest/gtest.h>

namespace {

// One table row. The name becomes the gtest instance suffix, so it must be a valid and unique
// identifier; expected is the exact text mask must return for input.
struct MaskCase {
    const char* name;
    QString input;
    QString expected;
};

class SecretMaskTable : public ::testing::TestWithParam<MaskCase> {};

TEST_P(SecretMaskTable, MasksSecretsOnly) {
    EXPECT_EQ(SecretMask::mask(GetParam().input), GetParam().expected);
}

// Notable rows: an object or number value under a secret key becomes the string "***" (cutOffJson
// turns 5432 into "***"). A JSON key written with an escape comes back decoded, while a
// percent-encoded form key keeps its encoding. Broken or truncated JSON is still masked, and the
// word password appearing as a value is left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SecretMaskTable,
    ::testing::Values(
        MaskCase{"flatJson", R"({"login":"a","password":"p1"})", R"({"login":"a","password":"***"})"},
        MaskCase{"nestedObjects", R"({"data":{"auth":{"access_token":"t","refresh_token":"r","ttl":5}}})",
                 R"({"data":{"auth":{"access_token":"***","refresh_token":"***","ttl":5}}})"},
        MaskCase{"arrays", R"([{"settings_pin":"1234"},{"x":[{"api_key":"k","name":"n"}]}])",
                 R"([{"settings_pin":"***"},{"x":[{"api_key":"***","name":"n"}]}])"},
        MaskCase{"objectValueMaskedWhole", R"({"password":{"a":1}})", R"({"password":"***"})"},
        MaskCase{
            "configKeys",
            R"({"intercom_ios_api_key":"a","intercom_android_api_key":"b","click_house_password":"c",)"
            R"("app_metrica_key":"d","yandex_web_api_key":"e","click_house_user":"u"})",
            R"({"intercom_ios_api_key":"***","intercom_android_api_key":"***","click_house_password":"***",)"
            R"("app_metrica_key":"***","yandex_web_api_key":"***","click_house_user":"u"})"},
        MaskCase{"headerCaseInJson", R"({"headers":{"AUTHORIZATION":"Bearer x","Accept":"*/*"}})",
                 R"({"headers":{"AUTHORIZATION":"***","Accept":"*/*"}})"},
        MaskCase{"jsonWithoutSecretsKeepsItsText", "{ \"a\" : 1.50 }", "{ \"a\" : 1.50 }"},
        MaskCase{"keysOnlyInValuesUntouched", R"({"note":"password"})", R"({"note":"password"})"},
        MaskCase{"form", "grant_type=password&username=u&password=p%26q&client_id=1",
                 "grant_type=password&username=u&password=***&client_id=1"},
        MaskCase{"formTokens", "refresh_token=abc&access_token=def", "refresh_token=***&access_token=***"},
        MaskCase{"formEncodedKey", "pass%77ord=x", "pass%77ord=***"},
        MaskCase{"escapedJsonKey", R"({"pass\u0077ord":"p"})", R"({"password":"***"})"},
        MaskCase{"headerLine", "Authorization: Bearer abc==", "Authorization: ***"},
        MaskCase{"headerLines", "Accept: */*\nauthorization: Api-Key k\nX-Id: 5",
                 "Accept: */*\nauthorization: ***\nX-Id: 5"},
        MaskCase{"plainText", "Received hello world", "Received hello world"},
        MaskCase{"brokenJson", R"({"password":"p")", R"({"password":"***")"},
        MaskCase{"cutOffJson", R"({"data": {"settings_pin": 5432, "x": "pass)",
                 R"({"data": {"settings_pin": "***", "x": "pass)"},
        MaskCase{"empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each format-specific masker must return text of the other format unchanged, even when that text
// holds a secret key.
TEST(SecretMask, MaskJsonLeavesFormTextAlone) {
    EXPECT_EQ(SecretMask::maskJson("password=x"), "password=x");
    EXPECT_EQ(SecretMask::maskForm(R"({"password":"x"})"), R"({"password":"x"})");
}

// Matching ignores letter case but needs the whole key, so "passwords" is not secret.
TEST(SecretMask, KeysAreSecretInAnyLetterCase) {
    EXPECT_TRUE(SecretMask::isSecretKey("Authorization"));
    EXPECT_TRUE(SecretMask::isSecretKey("authorization"));
    EXPECT_TRUE(SecretMask::isSecretKey("Password"));
    EXPECT_FALSE(SecretMask::isSecretKey("passwords"));
    EXPECT_FALSE(SecretMask::isSecretKey("login"));
}

// Cyrillic keys and values next to the secret must come back unchanged.
TEST(SecretMask, NonAsciiTextSurvives) {
    EXPECT_EQ(SecretMask::mask(R"({"имя":"Иван","password":"пароль"})"),
              R"({"имя":"Иван","password":"***"})");
}

}  // namespace
