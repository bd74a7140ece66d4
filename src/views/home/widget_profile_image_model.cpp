/*
 * Builds the round client photo and its placeholder picture for the home view. rebuild installs
 * the rounded image provider, reads the current order's client image address, keeps it only if it
 * is http(s), picks a placeholder and emits changed. photoSource and placeholderSource then wrap
 * the stored photo and placeholder addresses as circle-cut sources of that provider.
 * getPlaceholder reads the avatar entries of the design config: with none set it returns the
 * tinted built-in SVG, otherwise a named file in the images folder or, in debug-address builds, a
 * network address.
 */
#include "views/home/widget_profile_image_model.h"

#include "app/libs/extensions/link_tools.h"
#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "views/widgets/rounded_image_provider.h"

namespace {
const QString kDefaultAsset = QStringLiteral("assets/images/profile_male.svg");

QUrl assetUrl(const QString& path) {
    return QUrl(QStringLiteral("qrc:/") + path);
}

bool isHttp(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// A corner radius larger than any box: the picture is cut to a circle.
constexpr qreal kCircle = 999;

QColor lightBackground() {
    return VARIANT_VALUE(colorBasicF8F8F8, colorBasicF8F8F8, colorBasicF0F0F0);
}
}  // namespace

// The built-in SVG drawn tinted in the light background colour over a background colour chosen per
// design variant.
ProfilePlaceholder WidgetProfileImageModel::getDefaultPlaceholder() {
    ProfilePlaceholder placeholder;
    placeholder.source = assetUrl(kDefaultAsset);
    placeholder.isSvg = true;
    placeholder.tinted = true;
    placeholder.tint = lightBackground();
    placeholder.background = VARIANT_VALUE(colorGeneralFF1E1E, colorGeneralD1B155, colorGeneralFF6060);
    return placeholder;
}

ProfilePlaceholder WidgetProfileImageModel::getPlaceholder() {
    const DesignConfig& config = di.get<ServiceZarvinDesign>()->designConfig();
    const auto& neutral = config.avatarPlaceholderNeutral;
    // The default only comes when all three entries are unset. With only the female or male entry
    // set, the code below keeps kDefaultAsset but leaves it untinted on the light background.
    if (!config.avatarPlaceholderFemale && !config.avatarPlaceholderMale && !neutral)
        return getDefaultPlaceholder();

    QString asset = kDefaultAsset;
    if (neutral) {
        // A plain file name inside the images folder.
        const QString name = neutral->mid(neutral->lastIndexOf(QChar('/')) + 1);
        // Empty, ".", ".." and backslash names are refused, so the path cannot leave the images
        // folder. A refused name keeps the default asset.
        if (!name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
            !name.contains(QChar('\\')))
            asset = QStringLiteral("assets/images/") + name;
    }
    ProfilePlaceholder placeholder;
    placeholder.background = lightBackground();
    const QUrl debug(ServiceZarvinBuildConfig::debugUrl());
    if (ServiceZarvinBuildConfig::useDebugUrl && !debug.host().isEmpty() && neutral) {
        const QUrl address(
            LinkTools::useGlobalLinkIfNeed(*neutral, QStringLiteral("https://") + debug.host()));
        // A result that is not http(s) falls through to the bundled asset below.
        if (isHttp(address)) {
            placeholder.source = address;
            // Tested on the path, so a query string after ".svg" does not hide the ending.
            placeholder.isSvg = address.path().endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
            return placeholder;
        }
    }
    placeholder.source = assetUrl(asset);
    // The type comes from the extension: "avatar.png" gives false.
    placeholder.isSvg = asset.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    return placeholder;
}

QUrl WidgetProfileImageModel::photoSource() const {
    return RoundedImageProvider::sourceFor(photo_, kCircle, QStringLiteral("cover"), false);
}

QUrl WidgetProfileImageModel::placeholderSource() const {
    // The tint is handed over only for the tinted built-in picture; otherwise an invalid QColor is
    // passed.
    return RoundedImageProvider::sourceFor(placeholder_.source, kCircle, QStringLiteral("cover"), false,
                                           placeholder_.tinted ? placeholder_.tint : QColor());
}

void WidgetProfileImageModel::rebuild() {
    RoundedImageProvider::install(this);
    const auto heldOrder = currentOrder();
    // order refers into heldOrder, which must stay in scope while order is used.
    const Order& order = *heldOrder;
    const QUrl photo(order.client ? order.client->imageUrl : QString());
    // Anything but http(s), including an empty or missing client address, leaves photo_ empty.
    photo_ = isHttp(photo) ? photo : QUrl();
    placeholder_ = getPlaceholder();
    // Emitted on every rebuild, even when nothing differs.
    emit changed();
}
