/*
 * Starts the application. start runs init, reads a start payload from the arguments, then starts
 * crash reporting, whose ready callback starts the UI; a fallback step starts it if that never
 * happened. Each stage runs as a named BootLogger step, with an optional time limit and a flag
 * telling whether a failure ends the sequence. In init, config registration and setupDI come
 * before every step that calls di.get. exec drives the start task alongside the event loop and
 * exits with code 1 when start fails.
 */
#include "app/app.h"

#include <QGuiApplication>

#include "app/app_ui.h"
#include "app/di_setup.h"
#include "app/error_handlers.h"
#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_terminals.h"
#include "app/tools/boot_logger.h"
#include "app/tools/tools_storage_recovery.h"
#include "app/tools/window_control.h"
#include "app/translate.h"
#include "platform/crash_reporting.h"
#include "platform/image_cache.h"
#include "support/app/app_support.h"
#include "support/app/di.h"
#include "support/libs/figma/tools_figma.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_device.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/utils/stack_trace.h"
#include "support/wrappers/wrapper_package_info.h"

using namespace std::chrono_literals;

namespace {
QString boolText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Crash reporting calls this once it is ready; the UI starts at most once per run.
std::function<void()> uiRunner(std::shared_ptr<bool> uiStarted, Completer<void> ready) {
    // The shared flag lets start check after the step whether this callback ever started the UI.
    return [uiStarted, ready]() mutable {
        if (!*uiStarted) {
            *uiStarted = true;
            BootLogger::instance().log(QStringLiteral("crash reporting app runner -> start UI"));
            App::startUi();
        }
        ready.complete();  // resumes the start sequence: the UI flag must be set first
    };
}
// A non-blank build number is appended after a dot. For example, "1.4" and "27" give "1.4.27",
// while a blank build gives "1.4".
void logVersion() {
    auto info = di.get<WrapperPackageInfo>();
    const QString build = info->getBuildNumber().trimmed();
    const QString version =
        build.isEmpty() ? info->getVersion() : info->getVersion() + QLatin1Char('.') + build;
    logI(QStringLiteral("Версия приложения: ") + version);
    BootLogger::instance().log(QStringLiteral("version=") + version);
}
}  // namespace

Task<void> App::init(std::shared_ptr<Config> config) {
    auto& boot = BootLogger::instance();
    AppSupport::colorToastMessage = QColor::fromRgba(0xFF8FC056);
    // These name the continueOnError argument. Steps that later ones depend on pass stops; the
    // rest pass continues.
    const bool stops = false, continues = true;
    auto run = [&boot](const char* name, std::function<Task<void>()> body, BootLogger::Limit limit,
                       bool continueOnError) {
        return boot.step(QString::fromLatin1(name), std::move(body), limit, continueOnError);
    };

    // Registered first, so every later step can fetch Config through di.
    co_await run(
        "register_config",
        [config]() -> Task<void> {
            di.registerSingleton<Config>(config);
            co_return;
        },
        {}, stops);
    co_await run(
        "widgets_binding",
        []() -> Task<void> {
            // Requires a QGuiApplication, not only a QCoreApplication, before any UI-related step
            // runs.
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
                throw std::logic_error("the UI toolkit's application object does not exist");
            }
            co_return;
        },
        {}, stops);
    // Every step after this one relies on the services that setupDI registers.
    co_await run(
        "setupDI", [] { return setupDI(); }, 15s, stops);
    co_await run(
        "package_info", [] { return di.get<WrapperPackageInfo>()->init(); }, 15s, continues);
    co_await run(
        "error_handlers",
        []() -> Task<void> {
            ErrorHandlers::install();
            co_return;
        },
        {}, stops);
    co_await run(
        "device_ui_flags",
        []() -> Task<void> {
            auto device = di.get<ToolsDevice>();
            device->lockScreenLandscape();
            device->setStatusBarDark();
            co_return;
        },
        {}, continues);
    co_await run(
        "app_support_init", [] { return initAppSupportWithPrefsRecovery(); }, 15s, continues);
    co_await run(
        "log_version",
        []() -> Task<void> {
            logVersion();
            co_return;
        },
        {}, continues);
    co_await run(
        "fullscreen_ensure_initialized",
        []() -> Task<void> {
            WindowControl::ensureInitialized();
            co_return;
        },
        15s, continues);
    co_await run(
        "fullscreen_set_true",
        []() -> Task<void> {
            WindowControl::setFullScreen(true);
            co_return;
        },
        5s, continues);
    co_await run(
        "progress_dialog_provider",
        []() -> Task<void> {
            di.get<ToolsProgressIndicator>()->setLook(&AppUi::buildProgressDialog);
            co_return;
        },
        {}, continues);
    co_await run(
        "translate_init", [] { return di.get<Translate>()->init(); }, 15s, continues);
    co_await run(
        "build_config_init", [] { return di.get<ServiceZarvinBuildConfig>()->init(); }, 15s, continues);
    co_await run(
        "assets_init", [] { return di.get<ServiceAssets>()->init(); }, 30s, continues);
    // Reads the settings of the Config registered in the first step.
    co_await run(
        "figma_init",
        []() -> Task<void> {
            const DeploymentSettings& settings = di.get<Config>()->settings();
            const auto figma = di.get<ToolsFigma>();
            figma->setBaseUrl(settings.designServiceUrl);
            figma->init(settings.designServiceToken);
            co_return;
        },
        {}, continues);
    co_await run(
        "auth_init", [] { return di.get<ServiceAuth>()->init(); }, {}, continues);
    co_await run(
        "device_init", [] { return di.get<ServiceDevice>()->init(); }, {}, continues);
    // Only awaits the name; the value is discarded.
    co_await run(
        "device_get_name", []() -> Task<void> { co_await di.get<ServiceDevice>()->getDeviceName(); }, 15s,
        continues);
    co_await run(
        "payloads_init", [] { return di.get<ServicePayloads>()->init(); }, {}, continues);
    co_await run(
        "terminals_init", [] { return di.get<ServiceTerminals>()->init(); }, {}, continues);
    co_await run(
        "app_context_init",
        []() -> Task<void> {
            // Fetches the service from di and drops the result without calling anything on it.
            di.get<ServiceAppContext>();
            co_return;
        },
        {}, continues);
    co_await run(
        "connection_health_init",
        []() -> Task<void> {
            di.get<ServiceConnectionHealth>()->init();
            co_return;
        },
        {}, continues);
    co_await run(
        "debug_flags",
        []() -> Task<void> {
            auto debug = di.get<ServiceZarvinDebug>();
            // Debug is switched on whatever the build configuration says.
            debug->setDebugEnabled(true);
            debug->setUseInstallationSource();
            co_return;
        },
        {}, continues);
    co_await run(
        "cache_manager",
        []() -> Task<void> {
            ImageCacheManager::setDefaultInstance(di.get<ImageCacheManager>());
            co_return;
        },
        {}, continues);
    boot.log(QStringLiteral("App.init COMPLETE"));
}

