#pragma once

#include <QString>
#include <optional>

// Symbologies a caller can name; every other type name is drawn as a QR code.
enum class BarcodeType { qr, code128, ean13, upca, upce, ean8, ean5, ean2, code39 };

// The SVG text of one symbol, or the generator's error.
struct BarcodeSvg {
    std::optional<QString> svg;
    QString error;
};

// Barcodes and QR codes through zint, written as SVG text in black on a transparent ground.
namespace BarcodeGenerator {
// The type name trimmed and lower-cased: "code128", "ean13", "upca", "upce", "ean8", "ean5", "ean2",
// "code39"; none for any other name ("qr" included).
std::optional<BarcodeType> typeFor(const QString& name);
QString nameOf(BarcodeType type);

// The data checked against the type's form first (digit counts of EAN and UPC), then encoded. QR
// codes carry the data as UTF-8 with its ECI.
BarcodeSvg generate(const QString& data, BarcodeType type);
}  // namespace BarcodeGenerator
