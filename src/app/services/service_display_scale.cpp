#include "app/services/service_display_scale.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "support/libs/logger/logger.h"

namespace {

// Shortest text that reads back to the same number: "1024", "1.25", "1.3333333333333333".
QString number(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString sizeText(QSizeF size) {
    return QStringLiteral("QSizeF(%1, %2)").arg(number(size.width()), number(size.height()));
}

}  // namespace

void ServiceDisplayScale::init(std::optional<QSizeF> windowSize, double devicePixelRatio) {
    if (!windowSize) {
        logE(QStringLiteral("Error init context is Null or not mounted"));
        return;
    }
    const double physicalWidth = windowSize->width() * devicePixelRatio;
    const double physicalHeight = windowSize->height() * devicePixelRatio;
    logI(QStringLiteral("Display size h[%1] w[%2]").arg(number(physicalHeight), number(physicalWidth)));

    defaultSize_ = getDefaultSize(QSizeF(physicalWidth, physicalHeight), devicePixelRatio);
    logI(QStringLiteral("Default size %1").arg(sizeText(defaultSize_)));

    widthFactor_ = physicalWidth / defaultSize_.width();
    heightFactor_ = physicalHeight / defaultSize_.height();
    // The smaller factor; a tie or a value that is not a number takes the height factor.
    const bool widthSmaller =
        !std::isnan(widthFactor_) && !std::isnan(heightFactor_) && widthFactor_ < heightFactor_;
    fontFactor_ = widthSmaller ? widthFactor_ : heightFactor_;
    logI(QStringLiteral("ScaleFactor in app w[%1] h[%2] fs[%3]")
             .arg(number(widthFactor_), number(heightFactor_), number(fontFactor_)));

    notifyListeners();
}

QSizeF ServiceDisplayScale::getDefaultSize(QSizeF physicalSize, double devicePixelRatio) const {
    const double aspect = physicalSize.width() / physicalSize.height();
    const double d43 = std::abs(aspect - 1.3333333333333333);
    const double d11 = std::abs(aspect - 1.0);
    // A tie, or an aspect that is not a number (a 0x0 window), keeps the wide reference.
    const bool wide = std::isnan(d43) || std::isnan(d11) || d43 <= d11;
    const QSizeF reference = wide ? referenceSizes_[0] : referenceSizes_[1];
    return reference * devicePixelRatio;
}

ServiceDisplayScale::ListenerHandle ServiceDisplayScale::addListener(Listener listener) {
    const ListenerHandle handle = nextHandle_++;
    listeners_.emplace_back(handle, std::move(listener));
    return handle;
}

void ServiceDisplayScale::removeListener(ListenerHandle handle) {
    std::erase_if(listeners_, [handle](const auto& entry) { return entry.first == handle; });
}

void ServiceDisplayScale::notifyListeners() {
    // Walks the handles present at the start, so that a listener breaking the rule (changing the list)
    // cannot invalidate the walk; one removed meanwhile (its owner may be gone) is not called.
    std::vector<ListenerHandle> handles;
    handles.reserve(listeners_.size());
    for (const auto& entry : listeners_) handles.push_back(entry.first);
    for (const ListenerHandle handle : handles) {
        const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                        [handle](const auto& entry) { return entry.first == handle; });
        if (found == listeners_.end()) continue;
        const Listener listener = found->second;  // a copy: the call may change the list
        listener();
    }
}
