#include "app/libs/zarvin_core/tools/fonts_downloader.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <array>

#include "app/libs/zarvin_core/tools/zarvin_tools.h"
#include "support/libs/json_models/json_reader.h"
#include "support/utils/stack_trace.h"

namespace {
constexpr std::array<const char*, 3> kVariantKeys = {"design_config_basic", "design_config_classic",
                                                     "design_config_modern"};

void addVariantFonts(QStringList& names, const JsonObjectReader& holder) {
    const auto config = holder.optObject("config");
    if (!config) return;
    for (const char* key : kVariantKeys) {
        if (const auto variant = config->optObject(key))
            FontsDownloader::extractFontFamilies(names, variant->json());
    }
}

// A name that can only ever be a file directly inside the fonts folder.
bool isPlainFontFileName(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QLatin1String("..")) || name.contains(QChar(0))) {
        return false;
    }
    return name.endsWith(QLatin1String(".ttf")) || name.endsWith(QLatin1String(".otf"));
}

// The address of a font: a relative name below the configuration host, with exactly one "/" between.
QString fontAddress(const QString& name, const QString& base) {
    QString link = name;
    if (!link.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
        while (link.startsWith(QLatin1Char('/'))) link.remove(0, 1);
    }
    return ZarvinSdk::useGlobalLinkIfNeed(link, base);
}
}  // namespace

QString FontsDownloader::fontsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void FontsDownloader::extractFontFamilies(QStringList& list, const Json& map) {
    if (!map.is_object()) return;
    for (const auto& [key, value] : map.items()) {
        if (key == "font_family" && value.is_string()) {
            const QString family = QString::fromStdString(value.get<std::string>());
            if (!list.contains(family)) list.append(family);
        } else if (value.is_object()) {
            extractFontFamilies(list, value);
        }
    }
}

QStringList FontsDownloader::fontNames(const Json& body) {
    const JsonObjectReader root(body);
    QStringList names;
    addVariantFonts(names, root.requireObject("general_config"));
    const Json* localizations = root.optArray("localizations");
    if (!localizations) return names;
    const JsonPath localizationsPath = root.path().child("localizations");
    for (std::size_t i = 0; i < localizations->size(); ++i) {
        const JsonPath localizationPath = localizationsPath.at(i);
        const JsonObjectReader localization((*localizations)[i], localizationPath);
        addVariantFonts(names, localization);
        const Json* brands = localization.optArray("brands");
        if (!brands) continue;
        const JsonPath brandsPath = localizationPath.child("brands");
        for (std::size_t j = 0; j < brands->size(); ++j) {
            addVariantFonts(names, JsonObjectReader((*brands)[j], brandsPath.at(j)));
        }
    }
    return names;
}

Task<void> FontsDownloader::download(QString host, HttpResponse response) {
    const QStringList names = fontNames(response.data);
    ZarvinSdk::toolsLog(QStringLiteral("FontsLoader. Founded fonts [") + names.join(QStringLiteral(", ")) +
                        QLatin1Char(']'));
    const QString folder = fontsFolder();
    const QString base = QStringLiteral("https://") + host + QLatin1Char('/');
    for (const QString& name : names) {
        if (!name.contains(QLatin1Char('/')) || !name.contains(QLatin1Char('.'))) continue;
        ZarvinSdk::toolsLog(QStringLiteral("Trying load font ") + name);
        const QString fileName = name.section(QLatin1Char('/'), -1);
        const QString address = fontAddress(name, base);
        QByteArray bytes;
        try {
            if (!isPlainFontFileName(fileName)) {
                throw std::invalid_argument("the font file name is not a plain .ttf or .otf name");
            }
            const QUrl url(address, QUrl::StrictMode);
            const bool relative = !name.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
            if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() ||
                (relative && host.isEmpty())) {
                throw std::invalid_argument("fonts are fetched over https only");
            }
            bytes = co_await ZarvinSdk::loadFile(QString(), address, maxFontBytes);
            // A "204 No Content" or any other empty answer is no font.
            if (bytes.isEmpty()) throw std::runtime_error("the font file is empty");
        } catch (...) {
            ZarvinSdk::throwError(QStringLiteral("Failed load font: [") + name + QLatin1Char(']'),
                                  std::current_exception(), stackTraceText());
        }
        ZarvinSdk::toolsLog(QStringLiteral("Saving font ") + name + QStringLiteral(" to assets"));
        QDir().mkpath(folder);
        co_await ZarvinSdk::saveFile(bytes, folder + QLatin1Char('/') + fileName);
    }
}
