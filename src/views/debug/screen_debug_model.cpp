/*
 * Backs the debug panel page. The constructor copies the stored endpoint and slow-down fields from
 * ServiceZarvinDebug, and `rebuild` re-reads the design and debug state into the cached properties
 * and emits `changed`. Chip taps and switches write through the design or debug service and then
 * call `rebuild`, so the page shows the services' state rather than its own. The configuration
 * load runs as a static coroutine that outlives the page: it commits the fetched config with
 * rollback, and it rebuilds the panel only while its QPointer still points to it. The built-in
 * button clears the stored endpoint and closes the application.
 */
#include "views/debug/screen_debug_model.h"

#include <QCoreApplication>
#include <QFile>

#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/models/events.h"
#include "app/services/service_auth.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/tools/tools_event_bus.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/tools/tools_toast.h"
#include "views/widgets/designed/widget_app_button_model.h"

namespace {
// kDefault is index 0 of both chip lists and stands for "no override": chipValue maps index 0 to
// nullopt, and chips marks it selected when the override is empty.
const QString kDefault = QStringLiteral("Default");
const QStringList kPresets{kDefault, QStringLiteral("basic"), QStringLiteral("classic"),
                           QStringLiteral("modern")};
const QString logsSource = QStringLiteral("qrc:/Lumeno/Support/ScreenLogs.qml");
const QStringList kThemes{kDefault, QStringLiteral("light"), QStringLiteral("dark")};

// Builds one map per label with its text and a selected flag. "Default" is selected when there is
// no override; any other chip is selected when the override equals its label. For example,
// override "dark" selects only the third theme chip.
QVariantList chips(const QStringList& labels, const std::optional<QString>& override) {
    QVariantList list;
    for (const QString& label : labels) {
        const bool selected = label == kDefault ? !override.has_value() : override == label;
        list << QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("selected"), selected}};
    }
    return list;
}

// Index 0 (Default), a negative index or an index past the end all give nullopt, so an
// out-of-range tap is passed on as no override, the same as Default. For example, index 2 of
// kPresets gives "classic".
std::optional<QString> chipValue(const QStringList& labels, int index) {
    if (index <= 0 || index >= labels.size()) return std::nullopt;
    return labels.at(index);
}

// Looked up from di on each use; the model keeps no pointer to the debug service.
std::shared_ptr<ServiceZarvinDebug> debug() {
    return di.get<ServiceZarvinDebug>();
}
}  // namespace

// The four text fields are read only here, because rebuild does not touch them. Later edits either
// stay in the model (url, secret) or are written straight back (the slow-down fields).
ScreenDebugModel::ScreenDebugModel(QObject* parent) : QObject(parent) {
    url_ = debug()->getDebugUrl();
    secret_ = debug()->getDebugSecret();
    slowUrl_ = debug()->getSlowRequestsUrl();
    slowMs_ = debug()->getSlowRequestsMs();
    QFile asset(ServiceZarvinBuildConfig::assetPath);
    // The asset check runs once; rebuild reuses assetReadable_ together with the static
    // useDebugUrl flag to decide whether the built-in button shows.
    assetReadable_ = asset.open(QIODevice::ReadOnly) && !asset.readAll().isEmpty();
    rebuild();
}

ScreenDebugModel::~ScreenDebugModel() = default;

// Recomputes every property that notifies through `changed`. builds_ counts the calls, which gives
// the page a value that changes on every rebuild.
void ScreenDebugModel::rebuild() {
    const auto design = di.get<ServiceZarvinDesign>();
    const DesignConfig& config = design->designConfig();
    // A missing preset shows as the text "null".
    currentPresetText_ = QStringLiteral("Current preset: ") + config.preset.value_or(QStringLiteral("null"));
    presetChips_ = chips(kPresets, design->presetOverride());
    QString theme = QStringLiteral("null");
    // Any colorTheme other than dark shows as "light" (kThemes[1]); no theme at all shows "null".
    if (config.colorTheme) theme = *config.colorTheme == ColorTheme::dark ? kThemes[2] : kThemes[1];
    currentThemeText_ = QStringLiteral("Current theme: ") + theme;
    themeChips_ = chips(kThemes, design->colorThemeOverride());
    useDefaultConfig_ = debug()->isUseDefaultConfig();
    showBuiltInButton_ = ServiceZarvinBuildConfig::useDebugUrl && assetReadable_;
    slowRequests_ = debug()->isSlowRequests();
    savedLogsInFile_ = debug()->isSavedLogsInFile();
    ++builds_;
    emit changed();
}

