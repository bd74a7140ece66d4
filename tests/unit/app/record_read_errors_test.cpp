/*
 * Checks that a JsonReadError raised while reading TerminalConfigData, ConnectResponse or
 * AppContext carries the dotted path of the bad field and a fixed problem text. The test also
 * checks that what() never contains the bad input. Each case pairs a throwing lambda with the
 * expected path, the expected problem and a fragment of the value that must not appear.
 */
#include <gtest/gtest.h>

#include "app/models/app_context.h"
#include "app/models/connect.h"

// A read error travels to the log, the alert's debug text and crash reporting: it names where the
// value sits and the kinds, never the value itself (a mistyped pin or password is still a secret).
TEST(RecordReadErrors, NameThePathAndKindsButNotTheValue) {
    // Builds a ConnectResponse body from raw JSON fragments for the rabbit config and config.data.
    // This lets one field be broken at a time, and nested errors gain prefixes such as
    // config.data. or rabbit_mq_config.
    const auto connect = [](const char* rabbit, const char* data) {
        return Json::parse(std::string(R"({"id": "t-1", "number": 3, "rabbit_mq_config": )") + rabbit +
                           R"(, "config": {"data": )" + data + R"(}, "attributes": [], "tasks": []})");
    };
    const char* rabbitOk = R"({"user": "u", "password": "p", "vhost": "/", "host": "h", "port": "5672"})";
    // `secret` is a fragment of the bad value, not always all of it. For the 4e40 case the
    // fragment is 4e, which any printed form of that number would contain.
    struct Case {
        std::function<void()> read;
        const char* path;
        const char* problem;
        const char* secret;
    } cases[] = {
        {[&] { TerminalConfigData::fromJson(Json::parse(R"({"settings_pin": 987654})")); }, "settings_pin",
         "expected a string, got a number", "987654"},
        {[&] { ConnectResponse::fromJson(connect(rabbitOk, R"({"settings_pin": 123456})")); },
         "config.data.settings_pin", "expected a string, got a number", "123456"},
        {[&] {
             ConnectResponse::fromJson(connect(
                 R"({"user": "u", "password": 55667788, "vhost": "/", "host": "h", "port": "1"})", "{}"));
         },
         "rabbit_mq_config.password", "expected a string, got a number", "55667788"},
        {[&] {
             ConnectResponse::fromJson(connect(
                 R"({"user": "u", "password": ["hunter2"], "vhost": "/", "host": "h", "port": "1"})", "{}"));
         },
         "rabbit_mq_config.password", "expected a string, got an array", "hunter2"},
        {[&] { TerminalConfigData::fromJson(Json::parse(R"({"session_timeout_minutes": "s3cr3t"})")); },
         "session_timeout_minutes", "expected a number, got a string", "s3cr3t"},
        {[&] { TerminalConfigData::fromJson(Json::parse(R"({"session_timeout_minutes": 4e40})")); },
         "session_timeout_minutes", "whole number out of range", "4e"},
        {[&] { AppContext::fromJson(Json::parse(R"({"roundingRule": "tok-778899"})")); }, "roundingRule",
         "unknown rounding rule, expected None, Down or Up", "778899"},
        {[&] { AppContext::fromJson(Json::parse(R"({"order": {"discountAmount": "pin-4321"}})")); },
         "order.discountAmount", "not a decimal number", "4321"},
    };
    // An exception of another type is not caught here and fails the whole test.
    for (const auto& c : cases) {
        try {
            c.read();
            // Reached only when the read returned normally, so accepting a bad value is reported
            // as a failure.
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const JsonReadError& error) {
            EXPECT_EQ(error.path(), c.path);
            EXPECT_EQ(error.problem(), c.problem) << c.path;
            // npos means the fragment appears nowhere in the full message.
            EXPECT_EQ(std::string(error.what()).find(c.secret), std::string::npos) << error.what();
        }
    }
}
