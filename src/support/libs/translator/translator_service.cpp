/*
 * Parses the tab-separated translation table: readTranslate reads the file as UTF-8 for parse,
 * where each header line replaces the language list and each other line with a key becomes a row
 * of one text per current language.
 */
#include "support/libs/translator/translator_service.h"

#include <QFile>
#include <QStringList>
#include <stdexcept>

namespace {

const QString kHeaderStart = QStringLiteral("Ключ");

// A literal backslash followed by n becomes a line break.
QString withLineBreaks(QString text) {
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

// Column i + 1 holds language i, column 0 being the key. Example: languages [ru, en] and line
// "key\tone" give ru "one" and en "", since the en column is missing.
TranslateRow readRow(const QString& key, const QStringList& columns, const QStringList& languages) {
    TranslateRow row{key, {}};
    for (qsizetype i = 0; i < languages.size(); ++i) {
        QString text;
        if (i + 1 < columns.size()) {
            text = withLineBreaks(columns[i + 1]);
            // A carriage return left by CRLF line ends is cut.
            if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
        }
        row.texts.insert(languages[i], text);
    }
    return row;
}

}  // namespace

Task<ReadTranslateFileResult> TranslatorService::readTranslate(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("cannot read " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
    }
    const QByteArray bytes = file.readAll();
    co_return parse(QString::fromUtf8(bytes));
}

ReadTranslateFileResult TranslatorService::parse(const QString& source) {
    QString text = source;
    // Spreadsheet exports often start with a byte-order mark, which would hide the first header.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);

    ReadTranslateFileResult result;
    QStringList languages;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(kHeaderStart)) {
            languages.clear();
            const QStringList columns = line.split(QLatin1Char('\t'));
            for (qsizetype i = 1; i < columns.size(); ++i) {
                languages.push_back(withLineBreaks(columns[i].toLower().trimmed()));
            }
            continue;
        }
        const QStringList columns = line.split(QLatin1Char('\t'));
        // Tabs and spaces are removed from the key, so "a b" reads as "ab"; a blank line or an
        // empty first column is skipped. Rows before any header get no texts.
        const QString key =
            QString(columns.first()).remove(QLatin1Char('\t')).remove(QLatin1Char(' ')).trimmed();
        if (key.isEmpty()) continue;
        result.rows.push_back(readRow(key, columns, languages));
    }
    return result;
}
