/*
 * Builds the barcode picture once componentComplete marks the widget shown, and again on each
 * data, code-type or size change; a ground change only moves the quiet zone. regenerate tries the
 * named symbology and falls back to QR when the name is unknown or drawing fails. It then
 * publishes the SVG, a data URL, the drawn type's name and a bumped generation under one
 * pictureChanged.
 */
#include "views/widgets/widget_barcode_model.h"

#include "support/libs/logger/logger.h"
#include "views/widgets/barcode_generator.h"
#include "views/widgets/widget_app_scaffold_model.h"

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
    // quietZone is derived from size_, so its notifier fires too.
    emit groundChanged();
    regenerate();
}

void WidgetBarcodeModel::setGround(const QColor& ground) {
    if (ground == ground_) return;
    ground_ = ground;
    emit groundChanged();
}

QColor WidgetBarcodeModel::groundOn(const QColor& behind, const QColor& light) {
    // isLight holds when black contrasts with behind more than white does, so a light backdrop
    // needs no ground of its own.
    return WidgetAppScaffoldModel::isLight(behind) ? QColor(Qt::transparent) : light;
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
    // When both attempts fail, all three outputs end up empty and hasPicture turns false.
    svg_ = picture.svg.value_or(QString());
    drawnType_ = drawn ? BarcodeGenerator::nameOf(*drawn) : QString();
    // Base64 output is ASCII, so decoding it as Latin-1 keeps it intact.
    source_ = picture.svg ? QUrl(QStringLiteral("data:image/svg+xml;base64,") +
                                 QString::fromLatin1(picture.svg->toUtf8().toBase64()))
                          : QUrl();
    // Counts every run, including runs that drew nothing or the same picture again.
    ++generation_;
    emit pictureChanged();
}
