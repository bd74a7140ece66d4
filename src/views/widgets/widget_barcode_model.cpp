#include "views/widgets/widget_barcode_model.h"

#include <cmath>

#include "support/libs/logger/logger.h"
#include "views/widgets/barcode_generator.h"

WidgetBarcodeModel::WidgetBarcodeModel(QObject* parent) : QObject(parent) {}

void WidgetBarcodeModel::setData(const QString& data) {
    if (data == data_) return;
    data_ = data;
    emit dataChanged();
    regenerate();
}

void WidgetBarcodeModel::setCodeType(const QString& codeType) {
    if (codeType == codeType_) return;
    codeType_ = codeType;
    emit codeTypeChanged();
    regenerate();
}

void WidgetBarcodeModel::setSize(double size) {
    if (size == size_) return;
    size_ = size;
    emit sizeChanged();
    emit groundChanged();
    regenerate();
}

void WidgetBarcodeModel::setGround(const QColor& ground) {
    if (ground == ground_) return;
    ground_ = ground;
    emit groundChanged();
}

QColor WidgetBarcodeModel::groundOn(const QColor& behind, const QColor& light) {
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const double luminance =
        0.2126 * linear(behind.redF()) + 0.7152 * linear(behind.greenF()) + 0.0722 * linear(behind.blueF());
    // At this luminance black and white stand out equally: (L + 0.05) / 0.05 = 1.05 / (L + 0.05).
    constexpr double evenContrast = 0.1791;
    return luminance < evenContrast ? light : QColor(Qt::transparent);
}

void WidgetBarcodeModel::componentComplete() {
    shown_ = true;
    regenerate();
}

void WidgetBarcodeModel::regenerate() {
    // The required properties arrive one by one before the widget is shown.
    if (!shown_) return;
    std::optional<BarcodeType> drawn;
    BarcodeSvg picture;
    if (const auto type = BarcodeGenerator::typeFor(codeType_)) {
        picture = BarcodeGenerator::generate(data_, *type);
        if (picture.svg) {
            drawn = type;
        } else {
            logWithoutCaller(LogLevel::error, QStringLiteral("Barcode error"), picture.error);
        }
    }
    if (!drawn) {
        picture = BarcodeGenerator::generate(data_, BarcodeType::qr);
        if (picture.svg) {
            drawn = BarcodeType::qr;
        } else {
            logWithoutCaller(LogLevel::error, QStringLiteral("Barcode error"), picture.error);
        }
    }
    svg_ = picture.svg.value_or(QString());
    drawnType_ = drawn ? BarcodeGenerator::nameOf(*drawn) : QString();
    source_ = picture.svg ? QUrl(QStringLiteral("data:image/svg+xml;base64,") +
                                 QString::fromLatin1(picture.svg->toUtf8().toBase64()))
                          : QUrl();
    ++generation_;
    emit pictureChanged();
}
