/*
 * Computes a kit button's colours, label, radius and overlay from the design variant, and runs its
 * tap action under a busy flag. Each run takes a new token, and settle clears the flag only for
 * the current token, so an older run settling late changes nothing. A C++ action runs as a spawned
 * task, while a script action that returns a thenable settles through a WidgetAppButtonRun.
 * actionPromise works the other way round, turning a C++ task into a script Promise. On every path
 * a failure reaches reportUnhandledTaskError.
 */
#include "views/widgets/designed/widget_app_button_model.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

#include "app/libs/extensions/upper_case_extension.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "support/utils/utils_timer.h"

using namespace std::chrono_literals;

namespace {
// A failed script action ends like a failed C++ one: at the unhandled-error handler.
void passOn(const QJSValue& reason) {
    // The script value is turned into its string and carried as a std::runtime_error.
    reportUnhandledTaskError(std::make_exception_ptr(std::runtime_error(reason.toString().toStdString())));
}
}  // namespace

double appButtonRadius() {
    const auto& config = di.get<ServiceZarvinDesign>()->designConfig();
    // A configured radius wins even when it is 0.
    if (config.buttonBorderRadius) return *config.buttonBorderRadius;
    return configSwitch([](const DesignConfigBasic&) { return 4.0; },
                        [](const DesignConfigClassic&) { return 0.0; },
                        [](const DesignConfigModern&) { return 0.0; });
}

WidgetAppButtonModel::WidgetAppButtonModel(QObject* parent) : DesignedViewModel(parent) {
    // Reads once at construction so every property has a value before any design event.
    read();
}

WidgetAppButtonModel::~WidgetAppButtonModel() {
    if (pressTimer_) pressTimer_->cancel();
}

void WidgetAppButtonModel::setTapAction(const QJSValue& action) {
    tapAction_ = action;
    emit tapActionChanged();
}

bool WidgetAppButtonModel::isPressTimerActive() const {
    return pressTimer_ && pressTimer_->isActive();
}

void WidgetAppButtonModel::read() {
    // Copied so the variant lambdas can capture it by value.
    const bool enabled = isEnabled_;
    label_ = UpperCaseExtension::toUpperCaseIfDefault(text_);
    radius_ = appButtonRadius();
    labelStyle_ =
        TextStyleValue::of(textSwitch([](const DesignConfigBasic& v) { return v.styleMedium20(); },
                                      [](const DesignConfigClassic& v) { return v.styleSmall14(); },
                                      [](const DesignConfigModern& v) { return v.styleMedium20(); }));
    background_ = configSwitch(
        [enabled](const DesignConfigBasic& v) {
            return enabled ? v.colorGeneralFF1E1E() : v.colorBasicF8F8F8();
        },
        [enabled](const DesignConfigClassic& v) {
            return enabled ? v.colorGeneralD1B155() : v.colorSecondary625225();
        },
        [enabled](const DesignConfigModern& v) {
            return enabled ? v.colorSecondaryFFDC60() : v.colorDark583030();
        });
    borderWidth_ = dividerSize();
    const auto& configured = di.get<ServiceZarvinDesign>()->designConfig().buttonPrimaryTextColor;
    const bool dark = isDark();
    // A configured primary text colour overrides both the variant and the enabled state.
    labelColor_ = configured ? *configured
                             : configSwitch(
                                   [enabled](const DesignConfigBasic& v) {
                                       return enabled ? v.colorBasicF8F8F8() : v.colorBasicD8D8D8();
                                   },
                                   [](const DesignConfigClassic& v) { return v.colorBasic080808(); },
                                   [dark](const DesignConfigModern& v) {
                                       return dark ? v.colorBasicF0F0F0() : v.colorBasic202020();
                                   });
    // Reset to invalid on each read, so showsOverlay is true only for a disabled button in the
    // modern variant.
    overlayColor_ = QColor();
    if (!enabled) {
        if (const auto shade = onlyModern([](const DesignConfigModern& v) { return v.colorPlain000000(); })) {
            overlayColor_ = *shade;
            // 26 of 255, about 10% black.
            overlayColor_.setAlpha(26);
        }
    }
}

void WidgetAppButtonModel::setBusy(bool busy) {
    if (isBusy_ == busy) return;
    isBusy_ = busy;
    emit isBusyChanged();
}

void WidgetAppButtonModel::handleTap() {
    // The outlined button has no disabled state.
    if ((!secondary_ && !isEnabled_) || isBusy_) return;
    setBusy(true);
    runAction();
}

