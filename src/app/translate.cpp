/*
 * Reads the translation table at boot, logs its row count and warns with the reader's error text
 * when there is one. Lookups search only the member map, which init never fills.
 */
#include "app/translate.h"

#include "support/libs/logger/logger.h"

Task<void> Translate::init() {
    TranslatorService reader;
    const ReadTranslateFileResult result = co_await reader.readTranslate(assetPath);
    logI(QStringLiteral("строк[") + QString::number(result.rows.size()) + QStringLiteral("]"));
    if (!result.error.isEmpty()) logW(result.error);
}

std::optional<QString> Translate::getTranslate(const QString& key) const {
    const auto found = translations_.constFind(key);
    if (found == translations_.constEnd()) return std::nullopt;
    return *found;
}
