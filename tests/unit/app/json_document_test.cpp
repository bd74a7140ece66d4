// The broker path reads records from simdjson's DOM; everything else (and what simdjson refuses) from
// nlohmann. Both must give the same records and the same errors.
#include "support/libs/json_models/json_document.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/models/app_context.h"
#include "app/models/rabbit_message.h"
#include "test_paths.h"

namespace {

// The record's text, or the reader's error.
template <class Read>
std::string outcome(Read&& read) {
    // Turning a JsonReadError into an "error: " string lets both readers be compared with one
    // string equality, failures included. Any other exception still escapes and fails the test.
    try {
        return read();
    } catch (const JsonReadError& error) {
        return std::string("error: ") + error.what();
    }
}

std::string viaDocument(std::string_view text) {
    JsonDocument document;
    const auto root = document.parse(text);
    // "refused" marks text that simdjson will not parse. Callers skip such text instead of
    // comparing it.
    if (!root) return "refused";
    return outcome([&] {
        // The record read from the DOM is written back to JSON text, so a difference in any field
        // shows up when the two results are compared.
        return AppContext::fromJson(JsonObjectReader(JsonValueRef(*root))).toJsonString().toStdString();
    });
}

std::string viaNlohmann(std::string_view text) {
    const Json json = Json::parse(text);
    return outcome([&] { return AppContext::fromJson(json).toJsonString().toStdString(); });
}

TEST(JsonDocument, ContextFixturesReadAlike) {
    const QStringList names = QDir(fixturesPath()).entryList({QStringLiteral("context_*.json")});
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile file(fixturesPath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::string text = file.readAll().toStdString();
        const std::string fast = viaDocument(text);
        EXPECT_EQ(fast, viaNlohmann(text)) << name.toStdString();
        // rfind with position 0 returns 0 only when the string starts with "error". Each fixture
        // must therefore read successfully, not merely fail the same way on both paths.
        EXPECT_NE(fast.rfind("error", 0), 0u) << name.toStdString();
    }
}

TEST(JsonDocument, EdgesReadAlikeOrAreLeftToNlohmann) {
    const char* texts[] = {
        R"({"greetingText":"a","greetingText":"b"})",  // the last of repeated keys counts
        R"({"order":{"discountAmount":-0,"loyalty":{"orderPointsSpent":-0,"clientPointsTotal":1.9e1}}})",
        R"({"order":{"discountAmount":1e-7,"orderItems":[{"primary":{"cost":"12.50","quantity":18446744073709551615}}]}})",
        R"({"order":{"loyalty":{"clientPointsTotal":9223372036854775808}}})",
        R"({"order":{"orderItems":[{"primary":{"cost":"1,5"}}]}})",
        R"({"roundingRule":"up"})",
        R"({"roundingRule":null,"settings":{"sessio_expiration_time_minutes":5}})",
        R"({"greetingPromoImages":["a",1]})",
        R"({"order":{"client":[]}})",
        R"({"terminalId":"\u0000\ud83d\ude00"})",
        "\xEF\xBB\xBF{}",  // simdjson refuses a byte-order mark
        R"({"order":{"discountAmount":123456789012345678901234567890}})",  // and integers past 64 bits
    };
    for (const char* text : texts) {
        const std::string fast = viaDocument(text);
        // Refused text has no DOM result to compare. The byte-order-mark case is checked right
        // after the loop to make sure it lands here.
        if (fast == "refused") continue;
        EXPECT_EQ(fast, viaNlohmann(text)) << text;
    }
    EXPECT_EQ(viaDocument("\xEF\xBB\xBF{}"), "refused");
    // For repeated keys the DOM path must keep the last value, so its result equals that of a text
    // holding only the second key.
    EXPECT_EQ(viaDocument(R"({"greetingText":"a","greetingText":"b"})"),
              viaNlohmann(R"({"greetingText":"b"})"));
}

TEST(JsonDocument, MessagesOfEveryMethodReadAlike) {
    const char* texts[] = {
        R"({"method":"update_config","data":{"terminal_id":"t","key":"k","data":{"settings_pin":"1234"}}})",
        R"({"method":"create_task","data":{"terminal_id":"t","payload":{"greetingText":"x"},"created_at":"2024-05-01T12:00:00.5Z"}})",
        R"({"method":"other","data":{"b":[1,{"c":null}],"a":2.5}})",
        R"({"method":"create_task","data":{"payload":{},"created_at":"yesterday"}})",
        R"({"method":"update_config","data":{"terminal_id":"t","key":"k","data":{"settings_pin":1234}}})",
    };
    for (const char* text : texts) {
        JsonDocument document;
        const auto root = document.parse(text);
        ASSERT_TRUE(root) << text;
        // The same text is decoded from the simdjson DOM and from nlohmann. The dumped messages,
        // or the error strings, must match, including for the unparsable created_at and the
        // numeric settings_pin.
        const auto fast =
            outcome([&] { return RabbitMessage::fromJson(JsonValueRef(*root)).toJson().dump(); });
        const auto slow = outcome([&] { return RabbitMessage::fromJson(Json::parse(text)).toJson().dump(); });
        EXPECT_EQ(fast, slow) << text;
    }
}

}  // namespace
