/*
 * Registers the support library's services in di: most as lazy singletons made with their default
 * constructors, two adapters that route the request wrapper's progress and error toasts to the
 * overlay and toast services, per-look-up factories for the platform and package wrappers and the
 * timer, then the logger. Each registration throws for a type already registered, so this runs
 * once per process or after di.reset().
 */
#include "support/app/setup_support_di.h"

#include "support/app/di.h"
#include "support/libs/figma/tools_figma.h"
#include "support/libs/logger/logger_setup.h"
#include "support/libs/rest/request_ui.h"
#include "support/libs/translator/translator_service.h"
#include "support/tools/tools_device.h"
#include "support/tools/tools_empty_services.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_mapper.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/tools/tools_storage.h"
#include "support/tools/tools_toast.h"
#include "support/utils/utils_timer.h"
#include "support/wrappers/wrapper_package_info.h"

namespace {
// T must be default-constructible; registering the same T twice throws.
template <class T>
void lazy() {
    di.registerLazySingleton<T>([] { return std::make_shared<T>(); });
}

// The request wrapper's view of the progress overlay and the toasts.
class OverlayRequestProgress : public RequestProgress {
public:
    QString show(bool isCancelable, std::function<void()> onCancel) override {
        // The overlay's numeric key travels as text and hide parses it back, e.g. key 7 goes out
        // as "7"; both look the indicator up at each call.
        return QString::number(di.get<ToolsProgressIndicator>()->show(isCancelable, std::move(onCancel)));
    }
    void hide(const QString& key) override { di.get<ToolsProgressIndicator>()->hide(key.toULongLong()); }
};

class ToastRequestToasts : public RequestToasts {
public:
    void showError(const QString& text) override { di.get<ToolsToast>()->showError(text); }
};
}  // namespace

void setupSupportDI(std::vector<std::shared_ptr<LogOutput>> extraLogOutputs) {
    lazy<ToolsDelay>();
    lazy<ToolsStorage>();
    lazy<ToolsToast>();
    lazy<ToolsNavigator>();
    lazy<ToolsDate>();
    lazy<ToolsDevice>();
    lazy<ToolsMapper>();
    lazy<ToolsFigma>();
    lazy<ToolsEventBus>();
    lazy<ToolsVersionChecker>();
    lazy<TranslatorService>();
    lazy<ToolsProgressIndicator>();
    di.registerLazySingleton<RequestProgress>([] { return std::make_shared<OverlayRequestProgress>(); });
    di.registerLazySingleton<RequestToasts>([] { return std::make_shared<ToastRequestToasts>(); });
    di.registerFactory<WrapperPlatform>([] { return std::make_shared<WrapperPlatform>(); });
    di.registerFactory<WrapperPackageInfo>([] { return std::make_shared<WrapperPackageInfo>(); });
    // The explicit parameter types must equal UtilsTimer::FactoryParameters when the type names
    // them, or the static_assert in registerFactoryParam fails; a look-up then passes period and
    // callback to di.get<UtilsTimer>.
    di.registerFactoryParam<UtilsTimer, std::chrono::milliseconds, UtilsTimer::Callback>(
        [](std::chrono::milliseconds period, UtilsTimer::Callback callback) {
            return std::make_shared<UtilsTimer>(period, std::move(callback));
        });
    registerLogger(false, LimitedFileOutput::maxLineLength, LimitedFileOutput::maxCashSize,
                   LimitedFileOutput::cutShare, std::move(extraLogOutputs));
}