// The url and secret stay local until the load button passes them to loadBuildConfig. Equal text
// returns early, so fieldsChanged fires only on a real change.
void ScreenDebugModel::setUrl(const QString& text) {
    if (url_ == text) return;
    url_ = text;
    emit fieldsChanged();
}

void ScreenDebugModel::setSecret(const QString& text) {
    if (secret_ == text) return;
    secret_ = text;
    emit fieldsChanged();
}

// Unlike url and secret, the slow-down fields are stored in the debug service at once.
void ScreenDebugModel::setSlowUrl(const QString& text) {
    if (slowUrl_ == text) return;
    slowUrl_ = text;
    debug()->setSlowRequestsUrl(text);
    emit fieldsChanged();
}

void ScreenDebugModel::setSlowMs(const QString& text) {
    if (slowMs_ == text) return;
    slowMs_ = text;
    debug()->setSlowRequestsMs(text);
    emit fieldsChanged();
}

// The index goes through chipValue; rebuild then refreshes both chip lists and the current-preset
// text.
void ScreenDebugModel::tapPreset(int index) {
    di.get<ServiceZarvinDesign>()->setDesignConfigType(chipValue(kPresets, index));
    rebuild();
}

void ScreenDebugModel::tapTheme(int index) {
    di.get<ServiceZarvinDesign>()->setDesignConfigColor(chipValue(kThemes, index));
    rebuild();
}

// The flag is stored before onBuildConfigUpdate runs. A failed design rebuild is only logged, and
// the update event and the panel rebuild still happen.
void ScreenDebugModel::setUseDefaultConfig(bool value) {
    debug()->setUseDefaultConfig(value);
    try {
        di.get<ServiceZarvinDesign>()->onBuildConfigUpdate();
    } catch (const std::exception& error) {
        logE(QStringLiteral("Failed rebuild design"), error);
    }
    di.get<ToolsEventBus>()->post(EventDesignUpdate{});
    rebuild();
}

void ScreenDebugModel::setSlowRequests(bool value) {
    debug()->setSlowRequests(value);
    rebuild();
}

void ScreenDebugModel::switchSavedLogsInFile() {
    debug()->switchSavedLogsInFile();
    rebuild();
}

// Passes copies of url_ and secret_ and a QPointer to the model, so the load keeps running after
// the page is destroyed.
QJSValue ScreenDebugModel::onTapLoadBuildConfig() {
    return actionPromise(this, loadBuildConfig(url_, secret_, this));
}

void ScreenDebugModel::commitLoadedConfig(const QString& url, const QString& secret, BuildConfig config) {
    const auto service = di.get<ServiceZarvinBuildConfig>();
    std::optional<BuildConfig> previous;
    // A logic_error here leaves previous empty, and restore then does nothing.
    try {
        previous = service->getBuildConfig();
    } catch (const std::logic_error&) {
    }
    // restore logs its own failure instead of throwing, so the exception rethrown by the caller
    // stays the original one.
    const auto restore = [&] {
        if (!previous) return;
        try {
            service->setBuildConfig(*previous);
        } catch (const std::exception& error) {
            logE(QStringLiteral("Failed restore build config"), error);
        }
    };
    // If applying the new config throws, the previous one is put back and the exception goes on to
    // loadBuildConfig.
    try {
        service->setBuildConfig(std::move(config));
    } catch (...) {
        restore();
        throw;
    }
    const auto store = debug();
    // The stored address and secret are read before writing so that a failed write can put both
    // back. The config is restored as well, because it was already applied.
    const QString previousUrl = store->getDebugUrl();
    const QString previousSecret = store->getDebugSecret();
    try {
        store->setDebugUrl(url);
        store->setDebugSecret(secret);
    } catch (...) {
        restore();
        try {
            store->setDebugUrl(previousUrl);
            store->setDebugSecret(previousSecret);
        } catch (const std::exception& error) {
            logE(QStringLiteral("Failed restore debug endpoint"), error);
        }
        throw;
    }
    // The static endpoint and useDebugUrl change only after every store succeeded, so a failed
    // commit leaves them as they were.
    ServiceZarvinBuildConfig::setDebugUrl(url);
    ServiceZarvinBuildConfig::setDebugSecret(secret);
    ServiceZarvinBuildConfig::useDebugUrl = true;
}

