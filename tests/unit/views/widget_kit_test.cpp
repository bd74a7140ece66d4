/*
 * Unit tests for the designed widget models, covering button taps and busy state, the press timer,
 * colours, labels and radius per design preset, configured overrides, the preloader choice,
 * divider and field colours, the field's hint and error line, and the tinted icon provider. Each
 * test runs in a fixture that registers the views services and resets the build config on both
 * sides, so a design set through preset() or applyDesign() stays inside one test. Timed behaviour
 * is driven by advancing the fixture's VirtualClock rather than by waiting.
 */
#include <gtest/gtest.h>

#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "support/tools/tinted_icon_provider.h"
#include "views/widgets/designed/widget_app_button_model.h"
#include "views/widgets/designed/widget_app_divider_model.h"
#include "views/widgets/designed/widget_app_field_model.h"
#include "views/widgets/designed/widget_app_progress_indicator_model.h"
#include "views_services.h"
#include "virtual_clock.h"

using namespace std::chrono_literals;
using Mode = WidgetAppProgressIndicatorModel::Mode;

namespace {
class WidgetKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerViewsServices();
        // The config is reset in both SetUp and TearDown, so a config one test installs never
        // reaches the next.
        ServiceZarvinBuildConfig::resetForTesting();
    }
    void TearDown() override {
        ServiceZarvinBuildConfig::resetForTesting();
        // Dropping the container's services means the next SetUp registers fresh ones.
        di.reset();
    }
    // Selects a preset and a colour theme by name on the design service. The theme defaults to
    // "light".
    void preset(const char* name, const char* theme = "light") {
        di.get<ServiceZarvinDesign>()->setDesignConfigType(QString::fromLatin1(name));
        di.get<ServiceZarvinDesign>()->setDesignConfigColor(QString::fromLatin1(theme));
    }
    // Parses the JSON into a DesignConfig and installs it as the build config's general config.
    // Tests use this to supply configured values such as a border radius on top of a preset.
    void applyDesign(const char* json) {
        BuildConfig build;
        build.generalConfig.config = DesignConfig::fromJson(Json::parse(json));
        di.get<ServiceZarvinBuildConfig>()->setBuildConfig(build);
    }

    // Tests advance this clock to end sleepFor waits and the press timer without real delay.
    VirtualClock clock;
};
}  // namespace

// The Completer holds the first run suspended, so the second tap arrives while the button is busy.
// A count of 1 shows that tap was dropped, not queued.
TEST_F(WidgetKitTest, TwoQuickTapsRunTheActionOnceAndANewTapAfterItEndsRunsItAgain) {
    WidgetAppButtonModel button;
    int runs = 0;
    Completer<void> pending;
    button.setAction([&]() -> Task<void> {
        ++runs;
        co_await pending.future();
    });
    button.handleTap();
    button.handleTap();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(button.isBusy());
    pending.complete();
    // Completing the future resumes the action only once queued events run, so busy is checked
    // after processEvents.
    processEvents();
    EXPECT_FALSE(button.isBusy());
    // The old Completer is already complete, and the second run must again wait on one that isn't.
    pending = Completer<void>();
    button.handleTap();
    EXPECT_EQ(runs, 2);
    // Let the second run end, so no coroutine outlives the test.
    pending.complete();
    processEvents();
    EXPECT_FALSE(button.isBusy());
}

TEST_F(WidgetKitTest, AFailingActionClearsBusy) {
    WidgetAppButtonModel button;
    std::exception_ptr reported;
    // The handler captures the error the action throws after its 1 s sleep. The test then checks
    // busy clears even though the action ended by throwing.
    setUnhandledTaskErrorHandler([&](std::exception_ptr error) { reported = error; });
    button.setAction([]() -> Task<void> {
        co_await sleepFor(1s);
        throw std::runtime_error("refused");
    });
    button.handleTap();
    clock.advance(1s);
    EXPECT_FALSE(button.isBusy());
    EXPECT_TRUE(reported);  // the failure passes on
    // Restoring the empty handler keeps later errors from writing into this test's local
    // `reported`.
    setUnhandledTaskErrorHandler({});
}

// One `runs` counter spans all three presets and must stay 0. A disabled tapDown must also not arm
// the press timer.
TEST_F(WidgetKitTest, ADisabledButtonRunsNothingShowsTheDisabledColoursAndArmsNoTimer) {
    int runs = 0;
    for (const char* variant : {"basic", "classic", "modern"}) {
        SCOPED_TRACE(variant);
        preset(variant);
        WidgetAppButtonModel button;
        button.setAction([&]() -> Task<void> {
            ++runs;
            co_return;
        });
        button.setEnabled(false);
        button.handleTap();
        button.tapDown();
        EXPECT_FALSE(button.isPressTimerActive());
        const bool modern = QLatin1String(variant) == QLatin1String("modern");
        // Only "modern" draws an overlay while disabled, with the given colour. Re-enabling must
        // change the background and hide the overlay.
        EXPECT_EQ(button.showsOverlay(), modern);
        if (modern) EXPECT_EQ(button.overlayColor(), QColor::fromRgba(0x1A000000));
        const QColor disabled = button.background();
        button.setEnabled(true);
        EXPECT_NE(button.background(), disabled);
        EXPECT_FALSE(button.showsOverlay());
    }
    EXPECT_EQ(runs, 0);
    // The outlined button has no disabled state.
    WidgetAppButtonModel outlined;
    // A secondary (outlined) button runs its action even after setEnabled(false), so runs becomes
    // 1.
    outlined.setSecondary(true);
    outlined.setEnabled(false);
    outlined.setAction([&]() -> Task<void> {
        ++runs;
        co_return;
    });
    outlined.handleTap();
    EXPECT_EQ(runs, 1);
}