void WidgetAppButtonModel::runAction() {
    // For example, run 1 takes token 1 and settles, then run 2 takes token 2. A second callback
    // from run 1 now passes token 1, which no longer matches, and is ignored.
    const int token = ++busyToken_;
    if (action_) {
        // The QPointer lets the coroutine skip settle when the button is gone. The failure is held
        // until after settling, then rethrown so it still leaves the task.
        spawn([](QPointer<WidgetAppButtonModel> self, std::function<Task<void>()> action,
                 int token) -> Task<void> {
            std::exception_ptr failure;
            try {
                co_await action();
            } catch (...) {
                failure = std::current_exception();
            }
            if (self) self->settle(token);
            if (failure) std::rethrow_exception(failure);
        }(this, action_, token));
        return;
    }
    // A non-callable tapAction gives undefined, which has no then, so the run settles at once.
    QJSValue result = tapAction_.isCallable() ? tapAction_.call() : QJSValue();
    QJSEngine* engine = qjsEngine(this);
    const QJSValue then = result.isObject() ? result.property(QStringLiteral("then")) : QJSValue();
    // Without an engine, after a thrown error or with no callable then, busy ends now. An error is
    // passed on only after settling.
    if (!engine || result.isError() || !then.isCallable()) {
        settle(token);
        if (result.isError()) passOn(result);
        return;
    }
    // The thenable calls back this run: a late call of an older run changes nothing. The callbacks
    // hold the run's script object, so it lives until they have been called.
    const QJSValue bind = engine->evaluate(QStringLiteral(
        "(function (run) { return [function () { run.resolved() }, function (e) { run.rejected(e) }] })"));
    // The first callback calls resolved and the second rejected on a run object that carries this
    // run's token.
    const QJSValue callbacks = bind.call({engine->newQObject(new WidgetAppButtonRun(this, token))});
    // then is called with the returned object as its this.
    then.callWithInstance(result, {callbacks.property(0), callbacks.property(1)});
}

void WidgetAppButtonModel::settle(int token) {
    // A stale token leaves the busy flag as it is.
    if (token == busyToken_) setBusy(false);
}

void WidgetAppButtonRun::resolved() {
    if (button_) button_->settle(token_);
}

void WidgetAppButtonRun::rejected(const QJSValue& reason) {
    // Settles first, which does nothing if the button is gone, then passes the reason on in any
    // case.
    resolved();
    passOn(reason);
}

QJSValue actionPromise(const QObject* owner, Task<void> task) {
    QJSEngine* engine = qjsEngine(owner);
    // Without an engine there is no Promise: the task is spawned and undefined is returned.
    if (!engine) {
        spawn(std::move(task));
        return {};
    }
    // A deferred object that holds the Promise together with its resolve and reject functions, so
    // the coroutine can settle it later.
    QJSValue deferred = engine->evaluate(QStringLiteral(
        "(function () { const d = {}; d.promise = new Promise((resolve, reject) => { d.resolve = resolve; "
        "d.reject = reject }); return d })()"));
    spawn([](Task<void> body, QPointer<QJSEngine> engine, QJSValue deferred) -> Task<void> {
        std::exception_ptr failure;
        try {
            co_await std::move(body);
        } catch (...) {
            failure = std::current_exception();
        }
        // Nobody can hear the Promise once its engine has gone: the failure passes on here.
        if (!engine) {
            if (failure) std::rethrow_exception(failure);
            co_return;
        }
        if (failure) {
            // The rejection is an Error object whose message is errorText of the failure.
            deferred.property(QStringLiteral("reject"))
                .call({engine->newErrorObject(QJSValue::GenericError, errorText(failure))});
        } else {
            deferred.property(QStringLiteral("resolve")).call();
        }
    }(std::move(task), engine, deferred));
    return deferred.property(QStringLiteral("promise"));
}

void WidgetAppButtonModel::tapDown() {
    // Outlined or disabled buttons start no timer.
    if (secondary_ || !isEnabled_) return;
    if (pressTimer_) pressTimer_->cancel();
    // Any running timer was cancelled above. The new 5 s timer only cancels itself, so
    // isPressTimerActive is true until then or until tapUp.
    pressTimer_ = di.get<UtilsTimer>(5s, [](UtilsTimer& timer) { timer.cancel(); });
}

void WidgetAppButtonModel::tapUp() {
    if (pressTimer_) pressTimer_->cancel();
}
