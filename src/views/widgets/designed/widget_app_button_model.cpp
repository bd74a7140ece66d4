#include "views/widgets/designed/widget_app_button_model.h"

#include <QJSEngine>
#include <QPointer>
#include <QQmlEngine>

#include "app/libs/extensions/upper_case_extension.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "support/utils/utils_timer.h"

using namespace std::chrono_literals;

double appButtonRadius() {
    const auto& config = di.get<ServiceZarvinDesign>()->designConfig();
    if (config.buttonBorderRadius) return *config.buttonBorderRadius;
    return configSwitch([](const DesignConfigBasic&) { return 4.0; },
                        [](const DesignConfigClassic&) { return 0.0; },
                        [](const DesignConfigModern&) { return 0.0; });
}

WidgetAppButtonModel::WidgetAppButtonModel(QObject* parent) : DesignedViewModel(parent) {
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
    labelColor_ = configured ? *configured
                             : configSwitch(
                                   [enabled](const DesignConfigBasic& v) {
                                       return enabled ? v.colorBasicF8F8F8() : v.colorBasicD8D8D8();
                                   },
                                   [](const DesignConfigClassic& v) { return v.colorBasic080808(); },
                                   [dark](const DesignConfigModern& v) {
                                       return dark ? v.colorBasicF0F0F0() : v.colorBasic202020();
                                   });
    overlayColor_ = QColor();
    if (!enabled) {
        if (const auto shade = onlyModern([](const DesignConfigModern& v) { return v.colorPlain000000(); })) {
            overlayColor_ = *shade;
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
    const int token = ++busyToken_;
    if (action_) {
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
    QJSValue result = tapAction_.isCallable() ? tapAction_.call() : QJSValue();
    QJSEngine* engine = qjsEngine(this);
    const QJSValue then = result.isObject() ? result.property(QStringLiteral("then")) : QJSValue();
    if (!engine || result.isError() || !then.isCallable()) {
        settle(token);
        return;
    }
    // The thenable calls back with the token of this run: a late call of an older run changes nothing.
    const QJSValue makeDone = engine->evaluate(
        QStringLiteral("(function (model, token) { return function () { model.settle(token) } })"));
    const QJSValue done = makeDone.call({engine->toScriptValue(static_cast<QObject*>(this)), token});
    then.callWithInstance(result, {done, done});
}

void WidgetAppButtonModel::settle(int token) {
    if (token == busyToken_) setBusy(false);
}

void WidgetAppButtonModel::tapDown() {
    if (secondary_ || !isEnabled_) return;
    if (pressTimer_) pressTimer_->cancel();
    pressTimer_ = di.get<UtilsTimer>(5s, [](UtilsTimer& timer) { timer.cancel(); });
}

void WidgetAppButtonModel::tapUp() {
    if (pressTimer_) pressTimer_->cancel();
}
