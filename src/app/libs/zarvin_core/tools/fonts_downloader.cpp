/*
 * Reads the font names out of a fetched configuration body and downloads each font file into the
 * documents folder. fontNames walks the general config, then each brand and its localizations, and
 * collects the "font_family" texts of the three variant objects. download keeps only names holding
 * "/" and ".", checks the file name, the host and the https address, then fetches through
 * ZarvinSdk::loadFile and saves through ZarvinSdk::saveFile, one font after the other. The first
 * failure throws an AppBuilderException and ends the loop; fonts saved before it stay on disk.
 */
#include "app/libs/zarvin_core/tools/fonts_downloader.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <array>

#include "app/libs/zarvin_core/tools/zarvin_tools.h"
#include "support/libs/json_models/json_reader.h"
#include "support/utils/stack_trace.h"

namespace {
// Searched in every "config"; a key that is absent adds nothing.
constexpr std::array<const char*, 3> kVariantKeys = {"design_config_basic", "design_config_classic",
                                                     "design_config_modern"};

// The fonts of the three variants of a "config" object; a missing variant counts as empty.
void addVariantFonts(QStringList& names, const JsonObjectReader& config) {
    for (const char* key : kVariantKeys) {
        if (const auto variant = config.optObject(key))
            FontsDownloader::extractFontFamilies(names, variant->json());
    }
}

// A name that can only ever be a file directly inside the fonts folder.
bool isPlainFontFileName(const QString& name) {
    // Refuses anything that could name another folder or drive: a separator of either kind, a
    // colon, NUL, or ".." anywhere, so even "a..ttf" is refused; the extension check below is
    // case-sensitive, so "a.TTF" is refused too.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QLatin1String("..")) || name.contains(QChar(0))) {
        return false;
    }
    return name.endsWith(QLatin1String(".ttf")) || name.endsWith(QLatin1String(".otf"));
}

bool isAddress(const QString& name) {
    return name.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
}

// The address of a font: an address as given, or a relative name below `base` (which ends with "/"),
// each of its segments percent-encoded, since a family path may hold blanks.
// ("." and ".." stay escaped, so the client refuses them rather than leave the folder.)
QString fontAddress(const QString& name, const QString& base) {
    if (isAddress(name)) return QUrl(name).toString(QUrl::FullyEncoded);
    QString path = name;
    while (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
    QStringList segments = path.split(QLatin1Char('/'));
    for (QString& segment : segments) segment = encodePathSegment(segment);
    return base + segments.join(QLatin1Char('/'));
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
            // A family named by several variants, brands or localizations is kept once, at its
            // first position.
            if (!list.contains(family)) list.append(family);
        } else if (value.is_object()) {
            // Recurses into nested objects under any key, including a "font_family" whose value is
            // an object.
            extractFontFamilies(list, value);
        }
    }
}

QStringList FontsDownloader::fontNames(const Json& body) {
    const JsonObjectReader root(body);
    QStringList names;
    // A reader's path refers to its parent's: the parent reader must outlive it.
    const JsonObjectReader general = root.requireObject("general_config");
    if (const auto config = general.optObject("config")) addVariantFonts(names, *config);
    const Json& brands = root.requireArray("brands");
    const JsonPath brandsPath = root.path().child("brands");
    for (std::size_t i = 0; i < brands.size(); ++i) {
        const JsonPath brandPath = brandsPath.at(i);
        const JsonObjectReader brand(brands[i], brandPath);
        addVariantFonts(names, brand.requireObject("config"));
        const Json& localizations = brand.requireArray("localizations");
        const JsonPath localizationsPath = brandPath.child("localizations");
        for (std::size_t j = 0; j < localizations.size(); ++j) {
            const JsonObjectReader localization(localizations[j], localizationsPath.at(j));
            if (const auto config = localization.optObject("config")) addVariantFonts(names, *config);
        }
    }
    return names;
}

Task<void> FontsDownloader::download(QString host, HttpResponse response) {
    // A body of another shape throws from fontNames before anything is logged or fetched.
    const QStringList names = fontNames(response.data);
    ZarvinSdk::toolsLog(QStringLiteral("FontsLoader. Founded fonts [") + names.join(QStringLiteral(", ")) +
                        QLatin1Char(']'));
    const QString folder = fontsFolder();
    const QString base = QStringLiteral("https://") + host + QLatin1Char('/');
    for (const QString& name : names) {
        // A name without "/" or "." is taken as a family name rather than a file path and is
        // skipped without a log line.
        if (!name.contains(QLatin1Char('/')) || !name.contains(QLatin1Char('.'))) continue;
        ZarvinSdk::toolsLog(QStringLiteral("Trying load font ") + name);
        // Only the last segment names the saved file: "fonts/x/a.ttf" is saved as "a.ttf".
        const QString fileName = name.section(QLatin1Char('/'), -1);
        QByteArray bytes;
        try {
            if (!isPlainFontFileName(fileName)) {
                throw std::invalid_argument("not a plain .ttf or .otf file name: \"" +
                                            fileName.toStdString() + "\"");
            }
            if (!isAddress(name) && host.isEmpty()) {
                throw std::invalid_argument("no configuration host for the relative font name " +
                                            name.toStdString());
            }
            const QString address = fontAddress(name, base);
            const QUrl url(address, QUrl::StrictMode);
            // Parsed in strict mode; an unparsable address, any scheme but https, or an empty host
            // is refused.
            if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
                throw std::invalid_argument("fonts are fetched over https only; refused: " +
                                            (address.isEmpty() ? name : address).toStdString());
            }
            // With an empty base, loadFile uses the address as it is, since it starts with
            // "https"; maxFontBytes is passed on as the size limit.
            bytes = co_await ZarvinSdk::loadFile(QString(), address, maxFontBytes);
            // A "204 No Content" or any other empty answer is no font.
            if (bytes.isEmpty()) throw std::runtime_error("the font file is empty: " + address.toStdString());
        } catch (...) {
            // throwError always throws, so a failed font ends the whole download; when the cause
            // is itself an AppBuilderException from loadFile, its cause and stack are kept under
            // this message.
            ZarvinSdk::throwError(QStringLiteral("Failed load font: [") + name + QLatin1Char(']'),
                                  std::current_exception(), stackTraceText());
        }
        ZarvinSdk::toolsLog(QStringLiteral("Saving font ") + name + QStringLiteral(" to assets"));
        // QSaveFile does not create folders, so the folder is made before each save.
        QDir().mkpath(folder);
        co_await ZarvinSdk::saveFile(bytes, folder + QLatin1Char('/') + fileName);
    }
}
