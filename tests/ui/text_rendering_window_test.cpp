#include <QFontMetricsF>
#include <QPainter>

#include "app/libs/extensions/num_extensions.h"
#include "app/libs/zarvin_core/models/design_config_basic.h"
#include "app/libs/zarvin_core/models/design_config_classic.h"
#include "app/libs/zarvin_core/models/design_config_modern.h"
#include "app/services/service_assets.h"
#include "private_x.h"
#include "sanitizers.h"
#include "ui/ui_fixture.h"
#include "views/order/dialog_payment_model.h"
#include "views/recommendation/widget_recommendation_model.h"
#include "views_services.h"

// The narrow styles in a real window on a private X server, drawn by Qt Quick through OpenGL as on the
// kiosk, against the same fonts drawn by QPainter into an image. Glyphs that do not sit at the advances
// the layout measured (letters spread apart or running into each other) change the ink's extent and
// the blank columns between the letters of a word.

namespace {

// Words of the screens: an order's summary, a dialog's button, a promotion title, a bonus number, the
// payment message.
const QStringList kWords = {QStringLiteral("Сумма"),  QStringLiteral("заказа"), QStringLiteral("Подключить"),
                            QStringLiteral("Акция1"), QStringLiteral("+1500"),  QStringLiteral("Приложите")};

struct Sample {
    QString style;  // for failure messages
    QFont font;
};

#define LUMENO_NARROW_STYLE(member, key, getter, builtIn)   \
    if (variant.getter().variation(QStringLiteral("wdth"))) \
        styles.push_back({QStringLiteral(key), variant.getter()});

// The active variant's styles with a width axis, at the window's scale, and the styles the payment
// message and the recommendation names narrow themselves.
std::vector<Sample> narrowSamples() {
    std::vector<std::pair<QString, TextStyle>> styles;
    configSwitch(
        [&](const DesignConfigBasic& variant) { DESIGN_CONFIG_BASIC_STYLES(LUMENO_NARROW_STYLE) },
        [&](const DesignConfigClassic& variant) { DESIGN_CONFIG_CLASSIC_STYLES(LUMENO_NARROW_STYLE) },
        [&](const DesignConfigModern& variant) { DESIGN_CONFIG_MODERN_STYLES(LUMENO_NARROW_STYLE) });
    std::vector<Sample> samples;
    for (auto& [key, style] : styles) {
        style.fontSize = NumExtensions::f(style.fontSize.value_or(14));
        samples.push_back({key, TextStyleValue::of(style).font});
    }
    DialogPaymentModel payment;
    payment.componentComplete();
    samples.push_back({QStringLiteral("payment message"), payment.messageStyle().font});
    WidgetRecommendationModel recommendation;
    samples.push_back({QStringLiteral("recommendation name"), recommendation.nameStyle().font});
    return samples;
}
#undef LUMENO_NARROW_STYLE

// Columns of a picture region: which hold ink (a pixel darker than mid grey).
struct Ink {
    int first = -1;  // first and last inked column, -1 when none
    int last = -1;
    int blankInside = 0;  // blank columns between them
};

Ink inkOf(const QImage& image, const QRect& region) {
    Ink ink;
    std::vector<bool> inked;
    for (int x = region.left(); x <= region.right(); ++x) {
        bool any = false;
        for (int y = region.top(); y <= region.bottom() && !any; ++y) any = qGray(image.pixel(x, y)) < 128;
        inked.push_back(any);
    }
    for (int i = 0; i < int(inked.size()); ++i) {
        if (!inked[size_t(i)]) continue;
        if (ink.first < 0) ink.first = i;
        ink.last = i;
    }
    for (int i = ink.first; ink.first >= 0 && i <= ink.last; ++i) ink.blankInside += inked[size_t(i)] ? 0 : 1;
    return ink;
}

class TextRenderingWindow : public RootFrameTest {
protected:
    void SetUp() override {
        if (!onPrivateX()) return;
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb"));
        registerViewsServices();
        // The shipped fonts under the configured families, as the start loads them.
        ASSERT_TRUE(awaitTask(di.get<ServiceZarvinBuildConfig>()->initFromFile()));
        awaitTask(FontsLoader::loadFonts(di.get<ServiceZarvinBuildConfig>()->getBuildConfig()));
        RootFrameTest::SetUp();
        spawn([]() -> Task<void> {
            co_await AppUi::navigatorKey()->push(fixturePage("TextSamplesPage.qml"));
        }());
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("textSamplesPage") != nullptr; }, kEventWaitMs));
        settle();
    }
    void TearDown() override {
        if (onPrivateX()) RootFrameTest::TearDown();
    }

    // Lays the words out in rows in the font, shows them and compares each with QPainter's drawing.
    void expectDrawnAsMeasured(const QString& variant, const Sample& sample) {
        const QFontMetricsF metrics(sample.font);
        const int rowHeight = qCeil(metrics.height()) + 8;
        // Room around each word for glyphs that reach past their advances.
        const int pad = rowHeight / 4 + 4;
        QVariantList placed;
        QList<QRect> boxes;
        QImage reference(window()->size(), QImage::Format_RGB32);
        reference.fill(Qt::white);
        QPainter painter(&reference);
        painter.setFont(sample.font);
        painter.setPen(Qt::black);
        int x = pad;
        int y = pad;
        for (const QString& word : kWords) {
            const int width = qCeil(metrics.horizontalAdvance(word)) + 2 * pad;
            if (x + width > window()->width()) {
                x = pad;
                y += rowHeight;
            }
            ASSERT_LE(y + rowHeight, window()->height()) << "the words do not fit the window";
            placed << QVariantMap{
                {QStringLiteral("text"), word}, {QStringLiteral("x"), x}, {QStringLiteral("y"), y}};
            boxes << QRect(x - pad, y, width, rowHeight);
            painter.drawText(QPointF(x, y + metrics.ascent()), word);
            x += width + pad;
        }
        painter.end();

        QQuickItem* page = find("textSamplesPage");
        page->setProperty("sampleFont", sample.font);
        page->setProperty("samples", placed);
        // The grab lays the scene out and renders it as the window's next frame would.
        const QImage shown = window()->grabWindow().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), reference.size());

        for (int i = 0; i < kWords.size(); ++i) {
            const Ink want = inkOf(reference, boxes[i]);
            const Ink got = inkOf(shown, boxes[i]);
            const int span = want.last - want.first + 1;
            // A pixel of rounding at either end; the gaps between letters within a twentieth of the word.
            const int margin = 2 + span / 20;
            const std::string what =
                QStringLiteral("%1 %2 (%3 px): %4")
                    .arg(variant, sample.style, QString::number(sample.font.pixelSize()), kWords[i])
                    .toStdString();
            ASSERT_GE(want.first, 0) << what << ": nothing drawn by QPainter";
            EXPECT_GE(got.first, 0) << what << ": nothing drawn in the window";
            EXPECT_NEAR(got.first, want.first, 2) << what;
            EXPECT_NEAR(got.last, want.last, 2) << what;
            EXPECT_NEAR(got.blankInside, want.blankInside, margin) << what;
        }
        if (HasFailure()) {
            const QString shots = e2eScreensDir() + QStringLiteral("/text_rendering/");
            const QString size = QStringLiteral("%1x%2").arg(window()->width()).arg(window()->height());
            QDir().mkpath(shots);
            shown.save(shots + size + QStringLiteral("_window.png"));
            reference.save(shots + size + QStringLiteral("_painter.png"));
        }
    }

    void expectEveryVariantDrawnAsMeasured() {
        for (const char* variant : {"basic", "classic", "modern"}) {
            di.get<ServiceZarvinDesign>()->setDesignConfigType(QString::fromLatin1(variant));
            for (const Sample& sample : narrowSamples()) {
                // The same face at full width first: a glyph cache that keeps one shape per glyph of a
                // face would then draw the narrow words with the wide shapes.
                Sample wide = sample;
                wide.font.setStretch(QFont::Unstretched);
                wide.style += QStringLiteral(" at full width");
                for (const Sample& drawn : {wide, sample}) {
                    expectDrawnAsMeasured(QString::fromLatin1(variant), drawn);
                    if (HasFailure()) return;
                }
            }
        }
    }
};

// Qt Quick's OpenGL renderer, as on the kiosk (the software one draws no distance fields).
void runThroughOpenGl([[maybe_unused]] QSize screen) {
#ifdef LUMENO_UNDER_ASAN
    // Mesa's JIT deadlocks the sanitizers' unwinder; the default build runs these.
    GTEST_SKIP() << "OpenGL under the sanitizers";
#else
    runOnPrivateX(screen);
#endif
}

}  // namespace

TEST_F(TextRenderingWindow, NarrowStylesAreDrawnAtTheirMeasuredAdvancesAt1024x768) {
    if (!onPrivateX()) return runThroughOpenGl(QSize(1024, 768));
    expectEveryVariantDrawnAsMeasured();
}

TEST_F(TextRenderingWindow, NarrowStylesAreDrawnAtTheirMeasuredAdvancesAt1920x1080) {
    if (!onPrivateX()) return runThroughOpenGl(QSize(1920, 1080));
    expectEveryVariantDrawnAsMeasured();
}
