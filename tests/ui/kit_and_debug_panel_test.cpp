#include <QJSEngine>
#include <memory>

#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "await.h"
#include "configs/config_product.h"
#include "peers/fake_http_peer.h"
#include "ui/ui_fixture.h"
#include "views_services.h"

using namespace std::chrono_literals;

namespace {
// The kit's text field and button, and the debug panel's buttons, tapped in the real frame.
class KitAndDebugPanel : public RootFrameTest {
protected:
    void SetUp() override {
        registerViewsServices();
        RootFrameTest::SetUp();
        window()->showNormal();
        resizeTo(1024, 768);
        setUnhandledTaskErrorHandler([this](std::exception_ptr error) { reported << errorText(error); });
    }
    void TearDown() override {
        setUnhandledTaskErrorHandler({});
        RootFrameTest::TearDown();
    }

    void push(const RoutePage& page) {
        spawn([](RoutePage p) -> Task<void> { co_await AppUi::navigatorKey()->push(p); }(page));
        settle();
    }
    void tap(QQuickItem* item) { QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item)); }
    QJSEngine& engine() const { return *qjsEngine(window()->contentItem()); }
    // Gives `button` an action whose Promise stays pending; the returned box counts the runs ("runs")
    // and holds the last run's "resolve" and "reject".
    QJSValue givePendingAction(QQuickItem* button) {
        QJSValue box = engine().newObject();
        const QJSValue make = engine().evaluate(QStringLiteral(
            "(function (box) { return function () { box.runs = (box.runs || 0) + 1; "
            "return new Promise((resolve, reject) => { box.resolve = resolve; box.reject = reject }) } })"));
        button->setProperty("tapAction", QVariant::fromValue(make.call({box})));
        return box;
    }
    bool openPanel() {
        if (!ServiceZarvinDebug::openDebugPanel()) return false;
        const bool shown = QTest::qWaitFor(
            [] { return AppUi::navigatorKey()->top()->name() == QLatin1String("ScreenDebug"); },
            kEventWaitMs);
        settle();
        return shown;
    }

    QStringList reported;  // failures that reached the unhandled-error handler
};
}  // namespace

// The caret (2 wide) shows while the field has the focus, the hint and the error line included.
TEST_F(KitAndDebugPanel, TheFieldShowsItsCaretInEveryState) {
    push(fixturePage("KitTapsPage.qml"));
    QQuickItem* field = find("kitField");
    QQuickItem* input = find("fieldInput");
    ASSERT_TRUE(field && input);
    tap(input);
    settle(100);
    ASSERT_TRUE(input->hasActiveFocus());

    const auto expectCaret = [&](const char* state, bool hintShown) {
        SCOPED_TRACE(state);
        settle(100);
        EXPECT_EQ(find("fieldHint")->isVisible(), hintShown);
        // The input's one child besides the hint.
        QQuickItem* caret = nullptr;
        for (QQuickItem* child : input->childItems()) {
            if (child->objectName() != QLatin1String("fieldHint")) caret = child;
        }
        ASSERT_NE(caret, nullptr);
        EXPECT_TRUE(caret->isVisible());
        EXPECT_EQ(caret->width(), 2);
        EXPECT_GT(caret->height(), 0);
    };
    expectCaret("empty, hint shown", true);
    typeText("12");
    expectCaret("two digits", false);
    field->setProperty("showError", true);
    field->setProperty("isError", true);
    expectCaret("in error", false);
    QTest::keyClick(window(), Qt::Key_Backspace);
    QTest::keyClick(window(), Qt::Key_Backspace);
    expectCaret("emptied in error, hint shown", true);
}

// An action's Promise keeps the button busy; a rejection, like a throw, passes on to the unhandled-
// error handler and frees the button.
TEST_F(KitAndDebugPanel, AButtonPassesOnTheFailureOfItsAction) {
    push(fixturePage("KitTapsPage.qml"));
    QQuickItem* button = find("kitButton");
    ASSERT_NE(button, nullptr);
    QJSValue box = givePendingAction(button);
    const auto busy = [&] { return button->property("isBusy").toBool(); };

    tap(button);
    ASSERT_TRUE(QTest::qWaitFor(busy, kEventWaitMs));
    tap(button);  // dropped while the first run is pending
    settle(300);
    EXPECT_EQ(box.property("runs").toInt(), 1);
    box.property("resolve").call({1});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !busy(); }, kEventWaitMs));
    EXPECT_EQ(reported, QStringList());

    tap(button);
    ASSERT_TRUE(QTest::qWaitFor(busy, kEventWaitMs));
    EXPECT_EQ(box.property("runs").toInt(), 2);
    box.property("reject").call({engine().newErrorObject(QJSValue::GenericError, QStringLiteral("refused"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !busy(); }, kEventWaitMs));
    EXPECT_EQ(reported, QStringList{"Error: refused"});

    reported.clear();
    button->setProperty("tapAction", QVariant::fromValue(engine().evaluate(
                                         QStringLiteral("(function () { throw new Error('at once') })"))));
    tap(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, kEventWaitMs));
    EXPECT_EQ(reported, QStringList{"Error: at once"});
    EXPECT_FALSE(busy());
}

