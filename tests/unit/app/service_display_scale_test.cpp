/*
 * Unit tests for ServiceDisplayScale, which picks a reference size from the screen shape and
 * derives width, height and font factors from it. Each test builds its own instance after SetUp
 * resets the DI container and routes the logger into an in-memory Capture, so log lines can be
 * asserted. The tests cover the factor table, the values before init, a null context, a NaN width,
 * the lines init logs and the listener list that init notifies.
 */
#include "app/services/service_display_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/libs/logger/logger_setup.h"

namespace {

// Log output that keeps only each entry's message text, so tests can match log lines by their
// endings.
struct Capture : LogOutput {
    QStringList messages;
    void output(const OutputEntry& entry) override { messages << entry.entry.message; }
};

class ServiceDisplayScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The container is reset first so each test registers a fresh logger whose output list
        // holds this capture.
        di.reset();
        capture = std::make_shared<Capture>();
        registerLogger(false, 5000, 500, 0.2, {capture});
    }
    void TearDown() override { di.reset(); }

    std::shared_ptr<Capture> capture;
};

}  // namespace

TEST_F(ServiceDisplayScaleTest, WindowTable) {
    // Each row gives the display size and pixel ratio, then the expected reference and factors.
    // Each factor is display over reference on its axis, and the font factor is the smaller of the
    // two: for 1280x1024 against 1024x768, 1280/1024 = 1.25 wide, 1024/768 = 1.3333 high, fonts
    // 1.25. The 1167 and 1166 rows at height 1000 bracket where the reference switches from
    // 1024x768 to 768x768. A 0x0 display still picks the wide reference, with all factors 0.
    struct Case {
        double width, height, ratio;
        QSizeF reference;
        double widthFactor, heightFactor, fontFactor;
        bool wide;
    } cases[] = {
        {1024, 768, 1, {1024, 768}, 1, 1, 1, true},
        {1024, 768, 1.5, {1024, 768}, 1, 1, 1, true},
        {1280, 1024, 1, {1024, 768}, 1.25, 1.3333, 1.25, true},
        {1920, 1080, 1, {1024, 768}, 1.875, 1.40625, 1.40625, true},
        {1080, 1080, 1, {768, 768}, 1.40625, 1.40625, 1.40625, false},
        {768, 1024, 1, {768, 768}, 1, 1.3333, 1, false},
        {1167, 1000, 1, {1024, 768}, 1.1396, 1.3021, 1.1396, true},
        {1166, 1000, 1, {768, 768}, 1.5182, 1.3021, 1.3021, false},
        {1080, 1080, 2, {768, 768}, 1.40625, 1.40625, 1.40625, false},
        {0, 0, 1, {1024, 768}, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " @" << c.ratio);
        ServiceDisplayScale scale;
        scale.init(QSizeF(c.width, c.height), c.ratio);
        // defaultSize is the chosen reference times the pixel ratio, so 1024x768 at 1.5 is
        // 1536x1152; the ratio never changes the factors.
        EXPECT_EQ(scale.defaultSize(), c.reference * c.ratio);
        EXPECT_NEAR(scale.widthFactor(), c.widthFactor, 1e-4);
        EXPECT_NEAR(scale.heightFactor(), c.heightFactor, 1e-4);
        EXPECT_NEAR(scale.fontFactor(), c.fontFactor, 1e-4);
        EXPECT_EQ(scale.isWideScreen(), c.wide);
        // scaleW, scaleH and scaleF multiply by the matching factor, so 10 becomes 10 times each
        // expected factor.
        EXPECT_NEAR(scale.scaleW(10), 10 * c.widthFactor, 1e-3);
        EXPECT_NEAR(scale.scaleH(10), 10 * c.heightFactor, 1e-3);
        EXPECT_NEAR(scale.scaleF(10), 10 * c.fontFactor, 1e-3);
    }
}

