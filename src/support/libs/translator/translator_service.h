#pragma once

#include <QList>
#include <QMap>
#include <QString>

#include "support/utils/async.h"

// One row of the translation table: its key and its text per language code.
struct TranslateRow {
    QString key;
    QMap<QString, QString> texts;
};

// The rows in file order, and the lines that could not be read ("" when every row was read; every
// line of a tab-separated text reads as a row or is skipped, so this reader leaves it empty).
struct ReadTranslateFileResult {
    QList<TranslateRow> rows;
    QString error;
};

// Reads the tab-separated translation table: header lines begin with "Ключ" and name the language
// codes of the columns after the key.
class TranslatorService {
public:
    static inline const QString defaultPath = QStringLiteral(":/assets/translate.txt");

    // Throws std::runtime_error when the file cannot be read.
    Task<ReadTranslateFileResult> readTranslate(const QString& path = defaultPath);

    static ReadTranslateFileResult parse(const QString& text);
};