// The timer starts on tapDown and stops on tapUp. It also stops on its own once the virtual clock
// passes 5 s.
TEST_F(WidgetKitTest, ThePressTimerRunsFiveSecondsBetweenDownAndUp) {
    WidgetAppButtonModel button;
    button.tapDown();
    EXPECT_TRUE(button.isPressTimerActive());
    button.tapUp();
    EXPECT_FALSE(button.isPressTimerActive());
    button.tapDown();
    clock.advance(5s);
    EXPECT_FALSE(button.isPressTimerActive());
}

// Each case lists the expected background, label colour and corner radius for a preset. The label
// is the set text in upper case, and a button with no text shows no label.
TEST_F(WidgetKitTest, ColoursLabelsAndRadiusByVariant) {
    struct Case {
        const char* variant;
        QRgb background;
        QRgb label;
        double radius;
    };
    for (const Case& c :
         {Case{"basic", 0xFFFF1E1E, 0xFFF8F8F8, 4}, Case{"classic", 0xFF977C2C, 0xFFF8F8F8, 0},
          Case{"modern", 0xFFFFDC60, 0xFF202020, 0}}) {
        SCOPED_TRACE(c.variant);
        preset(c.variant);
        WidgetAppButtonModel button;
        button.setText(QStringLiteral("Подключить"));
        EXPECT_EQ(button.background(), QColor::fromRgba(c.background));
        EXPECT_EQ(button.labelColor(), QColor::fromRgba(c.label));
        EXPECT_EQ(button.radius(), c.radius);
        EXPECT_EQ(button.label(), "ПОДКЛЮЧИТЬ");
    }
    WidgetAppButtonModel empty;
    EXPECT_FALSE(empty.showsLabel());
}

// The preset comes from the JSON here. The configured radius of 12 must reach both the primary and
// the outlined button, and "#123456" must reach the primary label in every preset.
TEST_F(WidgetKitTest, AConfiguredRadiusAndLabelColourWinInEveryVariant) {
    for (const char* variant : {"basic", "classic", "modern"}) {
        SCOPED_TRACE(variant);
        applyDesign((std::string(R"({"preset": ")") + variant +
                     R"(", "button_border_radius": 12, "button_primary_text_color": "#123456"})")
                        .c_str());
        WidgetAppButtonModel button;
        WidgetAppButtonModel outlined;
        outlined.setSecondary(true);
        EXPECT_EQ(button.radius(), 12);
        EXPECT_EQ(outlined.radius(), 12);
        EXPECT_EQ(button.labelColor(), QColor(0x12, 0x34, 0x56));
    }
}

TEST_F(WidgetKitTest, PreloaderChoices) {
    const QStringList loaded = {"assets/images/loader.SVG", "assets/images/spin.png"};
    // Stands in for the asset lookup: only the two paths in `loaded` count as existing.
    const auto exists = [&loaded](const QString& path) { return loaded.contains(path); };
    struct Case {
        std::optional<QString> value;
        Mode mode;
        QString path;
    };
    // By these cases, a missing or empty value gives Dots. A name matching a loaded asset resolves
    // under assets/images by file name, so an https URL ending in loader.SVG gives Svg.
    // "other/loader.svg" differs in case and gives Empty, as does a missing JPG. A gif falls back
    // to Dots.
    const std::vector<Case> cases = {
        {std::nullopt, Mode::Dots, {}},
        {QString(), Mode::Dots, {}},
        {QStringLiteral("https://cdn/x/loader.SVG"), Mode::Svg, QStringLiteral("assets/images/loader.SVG")},
        {QStringLiteral("other/loader.svg"), Mode::Empty, {}},
        {QStringLiteral("a/spin.png"), Mode::Image, QStringLiteral("assets/images/spin.png")},
        {QStringLiteral("a/missing.JPG"), Mode::Empty, {}},
        {QStringLiteral("a/loader.gif"), Mode::Dots, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.value_or(QStringLiteral("<none>")).toStdString());
        const auto choice = WidgetAppProgressIndicatorModel::choose(c.value, exists);
        EXPECT_EQ(choice.mode, c.mode);
        EXPECT_EQ(choice.assetPath, c.path);
    }
}

