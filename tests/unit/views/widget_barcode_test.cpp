/*
 * Tests the barcode model and generator. Type names choose a symbology, and unknown types and data
 * the symbology refuses fall back to QR. The SVG has black bars and no background, and the code is
 * drawn again only when the data, type or size change. Log output goes to a capture registered
 * with the logger, and barcodeErrors picks out the entries that mention "Barcode" so tests can
 * count the errors. A model is built as QML builds one: classBegin, then the inputs, then
 * componentComplete, where the first picture is made.
 */
#include <gtest/gtest.h>

#include <QSvgRenderer>

#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/libs/logger/logger_setup.h"
#include "views/widgets/barcode_generator.h"
#include "views/widgets/widget_barcode_model.h"

namespace {

// Keeps each log entry passed to output, in order, for the fixture to inspect.
struct Capture : LogOutput {
    std::vector<LogEntry> entries;
    void output(const OutputEntry& entry) override { entries.push_back(entry.entry); }
};

class WidgetBarcodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        di.reset();
        capture = std::make_shared<Capture>();
        registerLogger(false, 5000, 500, 0.2, {capture});
    }
    void TearDown() override { di.reset(); }

    // A model as QML makes it: the inputs first, then shown.
    static std::unique_ptr<WidgetBarcodeModel> shown(const QString& data, const QString& type,
                                                     double size = 200) {
        auto model = std::make_unique<WidgetBarcodeModel>();
        model->classBegin();
        model->setData(data);
        model->setCodeType(type);
        model->setSize(size);
        model->componentComplete();
        return model;
    }
    // Matches by substring, so any entry whose message contains "Barcode" counts.
    std::vector<LogEntry> barcodeErrors() const {
        std::vector<LogEntry> found;
        for (const auto& entry : capture->entries) {
            if (entry.message.contains(QStringLiteral("Barcode"))) found.push_back(entry);
        }
        return found;
    }

    std::shared_ptr<Capture> capture;
};

}  // namespace

TEST_F(WidgetBarcodeTest, TypeNamesPickTheirSymbologyAndEverythingElseDrawsQr) {
    struct Case {
        const char* type;
        const char* data;
        const char* drawn;
    } cases[] = {
        {" QR ", "https://example.com/q?id=1", "qr"},
        {"qr", "Привет, гость", "qr"},
        {"EAN13", "4006381333931", "ean13"},
        {" ean13", "400638133393", "ean13"},
        {"code128", "ABC-123 abc", "code128"},
        {"Code39", "CODE 39", "code39"},
        {"upca", "03600029145", "upca"},
        {"UPCE", "0123456", "upce"},
        {"ean8", "9638507", "ean8"},
        {"ean5", "54495", "ean5"},
        {"ean2", "05", "ean2"},
        {"unknown", "4006381333931", "qr"},
        {"", "data", "qr"},
        {"datamatrix", "data", "qr"},
    };
    // Names are trimmed and matched without regard to case; an unknown name, an empty one or
    // "datamatrix" draws QR. Each picture must parse as SVG, use black fill and no white, and come
    // as a base64 SVG data URL.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto model = shown(QString::fromUtf8(c.data), QString::fromUtf8(c.type));
        EXPECT_EQ(model->drawnType(), QLatin1String(c.drawn));
        QSvgRenderer renderer(model->svg().toUtf8());
        EXPECT_TRUE(renderer.isValid());
        EXPECT_TRUE(model->svg().contains(QStringLiteral("fill=\"#000000\"")));
        EXPECT_FALSE(model->svg().contains(QStringLiteral("#FFFFFF"), Qt::CaseInsensitive));
        EXPECT_TRUE(model->source().toString().startsWith(QStringLiteral("data:image/svg+xml;base64,")));
    }
    // Every case is valid for its symbology, so no error is logged across the whole loop.
    EXPECT_TRUE(barcodeErrors().empty());
}

TEST_F(WidgetBarcodeTest, DataTheSymbologyRefusesIsLoggedAndDrawnAsQr) {
    struct Case {
        const char* type;
        const char* data;
    } cases[] = {
        {"EAN13", "12345"},           // too short: would be an EAN-5 add-on to zint
        {"ean13", "40063813339310"},  // too long
        {"ean13", "4006381333932"},   // wrong check digit
        {"ean13", "ABCDEFGHIJKLM"},
        {"ean13", "400638133393+12"},  // no add-ons through this type
        {"ean8", "123"},
        {"upca", "0360002914A"},
        {"ean2", "123"},
        {"code39", "Ωmega"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        // Cleared for each case so that exactly one error can be expected from each input.
        capture->entries.clear();
        const auto model = shown(QString::fromUtf8(c.data), QString::fromUtf8(c.type));
        EXPECT_EQ(model->drawnType(), QStringLiteral("qr"));
        EXPECT_FALSE(model->svg().isEmpty());
        const auto errors = barcodeErrors();
        // Each refused input logs exactly one error, at error level, with a fixed message and a
        // non-empty detail, and the model still draws QR.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].level, LogLevel::error);
        EXPECT_EQ(errors[0].message, QStringLiteral("Barcode error"));
        ASSERT_TRUE(errors[0].error.has_value());
        EXPECT_FALSE(errors[0].error->isEmpty());
    }
}

TEST_F(WidgetBarcodeTest, DataNoCodeTakesLeavesAnEmptySquare) {
    // With no data even QR draws nothing: svg, source and drawn type stay empty, and one error is
    // logged.
    const auto model = shown(QString(), QStringLiteral("qr"));
    EXPECT_TRUE(model->svg().isEmpty());
    EXPECT_TRUE(model->source().isEmpty());
    EXPECT_TRUE(model->drawnType().isEmpty());
    const auto errors = barcodeErrors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].message, QStringLiteral("Barcode error"));
}

