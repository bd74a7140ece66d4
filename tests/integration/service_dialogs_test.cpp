/*
 * Drives the connect, status and PIN dialog models over the fake back end and the fixture's
 * navigator. The tests check the route stack, loading flags, alerts, logged lines and the requests
 * the back end saw. The static connectInProgress flag marks a running connect attempt, so a second
 * dialog's tap is refused until the first ends. Confirmations are answered by popping the alert
 * route with or without the "true" result, standing for the user's tap or the user's cancel.
 */
#include <QJSEngine>

#include "service_dialogs_fixture.h"
#include "views/widgets/designed/widget_app_button_model.h"

using Route = FakeBackEnd::Route;

// Walks one dialog through an ignored empty code, a 404 field error, a 500 default alert, a
// confirmation refused to a second dialog, and a cancel.
TEST_F(ServiceDialogs, ConnectCodeErrorsCancelAndASecondAttempt) {
    auto model = openConnect(false);
    EXPECT_EQ(routes(), (QStringList{"ScreenHome", "connect"}));
    EXPECT_FALSE(model->buttonEnabled());
    model->onButtonTap();  // empty code: nothing
    EXPECT_FALSE(model->isLoading());
    EXPECT_EQ(count(Route::payload), 0);

    // The slash and the space are percent-encoded in the payload path, giving 9%2F9%209.
    model->setCode(QStringLiteral("9/9 9"));
    EXPECT_TRUE(model->buttonEnabled());
    model->onButtonTap();
    EXPECT_TRUE(model->isLoading());
    EXPECT_FALSE(model->buttonEnabled());
    ASSERT_TRUE(spinUntil([&] { return !model->isLoading(); }));
    EXPECT_TRUE(model->isCodeError());
    EXPECT_EQ(model->errorText(), AppTranslates::dialogConnectErrorCode.toString());
    EXPECT_TRUE(presenter->alerts.empty());  // the 404 is the field's alone
    EXPECT_EQ(backEnd.requestsOf(Route::payload).last().path, "/api/v1/payload/9%2F9%209");
    EXPECT_FALSE(DialogConnectModel::connectInProgress);
    // Editing the code clears the code error.
    model->setCode(QStringLiteral("9"));
    EXPECT_FALSE(model->isCodeError());

    // Only the next payload request fails, with a 500, and it shows the request's default alert
    // while the dialog stays open.
    backEnd.failNext(Route::payload, 1, 500, Json{{"detail", "Ошибка"}});
    model->setCode(QStringLiteral("1234"));
    model->onButtonTap();
    ASSERT_TRUE(spinUntil([&] { return !model->isLoading(); }));
    EXPECT_FALSE(model->isCodeError());
    EXPECT_EQ(presenter->alerts.size(), 1u);  // the request's default alert
    EXPECT_EQ(routes(), (QStringList{"ScreenHome", "connect"}));

    // Nothing fails this time, so the confirmation alert is pushed, and connectInProgress stays
    // true while it waits.
    model->onButtonTap();
    ASSERT_TRUE(waitForTop(WidgetAlert::routeName));
    EXPECT_TRUE(DialogConnectModel::connectInProgress);
    // A second dialog's attempt is refused while the first runs.
    DialogConnectModel second;
    // Binds to the connect route, which is index 1 on the stack.
    second.setRoute(navigator().at(1));
    second.setCode(QStringLiteral("1234"));
    second.onButtonTap();
    EXPECT_FALSE(second.isLoading());
    // settle() lets pending work run; an unchanged count proves the second dialog sent nothing.
    const int payloadCalls = count(Route::payload);
    settle();
    EXPECT_EQ(count(Route::payload), payloadCalls);

    // Popping without a result cancels: loading ends, the typed code stays, and nothing is paired.
    navigator().pop();  // the confirmation cancelled
    ASSERT_TRUE(spinUntil([&] { return !model->isLoading(); }));
    EXPECT_EQ(routes(), (QStringList{"ScreenHome", "connect"}));
    EXPECT_EQ(model->code(), "1234");
    EXPECT_TRUE(model->buttonEnabled());
    EXPECT_FALSE(payloads()->rootPayload());
    EXPECT_FALSE(DialogConnectModel::connectInProgress);
    // Not cancellable: the back action leaves it open.
    navigator().back(navigator().top());
    EXPECT_EQ(routes(), (QStringList{"ScreenHome", "connect"}));
}

