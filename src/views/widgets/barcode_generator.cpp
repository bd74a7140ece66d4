/*
 * Encodes data as barcodes or QR codes through zint and returns the symbol as SVG text. A fixed
 * table links each BarcodeType to a zint symbology, a name and an optional set of digit counts
 * with its error text. generate looks up the type's row and checks digit-count rows before zint is
 * called, returning the row's text on a mismatch. It then encodes with zint's vector output and
 * writes the vector's rectangles and strings as SVG, or returns zint's error. typeFor and nameOf
 * read the same table by name.
 */
#include "views/widgets/barcode_generator.h"

#include <zint.h>

#include <QByteArray>
#include <QStringList>
#include <memory>

namespace {
// ECI value for UTF-8; generate sets it only on QR symbols.
constexpr int kUtf8Eci = 26;

struct TypeInfo {
    BarcodeType type;
    const char* name;
    int symbology;
    // Accepted digit counts; empty when zint checks the data by itself.
    QList<int> digitCounts;
    // The error text generate returns when the digit check fails; empty in the rows that have no
    // digit counts.
    const char* form;
};

// Four rows share BARCODE_EANX, so zint gets the same symbology for EAN-13, EAN-8, EAN-5 and
// EAN-2. The digit counts checked first keep each type's data to its own lengths.
const TypeInfo kTypes[] = {
    {BarcodeType::qr, "qr", BARCODE_QRCODE, {}, ""},
    {BarcodeType::code128, "code128", BARCODE_CODE128, {}, ""},
    {BarcodeType::ean13, "ean13", BARCODE_EANX, {12, 13}, "EAN-13 takes 12 or 13 digits"},
    {BarcodeType::upca, "upca", BARCODE_UPCA, {11, 12}, "UPC-A takes 11 or 12 digits"},
    {BarcodeType::upce, "upce", BARCODE_UPCE, {6, 7, 8}, "UPC-E takes 6 to 8 digits"},
    {BarcodeType::ean8, "ean8", BARCODE_EANX, {7, 8}, "EAN-8 takes 7 or 8 digits"},
    {BarcodeType::ean5, "ean5", BARCODE_EANX, {5}, "EAN-5 takes 5 digits"},
    {BarcodeType::ean2, "ean2", BARCODE_EANX, {2}, "EAN-2 takes 2 digits"},
    {BarcodeType::code39, "code39", BARCODE_CODE39, {}, ""},
};

// A BarcodeType with no row falls back to the first row, QR.
const TypeInfo& infoOf(BarcodeType type) {
    for (const auto& info : kTypes) {
        if (info.type == type) return info;
    }
    return kTypes[0];
}

// An empty string counts as all digits, but no row accepts 0 digits, so the count check still
// rejects it.
bool allDigits(const QString& data) {
    return std::all_of(data.begin(), data.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Always two fixed decimals, e.g. 3 gives "3.00" and 1.456 gives "1.46".
QString number(double value) {
    return QString::number(value, 'f', 2);
}

QString escaped(const QByteArray& utf8) {
    return QString::fromUtf8(utf8).toHtmlEscaped();
}

// The vector output as SVG: every bar or module in one path, so that abutting modules leave no
// seams when scaled, and the human-readable text under EAN and UPC codes.
QString svgOf(const zint_vector& vector) {
    QString path;
    // Each rectangle becomes one closed subpath: move to its corner, go right by the width, down
    // by the height, back by the width, then close. For example x=2, y=0, w=1.5, h=50 gives "M2.00
    // 0.00h1.50v50.00h-1.50Z".
    for (const zint_vector_rect* rect = vector.rectangles; rect; rect = rect->next) {
        path += QStringLiteral("M%1 %2h%3v%4h-%3Z")
                    .arg(number(rect->x), number(rect->y), number(rect->width), number(rect->height));
    }
    QString svg = QStringLiteral(
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%1\" height=\"%2\" "
                      "viewBox=\"0 0 %1 %2\">")
                      .arg(number(vector.width), number(vector.height));
    // With no rectangles the path element is left out, so the SVG holds at most the text elements.
    if (!path.isEmpty()) svg += QStringLiteral("<path fill=\"#000000\" d=\"%1\"/>").arg(path);
    for (const zint_vector_string* text = vector.strings; text; text = text->next) {
        // A halign of 1 anchors at the start and 2 at the end; any other value is centred.
        const char* anchor = text->halign == 1 ? "start" : text->halign == 2 ? "end" : "middle";
        svg += QStringLiteral(
                   "<text x=\"%1\" y=\"%2\" text-anchor=\"%3\" font-family=\"sans-serif\" font-size=\"%4\" "
                   "fill=\"#000000\">%5</text>")
                   .arg(number(text->x), number(text->y), QLatin1String(anchor), number(text->fsize),
                        escaped(QByteArray(reinterpret_cast<const char*>(text->text), text->length)));
    }
    svg += QStringLiteral("</svg>");
    return svg;
}
}  // namespace

namespace BarcodeGenerator {

std::optional<BarcodeType> typeFor(const QString& name) {
    const QString key = name.trimmed().toLower();
    for (const auto& info : kTypes) {
        // The QR row is skipped, so "qr" yields none, just like an unknown name; callers then draw
        // a QR code.
        if (info.type != BarcodeType::qr && key == QLatin1String(info.name)) return info.type;
    }
    return std::nullopt;
}

QString nameOf(BarcodeType type) {
    return QLatin1String(infoOf(type).name);
}

BarcodeSvg generate(const QString& data, BarcodeType type) {
    const TypeInfo& info = infoOf(type);
    // Only rows with digit counts are checked. For ean13, "123456789012" (12 digits) passes,
    // "12345678901a" fails as not all digits, and 11 digits fails the count. Because only ASCII
    // digits pass, data.size() equals the number of characters.
    if (!info.digitCounts.isEmpty() && (!allDigits(data) || !info.digitCounts.contains(data.size()))) {
        return {std::nullopt, QLatin1String(info.form)};
    }
    // The deleter frees the symbol on every return below, including the error returns.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol) return {std::nullopt, QStringLiteral("Out of memory")};
    symbol->symbology = info.symbology;
    symbol->input_mode = UNICODE_MODE;
    if (type == BarcodeType::qr) symbol->eci = kUtf8Eci;
    const QByteArray utf8 = data.toUtf8();
    // The length passed is the UTF-8 byte count, not the QString length; the final 0 is the
    // rotation angle.
    const int status = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), static_cast<int>(utf8.size()),
        0);
    // Statuses below ZINT_ERROR are warnings and still give output, while a missing vector also
    // counts as failure. When zint leaves errtxt empty, the text falls back to the numeric status,
    // e.g. "zint error 5".
    if (status >= ZINT_ERROR || !symbol->vector) {
        const QString error = QString::fromUtf8(symbol->errtxt);
        return {std::nullopt, error.isEmpty() ? QStringLiteral("zint error %1").arg(status) : error};
    }
    return {svgOf(*symbol->vector), {}};
}

}  // namespace BarcodeGenerator