// A failure of start is turned into exit code 1 through the queued call, and
// QCoreApplication::exec returns that code.
int App::exec(Task<void> start) {
    [](Task<void> start) -> Task<void> {
        try {
            co_await std::move(start);
        } catch (...) {
            // Queued: a start that fails at once fails before the loop, where exit() does nothing.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        }
    }(std::move(start));
    return QCoreApplication::exec();
}

// The arguments are joined with spaces before parsing, so an object split across arguments still
// parses. For example, ["{\"a\":", "1}"] becomes "{\"a\": 1}". Invalid JSON, a non-object or a
// failed PayloadData parse is logged and gives nullopt.
std::optional<PayloadData> App::tryParsePayloadData(const QStringList& args) {
    logI(QStringLiteral("tryParsePayloadData in args [%1]").arg(args.join(QStringLiteral(", "))));
    if (args.isEmpty()) {
        logI(QStringLiteral("Args is empty skip"));
        return std::nullopt;
    }
    try {
        Json json = Json::parse(args.join(QLatin1Char(' ')).toStdString());
        if (!json.is_object()) throw std::invalid_argument("the arguments are not one JSON object");
        logI(QStringLiteral("step1 json ") + QString::fromStdString(json.dump()));
        PayloadData payload = PayloadData::fromJson(json);
        logI(QStringLiteral("step2 payload ") + QString::fromStdString(json.dump()));
        return payload;
    } catch (const std::exception& error) {
        logE(QStringLiteral("Error parse args"), error);
        return std::nullopt;
    }
}

// The hang hint is cancelled on both the normal and the failing path.
Task<void> App::start(std::shared_ptr<Config> config, QStringList args) {
    auto& boot = BootLogger::instance();
    boot.start();
    boot.log(
        QStringLiteral("App.start BEGIN args=[%1] debug=%2 test=%3")
            .arg(args.join(QStringLiteral(", ")), boolText(config->isDebug()), boolText(config->isTest())));
    auto hint = Clock::instance().periodic(5s, [&boot] { boot.markHungHint(); });
    try {
        co_await boot.step(QStringLiteral("init"), [config] { return init(config); });
        co_await boot.step(QStringLiteral("parse_payload"), [args]() -> Task<void> {
            startPayloadData = tryParsePayloadData(args);
            co_return;
        });
        // startPayloadData is the static member set by the parse_payload step just before.
        if (startPayloadData) {
            // A store that cannot take the payload must not keep the UI from starting.
            co_await boot.step(
                QStringLiteral("apply_start_payload"),
                []() -> Task<void> {
                    RootPayload root;
                    root.secondsLeft = 1;
                    root.payload = *startPayloadData;
                    di.get<ServicePayloads>()->setData(std::move(root));
                    co_return;
                },
                {}, true);
        }

        auto uiStarted = std::make_shared<bool>(false);
        // This step has a 30-second limit and continues on error. If crash reporting never calls
        // the runner, uiStarted stays false and the fallback below starts the UI.
        co_await boot.step(
            QStringLiteral("crash_reporting_init_and_start_ui"),
            [config, uiStarted]() -> Task<void> {
                CrashReportingOptions options;
                options.dsn = config->settings().crashReportingDsn;
                Completer<void> ready;
                CrashReporting::instance().init(options, uiRunner(uiStarted, ready));
                co_await ready.future();
            },
            30s, true);
        if (!*uiStarted) {
            co_await boot.step(
                QStringLiteral("start_ui_fallback_after_crash_reporting_fail"),
                [uiStarted]() -> Task<void> {
                    *uiStarted = true;
                    App::startUi();
                    co_return;
                },
                {}, true);
        }
    } catch (...) {
        // The error is rethrown after logging, so exec's wrapper sees it and exits with code 1.
        const auto error = std::current_exception();
        boot.log(QStringLiteral("App.start FATAL error=") + errorText(error));
        boot.log(QStringLiteral("App.start FATAL stack=\n") + stackTraceText());
        hint.cancel();
        std::rethrow_exception(error);
    }
    boot.log(QStringLiteral("App.start COMPLETE"));
    hint.cancel();
}