TEST_F(ServiceDialogs, ConfirmedPairingConnectsAndOpensTheStatus) {
    backEnd.createdTaskStatus = 1;
    auto model = openConnect(true);
    model->setCode(QStringLiteral("1234"));
    model->onButtonTap();
    ASSERT_TRUE(waitForTop(WidgetAlert::routeName));
    EXPECT_EQ(alertOnTop().params().message.value_or(QString()), "Подключить дисплей к ресторану «Ромашка»?");
    EXPECT_EQ(alertOnTop().params().onButtonTapResult, QStringLiteral("true"));
    // The result "true" matches the alert's onButtonTapResult, so the pop acts as the confirming
    // tap.
    navigator().pop(RouteResult::of(QStringLiteral("true")));
    ASSERT_TRUE(waitForTop(DialogStatus::routeName));
    EXPECT_EQ(routes(), (QStringList{"ScreenHome", "status"}));
    ASSERT_TRUE(payloads()->rootPayload());
    EXPECT_EQ(broker->started.size(), 1u);
    EXPECT_FALSE(DialogConnectModel::connectInProgress);
    ASSERT_TRUE(waitFor(Route::createTask, 1));
    EXPECT_EQ(DialogStatus::message(), "Терминал: t-1\nРесторан: Ромашка");
}

// The connect fails once after confirmation. An error alert offers a retry, the pairing is kept
// but not listening, and confirming that alert connects again successfully.
TEST_F(ServiceDialogs, AFailedConnectAfterConfirmationOffersARetry) {
    backEnd.createdTaskStatus = 1;
    backEnd.failNext(Route::connect, 1, 500, Json{{"detail", "Сбой"}});
    auto model = openConnect(false);
    model->setCode(QStringLiteral("1234"));
    model->onButtonTap();
    ASSERT_TRUE(waitForTop(WidgetAlert::routeName));
    navigator().pop(RouteResult::of(QStringLiteral("true")));
    // Waits until the single connect call has failed and the stack is back to two routes.
    ASSERT_TRUE(spinUntil([&] { return count(Route::connect) == 1 && routes().size() == 2; }));
    ASSERT_TRUE(waitForTop(WidgetAlert::routeName));
    EXPECT_EQ(alertOnTop().params().message.value_or(QString()),
              AppTranslates::alertErrorConnectionMessage.toString());
    EXPECT_TRUE(payloads()->rootPayload());  // paired, not listening
    EXPECT_FALSE(DialogConnectModel::connectInProgress);
    EXPECT_FALSE(loggedLines().filter("Failed manual connect").isEmpty());

    navigator().pop(RouteResult::of(QStringLiteral("true")));  // retry
    ASSERT_TRUE(waitForTop(DialogStatus::routeName));
    EXPECT_EQ(count(Route::connect), 2);
    EXPECT_EQ(broker->started.size(), 1u);
    ASSERT_TRUE(waitFor(Route::createTask, 1));
}

// Cancelling the unbind changes nothing. Confirming it clears the payload and connect data and
// leaves the connect dialog, which ignores the back action; the status message then has empty
// fields.
TEST_F(ServiceDialogs, UnbindingLeavesOnlyTheConnectDialog) {
    pair();
    spawn(DialogStatus::unbind());
    ASSERT_TRUE(waitForTop(WidgetAlert::routeName));
    EXPECT_EQ(alertOnTop().params().message.value_or(QString()), "Отключить дисплей от ресторана «Ромашка»?");
    navigator().pop();  // cancelled: nothing changes
    settle();
    EXPECT_EQ(routes(), QStringList{"ScreenHome"});
    EXPECT_TRUE(payloads()->rootPayload());

    spawn(DialogStatus::show());
    spawn(DialogStatus::unbind());
    ASSERT_TRUE(waitForTop(WidgetAlert::routeName));
    navigator().pop(RouteResult::of(QStringLiteral("true")));
    ASSERT_TRUE(waitForTop(DialogConnectModel::routeName));
    EXPECT_EQ(routes(), (QStringList{"ScreenHome", "connect"}));
    EXPECT_FALSE(payloads()->rootPayload());
    EXPECT_FALSE(terminals()->connectData);
    navigator().back(navigator().top());
    EXPECT_EQ(routes(), (QStringList{"ScreenHome", "connect"}));

    EXPECT_EQ(DialogStatus::message(), "Терминал: \nРесторан:");
}

