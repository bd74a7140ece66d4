/*
 * Checks TranslatorService::readTranslate, which parses a tab-separated translation table into
 * rows. Each row holds a key and a map from language code to text, with the languages taken from
 * header lines. Fixture files cover header handling, a leading byte order mark and a missing file;
 * a further test covers the table read when no path is given.
 */
#include "support/libs/translator/translator_service.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "await.h"
#include "test_paths.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Resolves a fixture name to its full path through fixturesPath.
QString fixture(const char* name) {
    return fixturesPath(QString::fromUtf8(name));
}

using Texts = QMap<QString, QString>;

TEST(TranslatorService, HeaderWithCapitalsAndBlanks) {
    TranslatorService service;
    const ReadTranslateFileResult result =
        awaitTask(service.readTranslate(fixture("translate_capitals_blanks.txt")));
    // An empty error string means the read succeeded.
    EXPECT_EQ(result.error, QString());
    // Header lines are not counted as rows, so the fixture yields four data rows.
    ASSERT_EQ(result.rows.size(), 4);

    // Key loses its blank; the sequence backslash-n becomes a line break, the carriage return goes.
    EXPECT_EQ(result.rows[0].key, QStringLiteral("keyone"));
    EXPECT_EQ(result.rows[0].texts, (Texts{{QStringLiteral("ru"), QStringLiteral("Первая\nвторая")},
                                           {QStringLiteral("en"), QString()}}));
    // No tab at all: every text is "".
    EXPECT_EQ(result.rows[1].key, QStringLiteral("onlyKey"));
    EXPECT_EQ(result.rows[1].texts,
              (Texts{{QStringLiteral("ru"), QString()}, {QStringLiteral("en"), QString()}}));
    // Columns beyond the languages are ignored.
    EXPECT_EQ(result.rows[2].texts, (Texts{{QStringLiteral("ru"), QStringLiteral("Да")},
                                           {QStringLiteral("en"), QStringLiteral("Yes")}}));
    // A later header replaces the languages.
    EXPECT_EQ(result.rows[3].key, QStringLiteral("later"));
    // After the second header only "en" remains as a language.
    EXPECT_EQ(result.rows[3].texts, (Texts{{QStringLiteral("en"), QStringLiteral("Late")}}));
}

TEST(TranslatorService, ByteOrderMarkBeforeHeaderIsDropped) {
    TranslatorService service;
    const ReadTranslateFileResult result = awaitTask(service.readTranslate(fixture("translate_bom.txt")));
    // If the mark stayed in the text, the first column name would not equal "ru" and the lookup
    // below would fail.
    ASSERT_EQ(result.rows.size(), 1);
    EXPECT_EQ(result.rows[0].key, QStringLiteral("hello"));
    EXPECT_EQ(result.rows[0].texts, (Texts{{QStringLiteral("ru"), QStringLiteral("Привет")},
                                           {QStringLiteral("en"), QStringLiteral("Hello")}}));
}

TEST(TranslatorService, MissingFileReachesCaller) {
    TranslatorService service;
    // A missing file throws runtime_error out of the awaited task rather than coming back in
    // result.error.
    EXPECT_THROW(awaitTask(service.readTranslate(fixture("translate_missing.txt"))), std::runtime_error);
}

TEST(TranslatorService, BundledTableReads) {
    TranslatorService service;
    // With no path the service reads its default table, which must have rows and a "ru" column.
    const ReadTranslateFileResult result = awaitTask(service.readTranslate());
    EXPECT_EQ(result.error, QString());
    ASSERT_FALSE(result.rows.isEmpty());
    EXPECT_TRUE(result.rows[0].texts.contains(QStringLiteral("ru")));
}

}  // namespace
