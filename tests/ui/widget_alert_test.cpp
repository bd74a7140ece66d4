/*
 * Checks WidgetAlert on the real root frame. It covers the route result that each way of closing
 * gives, and the retry alert's ten-second countdown and automatic press. It also covers the retry
 * alert's closing when a new app context arrives, buttons that act once without touching the route
 * beneath, the log line each construction writes, and the layout of title and error label in each
 * design preset. The fixture registers the views' services before the base SetUp builds the frame.
 * It shows alerts through the app's navigator and reads the alert's view model from the item named
 * widgetAlert. Each result is kept with capture, so a test can see at every step whether the
 * alert's route has ended.
 */
#include "views/widgets/widget_alert.h"

#include "app/app_translates.h"
#include "app/models/events.h"
#include "support/tools/tools_event_bus.h"
#include "ui/ui_fixture.h"
#include "views_services.h"

using namespace std::chrono_literals;

namespace {
class WidgetAlertTest : public RootFrameTest {
protected:
    // The views' services are registered before the base SetUp starts the frame.
    void SetUp() override {
        registerViewsServices();
        RootFrameTest::SetUp();
    }

    ToolsNavigator& navigator() { return *AppUi::navigatorKey(); }
    QObject* alertModel() const {
        QQuickItem* alert = find("widgetAlert");
        // Null when no alert is shown.
        return alert ? alert->property("viewModel").value<QObject*>() : nullptr;
    }
    void tap(const char* objectName) {
        QQuickItem* item = find(objectName);
        ASSERT_NE(item, nullptr) << objectName;
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item));
        settle(300);  // the press effect hands the tap on after its animation
    }
    void tapAt(QPoint point) {
        QTest::mouseClick(window(), Qt::LeftButton, {}, point);
        settle(300);
    }
    QString badge() const { return alertModel()->property("badgeText").toString(); }

    // The main button gives the text "true" as its result and counts each of its actions in
    // actions. The secondary button is given a label but no action.
    WidgetAlert confirmation() {
        WidgetAlert::Params params;
        params.onButtonTapResult = QStringLiteral("true");
        params.secondaryButtonText = QStringLiteral("Отмена");
        params.onButtonTap = [this] { ++actions; };
        return WidgetAlert(QStringLiteral("Отвязать кассу?"), std::move(params));
    }

    void setContext() {
        AppContext context;
        di.get<ServiceAppContext>()->setContext(context);
    }

    int actions = 0;
};
}  // namespace

// Cancellable: the background and the close icon dismiss, back and secondary give none, and main
// gives the set result and runs the action once. Not cancellable: the background and back leave
// the alert open.
TEST_F(WidgetAlertTest, EachWayOfClosingGivesItsOwnResult) {
    enum class Act { Background, Close, Back, Main, Secondary };
    struct Case {
        const char* name;
        bool isCancelable;
        Act act;
        std::optional<RouteResult> expected;  // none: the alert stays
        int actions;
    };
    const std::vector<Case> cases = {
        {"background", true, Act::Background, RouteResult::dismissed(), 0},
        {"close icon", true, Act::Close, RouteResult::dismissed(), 0},
        {"back", true, Act::Back, RouteResult::none(), 0},
        {"main", true, Act::Main, RouteResult::of(QStringLiteral("true")), 1},
        {"secondary", true, Act::Secondary, RouteResult::none(), 0},
        {"background, not cancellable", false, Act::Background, std::nullopt, 0},
        {"back, not cancellable", false, Act::Back, std::nullopt, 0},
    };
    const auto act = [this](Act what) {
        switch (what) {
            case Act::Background:
                // A tap near the window's top-left corner stands for a tap on the background.
                return tapAt(QPoint(5, 5));
            case Act::Close:
                return tap("WidgetGeneralDialog_Close");
            case Act::Back:
                return QTest::keyClick(window(), Qt::Key_Escape);
            case Act::Main:
                return tap("alertMainButton");
            case Act::Secondary:
                return tap("alertSecondaryButton");
        }
    };
    // Each case must end with only the home route on the navigator, so every case starts from the
    // same stack.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        actions = 0;
        // show takes the navigator and whether the alert can be cancelled; the close icon is
        // visible only when it can.
        auto result = capture(confirmation().show(&navigator(), c.isCancelable));
        settle();
        ASSERT_NE(find("widgetAlert"), nullptr);
        EXPECT_EQ(find("WidgetGeneralDialog_Close")->isVisible(), c.isCancelable);
        act(c.act);
        processEvents();
        if (c.expected) {
            ASSERT_TRUE(result->has_value());
            EXPECT_EQ(**result, *c.expected);
            // isConfirmed is true exactly when the result carries a value, which here is only the
            // main button's case.
            EXPECT_EQ(WidgetAlert::isConfirmed(**result), c.expected->hasValue());
        } else {
            EXPECT_FALSE(result->has_value());
            EXPECT_EQ(navigator().top()->name(), "alert");
            // An alert that stayed open is popped by hand, so the next case starts clean.
            navigator().pop();
        }
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(navigator().count(), 1);
        settle(100);
    }
}