TEST_F(ServiceDialogs, PinDigitsOnlyAndTheCheck) {
    // The fallback PIN setting of the fixture is "0000".
    struct Case {
        const char* typed;
        const char* code;
        bool accepted;
    };
    // Non-digits and separators are dropped and the code is capped at four digits ("00000" becomes
    // "0000"); only a match of the fallback "0000" is accepted.
    const Case cases[] = {{"12a3", "123", false},
                          {"000", "000", false},
                          {"00000", "0000", true},
                          {"0 0-0.0", "0000", true},
                          {"", "", false}};
    // Each case opens a fresh dialog. A rejected code shows an error that the next edit clears,
    // and closing without a value resolves to false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto result = launch(DialogSettingsPinModel::show());
        DialogSettingsPinModel pin;
        pin.setRoute(navigator().top());
        pin.setCode(QString::fromUtf8(c.typed));
        EXPECT_EQ(pin.code(), QString::fromUtf8(c.code));
        // One bullet cell per typed digit.
        EXPECT_EQ(pin.cells().filter("•").size(), pin.code().size());
        EXPECT_EQ(pin.check(), c.accepted);
        if (c.accepted) {
            ASSERT_TRUE(spinUntil([&] { return result->done; }));
            EXPECT_TRUE(*result->value);
        } else {
            EXPECT_EQ(pin.errorText(), AppTranslates::settingsPinErrorCode.toString());
            pin.setCode(QStringLiteral("1"));
            EXPECT_TRUE(pin.errorText().isEmpty());
            navigator().pop();  // closed without a value
            ASSERT_TRUE(spinUntil([&] { return result->done; }));
            EXPECT_FALSE(*result->value);
        }
    }
    // With two digits typed, bars 0 and 1 are filled, bar 2 is the next to fill, and bar 3 is
    // empty.
    DialogSettingsPinModel bars;
    bars.setCode(QStringLiteral("12"));
    EXPECT_EQ(bars.barAt(1), DialogSettingsPinModel::Bar::filled);
    EXPECT_EQ(bars.barAt(2), DialogSettingsPinModel::Bar::current);
    EXPECT_EQ(bars.barAt(3), DialogSettingsPinModel::Bar::empty);
}

// The connect button's action is the whole attempt, so the kit button stays busy until it ends.
TEST_F(ServiceDialogs, TheConnectButtonIsBusyForTheWholeAttempt) {
    // The JS tap action returns the promise of onButtonTap, so the button stays busy until the
    // attempt ends. CppOwnership keeps the engine from deleting the C++ objects.
    auto model = openConnect(false);
    QJSEngine engine;
    WidgetAppButtonModel button;
    for (QObject* object : {static_cast<QObject*>(model.get()), static_cast<QObject*>(&button)})
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    engine.newQObject(&button);
    button.setTapAction(engine
                            .evaluate(QStringLiteral(
                                "(function (dialog) { return function () { return dialog.onButtonTap() } })"))
                            .call({engine.newQObject(model.get())}));
    model->setCode(QStringLiteral("9/9 9"));  // answered 404
    button.handleTap();
    EXPECT_TRUE(model->isLoading());
    EXPECT_TRUE(button.isBusy());
    ASSERT_TRUE(spinUntil([&] { return !model->isLoading(); }));
    ASSERT_TRUE(spinUntil([&] { return !button.isBusy(); }));
    EXPECT_TRUE(model->isCodeError());
}
