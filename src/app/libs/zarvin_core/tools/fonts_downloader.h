#pragma once

#include <QString>
#include <QStringList>

#include "support/libs/json_models/json_serializable_model.h"
#include "support/libs/rest/http/http_types.h"
#include "support/utils/async.h"

// Downloads the font files that a fetched build configuration names into the documents folder.
class FontsDownloader {
public:
    // A font file longer than this fails the download.
    static inline qint64 maxFontBytes = 32 * 1024 * 1024;

    // Fonts of the configuration `response` carries, fetched over https from `host` (with its port),
    // each segment of the name percent-encoded, unless a name is an https address itself. A name
    // without "/" or "." is a family, not a file, and is skipped; any other name that cannot be
    // fetched and saved as a plain ".ttf"/".otf" file fails the whole download with an
    // AppBuilderException whose cause says what was refused. A body of another shape than
    // fontNames reads fails it too.
    static Task<void> download(QString host, HttpResponse response);

    // Adds every "font_family" text of `map`, at any depth of its objects (lists are not searched),
    // that `list` does not hold yet.
    static void extractFontFamilies(QStringList& list, const Json& map);

    // The font names of a configuration body in walk order: "general_config"."config", then for each
    // of "brands" its "config" and the "config" of each of its "localizations" that has one.
    // Throws JsonReadError on another shape (no "general_config", no "brands" list, a brand without
    // "config" or "localizations").
    static QStringList fontNames(const Json& body);

    // The folder the fonts are saved in (the platform's documents folder).
    static QString fontsFolder();
};