TEST_F(ServiceDisplayScaleTest, StartValuesAndUnmountedContext) {
    // Before init the instance answers with the wide reference and factor 1, so scaleF returns its
    // input unchanged.
    ServiceDisplayScale scale;
    EXPECT_TRUE(scale.isWideScreen());
    EXPECT_EQ(scale.defaultSize(), QSizeF(1024, 768));
    EXPECT_EQ(scale.referenceSizes(), (QList<QSizeF>{{1024, 768}, {768, 768}}));
    EXPECT_EQ(scale.scaleF(12), 12);

    int calls = 0;
    scale.addListener([&] { ++calls; });
    // The listener runs once for this init; the log is cleared afterwards so the next check counts
    // only the error line.
    scale.init(QSizeF(1080, 1080));
    ASSERT_EQ(calls, 1);
    capture->messages.clear();

    // A null context is logged as an error and leaves the factors from the 1080x1080 init in place
    // without notifying listeners.
    scale.init(std::nullopt);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(scale.isWideScreen());
    EXPECT_DOUBLE_EQ(scale.widthFactor(), 1.40625);
    ASSERT_EQ(capture->messages.size(), 1);
    EXPECT_TRUE(capture->messages[0].endsWith("] Error init context is Null or not mounted"))
        << capture->messages[0].toStdString();
}

TEST_F(ServiceDisplayScaleTest, NotANumberPicksTheWideReference) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ServiceDisplayScale scale;
    // A NaN width still yields the wide reference; the width factor stays NaN while the height
    // factor is 768/768 = 1.
    scale.init(QSizeF(nan, 768));
    EXPECT_TRUE(scale.isWideScreen());
    EXPECT_TRUE(std::isnan(scale.widthFactor()));
    EXPECT_DOUBLE_EQ(scale.heightFactor(), 1);
    EXPECT_DOUBLE_EQ(scale.fontFactor(), 1);  // the height factor when the other is not a number
}

TEST_F(ServiceDisplayScaleTest, LogLines) {
    // One init logs three lines in order: the display size as height then width, the chosen
    // default size, and the three factors at full precision.
    ServiceDisplayScale scale;
    scale.init(QSizeF(1280, 1024));
    ASSERT_EQ(capture->messages.size(), 3);
    EXPECT_TRUE(capture->messages[0].endsWith("] Display size h[1024] w[1280]"))
        << capture->messages[0].toStdString();
    EXPECT_TRUE(capture->messages[1].endsWith("] Default size QSizeF(1024, 768)"))
        << capture->messages[1].toStdString();
    EXPECT_TRUE(capture->messages[2].endsWith("] ScaleFactor in app w[1.25] h[1.3333333333333333] fs[1.25]"))
        << capture->messages[2].toStdString();
}

TEST_F(ServiceDisplayScaleTest, Listeners) {
    ServiceDisplayScale scale;
    QStringList calls;
    // Listeners run in the order they were added, and addListener returns the handle that
    // removeListener takes.
    const auto first = scale.addListener([&] { calls << "first"; });
    scale.addListener([&] { calls << "second"; });
    scale.init(QSizeF(1024, 768));
    EXPECT_EQ(calls, (QStringList{"first", "second"}));

    scale.addListener([&] { calls << "late"; });  // first called at the next init
    EXPECT_EQ(calls.size(), 2);
    scale.removeListener(first);
    scale.removeListener(first);  // a second removal does nothing
    calls.clear();
    scale.init(QSizeF(1024, 768));
    EXPECT_EQ(calls, (QStringList{"second", "late"}));
    EXPECT_EQ(scale.listenerCount(), 2u);
}

TEST_F(ServiceDisplayScaleTest, AListenerRemovedDuringTheCallsIsNotCalledAfterwards) {
    // A listener whose owner goes while the listeners are being called: nothing may reach it after.
    ServiceDisplayScale scale;
    QStringList calls;
    ServiceDisplayScale::ListenerHandle second = 0;
    // This listener removes the next one while init is still iterating the list, so the later one
    // must be skipped.
    scale.addListener([&] {
        calls << "first";
        scale.removeListener(second);
    });
    second = scale.addListener([&] { calls << "second"; });
    scale.init(QSizeF(1024, 768));
    EXPECT_EQ(calls, QStringList{"first"});
    EXPECT_EQ(scale.listenerCount(), 1u);
}