// Per preset, the table gives expected colours for the progress dots, the plain and strong
// divider, and the field's focused, error and normal line.
TEST_F(WidgetKitTest, DotsAndDividerAndFieldColoursByVariant) {
    struct Case {
        const char* variant;
        QRgb dots;
        double dotRadius;
        QRgb divider;
        QRgb strongDivider;
        QRgb focused;
        QRgb error;
        QRgb line;
    };
    for (const Case& c : {
             Case{"basic", 0xFFFF1E1E, 999, 0xFFD8D8D8, 0xFFD8D8D8, 0xFF101010, 0xFFFF1E1E, 0xFF008D42},
             Case{"classic", 0xFF977C2C, 999, 0xFF625225, 0xFF625225, 0xFF808080, 0xFFD15555, 0xFF625225},
             Case{"modern", 0xFFFFDC60, 0, 0xFFD0D0D0, 0xFF202020, 0xFF583030, 0xFF7F0000, 0xFFF0F0F0},
         }) {
        SCOPED_TRACE(c.variant);
        preset(c.variant);
        WidgetAppProgressIndicatorModel dots;
        EXPECT_EQ(dots.dotColor(), QColor::fromRgba(c.dots));
        EXPECT_EQ(dots.dotRadius(), c.dotRadius);
        WidgetAppDividerModel divider;
        EXPECT_EQ(divider.lineColor(), QColor::fromRgba(c.divider));
        // With nothing set, the divider's thickness equals dividerSize().
        EXPECT_EQ(divider.lineThickness(), dividerSize());
        divider.setStrong(true);
        EXPECT_EQ(divider.lineColor(), QColor::fromRgba(c.strongDivider));
        // An explicit colour and thickness override both the preset and the strong flag.
        divider.setColor(Qt::blue);
        divider.setThickness(3);
        EXPECT_EQ(divider.lineColor(), QColor(Qt::blue));
        EXPECT_EQ(divider.lineThickness(), 3);

        WidgetAppFieldModel field;
        // When unfocused and without error, the underline uses the colour it was given. Focus and
        // then error each replace it with the preset's colour.
        field.setUnderlineColor(Qt::gray);
        EXPECT_EQ(field.underline(), QColor(Qt::gray));
        field.setHasFocus(true);
        EXPECT_EQ(field.underline(), QColor::fromRgba(c.focused));
        field.setError(true);
        EXPECT_EQ(field.underline(), QColor::fromRgba(c.error));
        EXPECT_EQ(field.errorLineColor(), QColor::fromRgba(c.error));
        field.setError(false);
        // Outside error, errorLineColor returns the preset's line colour instead.
        EXPECT_EQ(field.errorLineColor(), QColor::fromRgba(c.line));
    }
}

TEST_F(WidgetKitTest, AnErrorLineShowsOnlyWithATextToShow) {
    WidgetAppFieldModel field;
    // The error line needs both the show flag and a non-empty error text. Clearing either one
    // hides it.
    field.setShowError(true);
    EXPECT_FALSE(field.showsErrorLine());
    field.setErrorText(QStringLiteral("Неверный код"));
    EXPECT_TRUE(field.showsErrorLine());
    field.setShowError(false);
    EXPECT_FALSE(field.showsErrorLine());
    field.setHintText(QStringLiteral("код"));
    // The hint is stored in upper case.
    EXPECT_EQ(field.hint(), "КОД");
}

// The caret shows in every state (read from the window in the kit's ui test).
TEST_F(WidgetKitTest, TheHintShowsWhileTheFieldIsEmpty) {
    // The hint shows whenever the field is empty and the hint text is non-empty, with or without
    // focus.
    struct Case {
        const char* hint;
        bool empty;
        bool focus;
        bool hintShown;
    } cases[] = {
        {"код", true, true, true},
        {"код", true, false, true},
        {"код", false, true, false},
        {"", true, true, false},
    };
    for (const auto& c : cases) {
        WidgetAppFieldModel field;
        field.setHintText(QString::fromUtf8(c.hint));
        field.setEmpty(c.empty);
        field.setHasFocus(c.focus);
        // Streaming the case values makes a failing row identify itself.
        EXPECT_EQ(field.hintShown(), c.hintShown) << c.hint << c.empty << c.focus;
    }
}

TEST_F(WidgetKitTest, TheIconProviderFillsTheDrawnPartsWithTheTint) {
    TintedIconProvider provider;
    QSize size;
    const QString id =
        TintedIconProvider::source(QStringLiteral("assets/icons/close.32.svg"), QColor(0xFF, 0, 0))
            .mid(QStringLiteral("image://tinted/").size());
    // A 32-size SVG requested at 64×64 must be rendered at the requested size. Its drawn centre
    // takes the tint and its corner stays transparent.
    const QImage image = provider.requestImage(id, &size, QSize(64, 64));
    ASSERT_EQ(size, QSize(64, 64));
    EXPECT_EQ(image.pixelColor(32, 32), QColor(0xFF, 0, 0));  // the cross's centre
    EXPECT_EQ(image.pixelColor(1, 1).alpha(), 0);
    // An id whose path climbs with ".." yields a null image.
    EXPECT_TRUE(provider.requestImage(QStringLiteral("ffff0000/../etc/passwd"), &size, {}).isNull());
}
