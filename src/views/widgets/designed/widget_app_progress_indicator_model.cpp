/*
 * Picks what the progress indicator shows, from the design's preloader file and whether that asset
 * exists. It also sets the dot style used by the dots mode. `choose` is static and takes the
 * existence check as a function; `read()` passes a check against the assets service.
 */
#include "views/widgets/designed/widget_app_progress_indicator_model.h"

#include "app/libs/extensions/num_extensions.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/services/service_assets.h"

using Choice = WidgetAppProgressIndicatorModel::Choice;
using Mode = WidgetAppProgressIndicatorModel::Mode;

Choice WidgetAppProgressIndicatorModel::choose(const std::optional<QString>& preloaderFile,
                                               const std::function<bool(const QString&)>& exists) {
    if (!preloaderFile || preloaderFile->isEmpty()) return {};
    // Only the last path segment is kept: "a/b/spin.svg" becomes "assets/images/spin.svg".
    const QString path = QStringLiteral("assets/images/") + preloaderFile->split(QLatin1Char('/')).last();
    const auto endsWith = [&path](const char* ending) {
        return path.endsWith(QLatin1String(ending), Qt::CaseInsensitive);
    };
    const bool found = exists(path);
    // A known extension with a missing file gives Empty, not Dots. An unknown extension, or no
    // file at all, gives Dots.
    if (endsWith(".png") || endsWith(".jpg"))
        return found ? Choice{Mode::Image, path} : Choice{Mode::Empty, {}};
    if (endsWith(".svg")) return found ? Choice{Mode::Svg, path} : Choice{Mode::Empty, {}};
    return {};
}

WidgetAppProgressIndicatorModel::WidgetAppProgressIndicatorModel(QObject* parent)
    : DesignedViewModel(parent) {
    read();
}

QUrl WidgetAppProgressIndicatorModel::source() const {
    // The stored path is relative; with the prefix it addresses the resources, e.g.
    // "qrc:/assets/images/spin.svg".
    return choice_.assetPath.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc:/") + choice_.assetPath);
}

void WidgetAppProgressIndicatorModel::read() {
    // Without a registered assets service every check answers false, so a png, jpg or svg setting
    // gives Empty.
    const auto assets = di.isRegistered<ServiceAssets>() ? di.get<ServiceAssets>() : nullptr;
    choice_ = choose(di.get<ServiceZarvinDesign>()->designConfig().preloaderFile,
                     [&assets](const QString& path) { return assets && assets->isAssetExists(path); });
    dotColor_ = configSwitch([](const DesignConfigBasic& v) { return v.colorGeneralFF1E1E(); },
                             [](const DesignConfigClassic& v) { return v.colorGeneralD1B155(); },
                             [](const DesignConfigModern& v) { return v.colorSecondaryFFDC60(); });
    // A radius of 999 rounds the dots at any size; modern dots are square.
    dotRadius_ = isModern() ? 0 : 999;
    dotSize_ = NumExtensions::f(12);
    gap_ = NumExtensions::f(6);
}