TEST_F(WidgetBarcodeTest, RegeneratedOnlyWhenDataTypeOrSizeChange) {
    auto model = std::make_unique<WidgetBarcodeModel>();
    model->classBegin();
    model->setData(QStringLiteral("4006381333931"));
    model->setCodeType(QStringLiteral("ean13"));
    model->setSize(100);
    // Setters called before componentComplete make no picture.
    EXPECT_EQ(model->generation(), 0);  // not before it is shown
    model->componentComplete();
    EXPECT_EQ(model->generation(), 1);
    const QString ean = model->svg();

    struct Step {
        std::function<void(WidgetBarcodeModel&)> change;
        int generation;
        const char* drawn;
    } steps[] = {
        {[](auto& m) { m.setData(QStringLiteral("4006381333931")); }, 1, "ean13"},
        {[](auto& m) { m.setSize(100); }, 1, "ean13"},
        {[](auto& m) { m.setCodeType(QStringLiteral("ean13")); }, 1, "ean13"},
        {[](auto& m) { m.setData(QStringLiteral("9780201379624")); }, 2, "ean13"},
        {[](auto& m) { m.setSize(150); }, 3, "ean13"},
        {[](auto& m) { m.setCodeType(QStringLiteral("qr")); }, 4, "qr"},
        {[](auto& m) { m.setCodeType(QStringLiteral("QR")); }, 5, "qr"},
    };
    // Setting the same data, size or type again leaves the count at 1, and each real change adds
    // one. "QR" after "qr" counts as a change although both draw QR, so the type is compared as
    // given, not after it is normalised.
    for (const auto& step : steps) {
        step.change(*model);
        EXPECT_EQ(model->generation(), step.generation);
        EXPECT_EQ(model->drawnType(), QLatin1String(step.drawn));
    }
    // The last picture is QR at size 150, so it differs from the first EAN-13 one.
    EXPECT_NE(model->svg(), ean);
}

TEST_F(WidgetBarcodeTest, HumanReadableTextIsEscaped) {
    // Code 128 writes its data under the bars.
    const BarcodeSvg picture = BarcodeGenerator::generate(QStringLiteral("a<b&c"), BarcodeType::code128);
    ASSERT_TRUE(picture.svg.has_value());
    // The < and & in the data appear as entities, which keeps the SVG parseable, as the next check
    // shows.
    EXPECT_TRUE(picture.svg->contains(QStringLiteral("a&lt;b&amp;c")));
    EXPECT_TRUE(QSvgRenderer(picture.svg->toUtf8()).isValid());
}

TEST_F(WidgetBarcodeTest, AGroundOfItsOwnKeepsAQuietZoneAroundTheCode) {
    auto model = shown(QStringLiteral("data"), QStringLiteral("qr"), 330);
    // With no ground set, the code gets no quiet zone of its own.
    EXPECT_EQ(model->quietZone(), 0);
    model->setGround(QColor(0xF8, 0xF8, 0xF8));
    // The zone scales with the size: 40 at 330, and half of that, 20, at 165.
    EXPECT_DOUBLE_EQ(model->quietZone(), 40);
    model->setSize(165);
    EXPECT_DOUBLE_EQ(model->quietZone(), 20);
    // A transparent ground counts as none, so the zone goes back to 0.
    model->setGround(Qt::transparent);
    EXPECT_EQ(model->quietZone(), 0);
}

TEST_F(WidgetBarcodeTest, TheCodeGetsItsLightGroundExactlyWhereWhatIsBehindItIsDark) {
    const QColor light(0xF8, 0xF8, 0xF8);
    const struct {
        QColor behind;
        bool grounded;
    } cases[] = {
        {QColor(0x00, 0x00, 0x00), true},
        {QColor(0x20, 0x20, 0x20), true},  // the dark theme's left column
        {QColor(0x49, 0x06, 0x06), true},
        // Black and white stand out equally at luminance 0.179: 0x75 grey lies just below, 0x76 just above.
        {QColor(0x75, 0x75, 0x75), true},
        {QColor(0x76, 0x76, 0x76), false},
        {QColor(0xFF, 0x60, 0x60), false},
        {QColor(0xD1, 0xB1, 0x55), false},
        {QColor(0xF8, 0xF8, 0xF8), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.behind.name().toStdString());
        // groundOn returns the light ground when the colour behind is dark enough, and transparent
        // otherwise.
        const QColor ground = WidgetBarcodeModel::groundOn(c.behind, light);
        EXPECT_EQ(ground, c.grounded ? light : QColor(Qt::transparent));
    }
}