// The badge starts at 0:10 and is read after each of nine one-second steps.
TEST_F(WidgetAlertTest, TheRetryCountsDownAndPressesItselfOnceAfterTenSeconds) {
    auto result = capture(
        WidgetAlert::errorRetry(QStringLiteral("HTTP 500"), [this] { ++actions; }).show(&navigator(), false));
    settle();
    EXPECT_EQ(badge(), "0:10");
    EXPECT_TRUE(find("alertBadge")->isVisible());
    QStringList seen;
    for (int second = 1; second < 10; ++second) {
        clock.advance(1s);
        seen << badge();
    }
    EXPECT_EQ(seen, QStringList({"0:09", "0:08", "0:07", "0:06", "0:05", "0:04", "0:03", "0:02", "0:01"}));
    // A design rebuild does not restart the count.
    di.get<ServiceZarvinDesign>()->setDesignConfigType(QStringLiteral("classic"));
    processEvents();
    EXPECT_EQ(badge(), "0:01");
    EXPECT_EQ(actions, 0);
    // At the tenth second the alert presses its main button itself. The action runs once and the
    // route ends with none.
    clock.advance(1s);
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, RouteResult::none());
    EXPECT_EQ(actions, 1);
    // Later ticks must not press again, and only the home route remains.
    clock.advance(5s);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(navigator().count(), 1);
}

TEST_F(WidgetAlertTest, AContextSetAtSecondFourClosesTheRetryWithoutItsAction) {
    auto result =
        capture(WidgetAlert::errorRetry(QString(), [this] { ++actions; }).show(&navigator(), false));
    settle();
    // After three seconds the badge reads 0:07; one more second brings it to 0:06.
    clock.advance(3s);
    // A failed image posts the same event without a new context: the alert stays.
    di.get<ServiceAppContext>()->addFailedImageUrl(QStringLiteral("http://x/a.png"));
    di.get<ToolsEventBus>()->post(EventAppContextChanged{});
    EXPECT_FALSE(result->has_value());
    clock.advance(1s);
    EXPECT_EQ(badge(), "0:06");
    // Setting a context closes the alert at once with none, and its action never runs, not even
    // twenty seconds later.
    setContext();
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, RouteResult::none());
    clock.advance(20s);
    EXPECT_EQ(actions, 0);
}

TEST_F(WidgetAlertTest, ButtonsActOnceAndNeverCloseTheRouteBeneath) {
    // A page beneath the alert that must survive every late or repeated tap.
    auto beneath = capture(navigator().push(fixturePage("TestPage.qml")));
    settle();
    // The alert sits above the test page, third on the stack after home.
    auto result =
        capture(WidgetAlert::errorRetry(QString(), [this] { ++actions; }).show(&navigator(), false));
    settle();
    // A QPointer turns null if the view model is destroyed, so the late press at the end is made
    // only while the model exists.
    QPointer<QObject> model = alertModel();
    clock.advance(9s);
    // A tap just before the automatic press, a quick second tap, and the other button.
    QMetaObject::invokeMethod(model, "pressMain");
    QMetaObject::invokeMethod(model, "pressMain");
    QMetaObject::invokeMethod(model, "pressSecondary");
    // The automatic press would have come now; a tick after closing does nothing.
    clock.advance(1s);
    clock.advance(5s);
    if (model) QMetaObject::invokeMethod(model, "pressMain");
    // Of all the presses only the first counts. The alert's route ends, the page beneath stays
    // unfinished, and the home route and the page remain.
    EXPECT_EQ(actions, 1);
    ASSERT_TRUE(result->has_value());
    EXPECT_FALSE(beneath->has_value());
    EXPECT_EQ(navigator().count(), 2);
}