Task<void> ScreenDebugModel::loadBuildConfig(QString url, QString secret, QPointer<ScreenDebugModel> panel) {
    const auto progress = di.get<ToolsProgressIndicator>();
    const auto key = progress->show();
    // hidden records that the indicator was hidden before commitLoadedConfig, so a commit failure
    // does not hide the same key twice.
    bool hidden = false;
    try {
        // A fetch failure and a commit failure both land in the catch below. They are logged and
        // shown as an error toast, and the coroutine ends without rethrowing.
        BuildConfig config = co_await di.get<ServiceZarvinBuildConfig>()->fetchFromBackEnd(secret, url);
        hidden = true;
        progress->hide(key);
        commitLoadedConfig(url, secret, std::move(config));
    } catch (const std::exception& error) {
        if (!hidden) progress->hide(key);
        logE(QStringLiteral("Failed update build config"), error);
        di.get<ToolsToast>()->showError(loadFailedMessage);
        co_return;
    }
    // Reached only after a successful commit. The design update is posted whether or not the panel
    // is still shown.
    di.get<ToolsEventBus>()->post(EventDesignUpdate{});
    // panel is null once the panel model has been destroyed.
    if (panel) panel->rebuild();
    di.get<ToolsToast>()->showMessage(loadedMessage);
}

void ScreenDebugModel::onTapUseBuiltInConfig() {
    // The static endpoint is reset and the stored one removed before the restart.
    ServiceZarvinBuildConfig::resetDebugEndpoint();
    // The store writes its file before returning, so the removal survives the close below.
    debug()->removeDebugEndpoint();
    // Clearing the fields through the setters emits fieldsChanged.
    setUrl(QString());
    setSecret(QString());
    ServiceZarvinBuildConfig::useDebugUrl = false;
    // init is spawned, not awaited; the application is closed right after, through the
    // closeApplication hook when one is set, otherwise by QCoreApplication::quit.
    spawn(di.get<ServiceZarvinBuildConfig>()->init());
    rebuild();
    if (closeApplication) {
        closeApplication();
    } else {
        QCoreApplication::quit();
    }
}

void ScreenDebugModel::onResetTap() {
    di.get<ServiceAuth>()->clearApp();
}

QVariantMap ScreenDebugModel::texts() {
    return {
        {QStringLiteral("logs"), QStringLiteral("Логи")},
        {QStringLiteral("config"), QStringLiteral("Конфиг")},
        {QStringLiteral("useDefaultConfig"), QStringLiteral("Использовать стандартный конфиг")},
        {QStringLiteral("url"), QStringLiteral("Url")},
        {QStringLiteral("secret"), QStringLiteral("Secret")},
        {QStringLiteral("load"), QStringLiteral("Загрузить конфиг")},
        {QStringLiteral("builtIn"), QStringLiteral("Использовать встроенный конфиг")},
        {QStringLiteral("figma"), QStringLiteral("Figma")},
        {QStringLiteral("slowDown"), QStringLiteral("Замедление запросов")},
        {QStringLiteral("slowRequests"), QStringLiteral("Замедлять запросы")},
        {QStringLiteral("slowUrl"), QStringLiteral("url или его часть")},
        {QStringLiteral("slowMs"), QStringLiteral("Миллисекунды (1сек = 1000мс)")},
        {QStringLiteral("misc"), QStringLiteral("Разное")},
        {QStringLiteral("logsInFile"), QStringLiteral("Сохранять логи в файл")},
        {QStringLiteral("reset"), QStringLiteral("Сбросить")},
    };
}

// Without a navigator for the given context the tap does nothing.
void ScreenDebugModel::onLogsTap(QObject* context) {
    auto* navigator = ToolsNavigator::of(context);
    if (!navigator) return;
    // The navigator goes into the coroutine as a QPointer, so a navigator destroyed before the
    // push is skipped. The empty QString is the third filter word.
    spawn([](QPointer<ToolsNavigator> nav) -> Task<void> {
        const QStringList filters{QStringLiteral("Request"), QStringLiteral("ToolsStorage"), QString()};
        if (nav) co_await nav->push(RoutePage{QUrl(logsSource), {}, {{QStringLiteral("filters"), filters}}});
    }(navigator));
}