// A run that ends after its button went (the dialog closed meanwhile) still passes its failure on.
TEST_F(KitAndDebugPanel, AFailureAfterTheButtonWentStillPassesOn) {
    auto* navigator = AppUi::navigatorKey();
    push(fixturePage("KitTapsPage.qml"));
    QQuickItem* button = find("kitButton");
    ASSERT_NE(button, nullptr);
    QJSValue box = givePendingAction(button);
    tap(button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->property("isBusy").toBool(); }, kEventWaitMs));
    navigator->pop();
    settle(300);
    ASSERT_EQ(find("kitButton"), nullptr);
    engine().collectGarbage();
    processEvents();
    box.property("reject").call({engine().newErrorObject(QJSValue::GenericError, QStringLiteral("late"))});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, kEventWaitMs));
    EXPECT_EQ(reported, QStringList{"Error: late"});
}

// One tap on the back arrow, by finger or by mouse, on the arrow or beside it in its circle, pops the
// panel and nothing below it.
TEST_F(KitAndDebugPanel, TheBackArrowClosesOnlyThePanel) {
    auto* navigator = AppUi::navigatorKey();
    push(fixturePage("TestPage.qml"));
    const int below = navigator->count();
    ASSERT_EQ(below, 2);
    // The caller owns the device; it unregisters itself when deleted.
    const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
    struct Case {
        const char* name;
        bool touch;
        QPointF at;  // in the circle, from its top left, as parts of its size
    };
    for (const Case& c :
         {Case{"finger on the arrow", true, {0.5, 0.5}}, Case{"mouse on the arrow", false, {0.5, 0.5}},
          Case{"finger beside the arrow", true, {0.5, 0.1}}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openPanel());
        ASSERT_EQ(navigator->count(), below + 1);
        QQuickItem* back = find("screenDebugBack");
        ASSERT_NE(back, nullptr);
        const QPoint at =
            back->mapToScene(QPointF(back->width() * c.at.x(), back->height() * c.at.y())).toPoint();
        if (c.touch) {
            QTest::touchEvent(window(), finger.get()).press(0, at, window());
            QTest::touchEvent(window(), finger.get()).release(0, at, window());
        } else {
            QTest::mouseClick(window(), Qt::LeftButton, {}, at);
        }
        settle();
        EXPECT_EQ(navigator->count(), below);
        EXPECT_EQ(find("screenDebug"), nullptr);
        while (navigator->count() > below) navigator->pop();
        settle(300);
    }
}

// "Загрузить конфиг" stays busy while the configuration loads.
TEST_F(KitAndDebugPanel, TheConfigurationLoadKeepsItsButtonBusyUntilItEnds) {
    if (!di.isRegistered<Config>())
        di.registerSingleton<Config>(std::make_shared<ConfigProduct>(DeploymentSettings{}));
    FakeHttpPeer peer;
    ASSERT_TRUE(peer.startTls());
    const QString path = QStringLiteral("/api/v01/config-app/panel/");
    peer.answer(
        "GET", path,
        ScriptedAnswer::json(200, Json::parse(R"({"general_config": {"title": "Из сети"}})")).after(1500ms));
    ServiceZarvinBuildConfig::resetForTesting();
    di.get<ServiceZarvinBuildConfig>()->setBuildConfig(ServiceZarvinBuildConfig::debugConfig());
    ASSERT_TRUE(openPanel());
    QObject* panel = find("screenDebug")->property("viewModel").value<QObject*>();
    panel->setProperty("url", peer.baseUrl() + path);
    settle(100);
    QQuickItem* load = find("buttonLoadConfig");
    ASSERT_NE(load, nullptr);
    tap(load);
    ASSERT_TRUE(QTest::qWaitFor([&] { return load->property("isBusy").toBool(); }, kEventWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !load->property("isBusy").toBool(); }, kEventWaitMs));
    EXPECT_EQ(peer.requestsTo("GET", path).size(), 1);
    EXPECT_EQ(di.get<ServiceZarvinBuildConfig>()->getBuildConfig().generalConfig.title, "Из сети");
    ServiceZarvinBuildConfig::resetForTesting();
}
