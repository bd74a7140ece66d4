#pragma once

#include <QMap>
#include <QString>
#include <optional>

#include "support/libs/translator/translator_service.h"
#include "support/utils/async.h"

// The translations consulted between the build configuration's texts and the built-in ones. The
// table is read and checked at start; its rows do not go into the map, so the map stays empty.
class Translate {
public:
    static inline QString assetPath = TranslatorService::defaultPath;

    const QString language = QStringLiteral("ru");

    // Boot step "translate_init": reads the translation table; fails when it cannot be read.
    Task<void> init();

    std::optional<QString> getTranslate(const QString& key) const;

private:
    QMap<QString, QString> translations_;
};
