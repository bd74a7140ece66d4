/*
 * Checks DecimalConverter's JSON conversion and JsonObjectReader's typed field access. The reader
 * tests build a document with Json::parse, wrap it in a JsonObjectReader, and call its optional,
 * defaulted, required and list accessors. Failures are caught as JsonReadError, and their what(),
 * path() and problem() texts are compared. Error text is the key path, then a colon, then the
 * problem; nested keys join with a dot and array items take an index in brackets.
 */
#include "support/libs/json_models/json_reader.h"

#include <gtest/gtest.h>

#include "support/libs/json_models/decimal_converter.h"

// fromJson reads null as zero and accepts integers, doubles and numeric strings. A double is read
// by its shortest text, so Json(0.1) gives 0.1 and 1e21 gives all its digits, while the 64-bit
// extremes keep every digit.
TEST(DecimalConverter, FromAndToJson) {
    struct Case {
        Json value;
        const char* expected;
    } cases[] = {
        {Json(), "0"},
        {Json(250), "250"},
        {Json(-7), "-7"},
        {Json(12.5), "12.5"},
        {Json("12.50"), "12.5"},
        {Json(0.1), "0.1"},
        {Json(1e21), "1000000000000000000000"},
        {Json("1e3"), "1000"},
        {Json(18446744073709551615ull), "18446744073709551615"},
        {Json(INT64_MIN), "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecimalConverter::fromJson(c.value).toStdString(), c.expected) << c.value.dump();
    }
    // Booleans, arrays, objects, and empty or non-numeric strings throw std::invalid_argument.
    for (const Json& bad : {Json("abc"), Json(""), Json(true), Json::array(), Json::object()}) {
        EXPECT_THROW(DecimalConverter::fromJson(bad), std::invalid_argument) << bad.dump();
    }
    // toJson writes the normalised text as a JSON string rather than as a JSON number.
    EXPECT_EQ(DecimalConverter::toJson(Decimal::parse(std::string("-0.050"))), Json("-0.05"));
    EXPECT_EQ(DecimalConverter::toJson(Decimal::parse(std::string("1e3"))), Json("1000"));
}

TEST(JsonObjectReader, OptionalRequiredAndDefaulted) {
    // The document mixes value types so each accessor meets a matching value, a null and a missing
    // key.
    const Json json = Json::parse(R"({"s": "x", "b": false, "i": -3.7, "d": 2, "n": null, "o": {"k": [1]}})");
    const JsonObjectReader reader(json);
    EXPECT_EQ(reader.optString("s"), QStringLiteral("x"));
    // The opt accessors return an empty optional for null just as for a missing key.
    EXPECT_FALSE(reader.optString("n"));  // null is absent
    EXPECT_EQ(reader.string("missing", "fallback"), QStringLiteral("fallback"));
    EXPECT_EQ(reader.optBool("b"), false);
    // integer truncates toward zero, so -3.7 reads as -3, while decimal on the same key keeps the
    // exact -3.7.
    EXPECT_EQ(reader.integer("i"), -3);
    EXPECT_EQ(reader.real("d"), 2.0);
    EXPECT_EQ(reader.decimal("i").toStdString(), "-3.7");
    // decimal and stringList return zero and an empty list for null instead of throwing, and has
    // reports false for null; the require forms report null as missing.
    EXPECT_TRUE(reader.decimal("n").isZero());
    EXPECT_FALSE(reader.has("n"));
    EXPECT_TRUE(reader.stringList("n").isEmpty());
    const auto object = reader.optObject("o");
    ASSERT_TRUE(object);
    // The nested reader prefixes its errors with the parent key, as the o.k cases below show.
    EXPECT_EQ(object->requireArray("k").size(), 1u);

    struct Failure {
        std::function<void()> read;
        const char* message;
    } failures[] = {
        {[&] { reader.requireString("n"); }, "n: missing"},
        {[&] { reader.requireInt("nothing"); }, "nothing: missing"},
        {[&] { reader.requireString("b"); }, "b: expected a string, got true or false"},
        {[&] { reader.requireBool("s"); }, "s: expected true or false, got a string"},
        {[&] { reader.requireDouble("o"); }, "o: expected a number, got an object"},
        {[&] { reader.requireDecimal("s"); }, "s: not a decimal number"},
        {[&] { reader.requireObject("s"); }, "s: expected an object, got a string"},
        {[&] { reader.stringList("s"); }, "s: expected an array, got a string"},
        {[&] { object->stringList("k"); }, "o.k[0]: expected a string, got a number"},
        {[&] { object->requireObject("k"); }, "o.k: expected an object, got an array"},
    };
    // A read that does not throw reaches ADD_FAILURE; any other exception type escapes and fails
    // the whole test.
    for (const auto& f : failures) {
        try {
            f.read();
            ADD_FAILURE() << "no error for " << f.message;
        } catch (const JsonReadError& error) {
            EXPECT_STREQ(error.what(), f.message);
        }
    }
}

TEST(JsonObjectReader, WholeNumberRange) {
    // "over" and "big" exceed INT64_MAX, while the "low" double is exactly -2^63 and still fits.
    const Json json = Json::parse(R"({"max": 9223372036854775807, "over": 9223372036854775808, "big": 1e19,
                                      "low": -9.2233720368547758e18, "frac": 12.9})");
    const JsonObjectReader reader(json);
    EXPECT_EQ(reader.integer("max"), INT64_MAX);
    EXPECT_EQ(reader.integer("low"), INT64_MIN);
    // A fraction is cut rather than rejected, so 12.9 reads as 12.
    EXPECT_EQ(reader.integer("frac"), 12);
    for (const char* key : {"over", "big"}) {
        try {
            reader.integer(key);
            ADD_FAILURE() << "no error for " << key;
        } catch (const JsonReadError& error) {
            EXPECT_EQ(error.problem(), "whole number out of range") << key;
        }
    }
}

TEST(JsonObjectReader, ObjectListsNameTheirIndex) {
    const Json json = Json::parse(R"({"rows": [{"v": 1}, {"v": 2}, {"v": "3"}]})");
    const JsonObjectReader reader(json);
    try {
        // The third row holds the string "3", so the error path names list index 2 followed by the
        // inner key.
        reader.objectList("rows", [](const JsonObjectReader& row) { return row.integer("v"); });
        ADD_FAILURE() << "no error";
    } catch (const JsonReadError& error) {
        EXPECT_EQ(error.path(), "rows[2].v");
        EXPECT_EQ(error.problem(), "expected a number, got a string");
    }
    const auto values =
        JsonObjectReader(Json::parse(R"({"rows": [{"v": 1}, {}]})"))
            .objectList("rows", [](const JsonObjectReader& row) { return row.integer("v", 9); });
    EXPECT_EQ(values, (QList<std::int64_t>{1, 9}));
    // Constructing a reader on a JSON value that is not an object throws JsonReadError.
    EXPECT_THROW(JsonObjectReader(Json::parse("[1]")), JsonReadError);
}