TEST_F(WidgetAlertTest, EveryConstructedAlertWritesOneLineWithNullForWhatIsMissing) {
    // Lines logged before this test are counted first, so only the new ones are checked.
    const int before = loggedLines(QStringLiteral("WidgetAlert: ")).size();
    WidgetAlert::Params withMessage;
    withMessage.message = QStringLiteral("Нет связи");
    withMessage.debugMessage = QStringLiteral("timeout");
    const WidgetAlert first{QString()};
    const WidgetAlert second(QStringLiteral("Ошибка кассы"), withMessage);
    const WidgetAlert copy = second;  // a copy is the same alert
    const QStringList lines = loggedLines(QStringLiteral("WidgetAlert: "));
    // Two lines come from two constructions; the copy writes none.
    ASSERT_EQ(lines.size(), before + 2);
    // An empty title and an unset message are written as null; an unset debug message is written
    // as empty brackets.
    EXPECT_EQ(lines[before], "WidgetAlert: Создано окно ошибки. title[null] message[null] debugMessage[]");
    EXPECT_EQ(
        lines[before + 1],
        "WidgetAlert: Создано окно ошибки. title[Ошибка кассы] message[Нет связи] debugMessage[timeout]");
}

TEST_F(WidgetAlertTest, BasicPutsTheTitleAboveTheErrorLabelTheOthersBelow) {
    // The basic preset puts the error label below the title, under its own item name. Classic and
    // modern use the label above the title.
    for (const char* preset : {"basic", "classic", "modern"}) {
        SCOPED_TRACE(preset);
        di.get<ServiceZarvinDesign>()->setDesignConfigType(QString::fromLatin1(preset));
        WidgetAlert::Params params;
        params.isError = true;
        // The title has markup and lower-case letters, so the checks can see both that it is
        // upper-cased and that its tags stay as text.
        auto result = capture(WidgetAlert(QStringLiteral("<b>Касса</b> 7"), params).show(&navigator()));
        settle();
        QQuickItem* title = find("alertTitle");
        const bool basic = QLatin1String(preset) == QLatin1String("basic");
        QQuickItem* label = find(basic ? "alertErrorLabelBelow" : "alertErrorLabel");
        ASSERT_TRUE(label->isVisible());
        EXPECT_EQ(label->mapToScene({}).y() > title->mapToScene({}).y(), basic);
        EXPECT_EQ(label->property("text").toString(), AppTranslates::alertError.toString());
        // Outside text stays plain.
        EXPECT_EQ(title->property("textFormat").toInt(), 0);
        EXPECT_EQ(title->property("text").toString(), "<B>КАССА</B> 7");
        // An error alert with no automatic press shows no badge.
        EXPECT_FALSE(alertModel()->property("showsBadge").toBool());
        // Each preset's alert is popped before the next one is shown.
        navigator().pop();
        settle(100);
    }
}

TEST_F(WidgetAlertTest, AnAlertWithOnlyATitleHasOneAcceptButtonAndNoErrorLabel) {
    auto result = capture(WidgetAlert(QStringLiteral("Готово")).show(&navigator()));
    settle();
    // With no error flag and no message, both error labels and the message are hidden.
    EXPECT_FALSE(find("alertErrorLabel")->isVisible());
    EXPECT_FALSE(find("alertErrorLabelBelow")->isVisible());
    EXPECT_FALSE(find("alertMessage")->isVisible());
    // The secondary button is not created at all, so find returns null rather than a hidden item.
    EXPECT_EQ(find("alertSecondaryButton"), nullptr);
    EXPECT_EQ(find("alertMainButton")->property("text").toString(), AppTranslates::alertAccept.toString());
}
