/*
 * Keeps the debug switches in ToolsStorage and pushes their effects outward. The log-file flag
 * goes to the logger through updateLogger, the slow-request settings go into
 * CompactLogInterceptor's statics, and the endpoint address and secret are sealed through
 * DataProtection. overlay() builds each screen's debug icon settings and schedules at most one
 * log-file sync per frame. Storage is fetched from di afresh on every call.
 */
#include "app/libs/zarvin_core/services/service_zarvin_debug.h"

#include <QQuickWindow>
#include <QTimer>

#include "app/app_routes.h"
#include "app/app_ui.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "platform/data_protection.h"
#include "support/app/di.h"
#include "support/libs/logger/logger_setup.h"
#include "support/libs/rest/compact_log_interceptor.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_storage.h"

namespace {
std::shared_ptr<ToolsStorage> storage() {
    return di.get<ToolsStorage>();
}

QString getProtected(const QString& key) {
    return DataProtection::unprotect(storage()->getString(key));
}

void putProtected(const QString& key, const QString& value) {
    // Protect first: a failure must not leave the value in the clear.
    const QString sealed = DataProtection::protect(value);
    storage()->putString(key, sealed);
}
}  // namespace

bool ServiceZarvinDebug::isDebugEnabled() const {
    // The lock starts true, so this reads false until setUseInstallationSource() runs on this
    // instance.
    if (installationSourceLock) return false;
    return storage()->getBool(keyDebugEnabled, false);
}

void ServiceZarvinDebug::setDebugEnabled(bool value) {
    storage()->putBool(keyDebugEnabled, value);
}

void ServiceZarvinDebug::setUseInstallationSource() {
    installationSourceLock = false;
}

bool ServiceZarvinDebug::isUseDefaultConfig() const {
    return storage()->getBool(keyUseDefaultConfig);
}

void ServiceZarvinDebug::setUseDefaultConfig(bool value) {
    storage()->putBool(keyUseDefaultConfig, value);
}

bool ServiceZarvinDebug::isSavedLogsInFile() const {
    return storage()->getBool(keyCachedLogsInFile, false);
}

void ServiceZarvinDebug::switchSavedLogsInFile() {
    // The new value is stored before the logger update starts, so a later applySavedLogsInFile
    // reads the same value.
    const bool value = !isSavedLogsInFile();
    storage()->putBool(keyCachedLogsInFile, value);
    spawn(updateLogger(value));
}

void ServiceZarvinDebug::applySavedLogsInFile() const {
    spawn(updateLogger(isSavedLogsInFile()));
}

bool ServiceZarvinDebug::isSlowRequests() const {
    return storage()->getBool(keySlowRequests);
}

void ServiceZarvinDebug::setSlowRequests(bool value) {
    storage()->putBool(keySlowRequests, value);
    updateSlowRequests();
}

QString ServiceZarvinDebug::getSlowRequestsUrl() const {
    return storage()->getString(keySlowRequestsUrl);
}

void ServiceZarvinDebug::setSlowRequestsUrl(const QString& text) {
    storage()->putString(keySlowRequestsUrl, text);
    updateSlowRequests();
}

QString ServiceZarvinDebug::getSlowRequestsMs() const {
    return storage()->getString(keySlowRequestsMs);
}

void ServiceZarvinDebug::setSlowRequestsMs(const QString& text) {
    storage()->putString(keySlowRequestsMs, text);
    updateSlowRequests();
}

void ServiceZarvinDebug::updateSlowRequests() const {
    const bool on = isSlowRequests();
    const QString part = getSlowRequestsUrl();
    bool isNumber = false;
    // toInt in base 10 clears isNumber on any non-digit text: "250" gives 250, while "250ms" and
    // "" fail. "-5" parses but fails delay > 0.
    const int delay = getSlowRequestsMs().toInt(&isNumber, 10);
    if (on && !part.isEmpty() && isNumber && delay > 0) {
        CompactLogInterceptor::slowRequestDelayMs = delay;
        CompactLogInterceptor::slowRequestUrlPart = part;
    } else {
        // Delay and part are cleared together, so the interceptor never keeps a delay without its
        // address part.
        CompactLogInterceptor::slowRequestDelayMs = 0;
        CompactLogInterceptor::slowRequestUrlPart = QString();
    }
}

QString ServiceZarvinDebug::getDebugUrl() const {
    return getProtected(keyDebugUrl);
}

QString ServiceZarvinDebug::getDebugSecret() const {
    return getProtected(keyDebugSecret);
}

void ServiceZarvinDebug::setDebugUrl(const QString& url) {
    putProtected(keyDebugUrl, url);
}

void ServiceZarvinDebug::setDebugSecret(const QString& secret) {
    putProtected(keyDebugSecret, secret);
}

void ServiceZarvinDebug::removeDebugEndpoint() {
    storage()->remove(keyDebugUrl);
    storage()->remove(keyDebugSecret);
}

DebugOverlaySettings ServiceZarvinDebug::overlay() {
    // Scheduled at every build; applyLogFileAfterFrame folds repeated builds of one frame into a
    // single sync.
    applyLogFileAfterFrame();
    DebugOverlaySettings settings;
    settings.isEnabled = isDebugEnabled();
    const QColor black(0, 0, 0), white(255, 255, 255);
    // Black on the basic variant, white on classic and modern.
    settings.iconColor = configSwitch([&](const DesignConfigBasic&) { return black; },
                                      [&](const DesignConfigClassic&) { return white; },
                                      [&](const DesignConfigModern&) { return white; });
    settings.iconBackgroundColor = settings.iconColor;
    // The background is the icon colour at alpha 31 of 255, about 12%.
    settings.iconBackgroundColor.setAlpha(31);
    settings.onDebugLongTap = [] { openDebugPanel(); };
    return settings;
}

bool ServiceZarvinDebug::openDebugPanel() {
    ToolsNavigator* navigator = AppUi::navigatorKey();
    // The UI's navigator is tried first, then one registered in di.
    if (!navigator && di.isRegistered<ToolsNavigator>()) navigator = di.get<ToolsNavigator>().get();
    if (!navigator) return false;
    auto panel = AppRoutes::spec(AppRoutes::debugPanel);
    if (!panel) return false;
    navigator->pushRoute(std::move(*panel));
    return true;
}

// One switch per frame, however many overlays were built in it.
void ServiceZarvinDebug::applyLogFileAfterFrame() {
    if (logFileCheckPending_) return;
    // Set before connecting, so overlays built later in the same frame return at once.
    logFileCheckPending_ = true;
    // The lambda fetches the service from di again instead of capturing this, and does nothing
    // once it is unregistered. The flag is cleared before applying, so the next frame can schedule
    // again.
    const auto apply = [] {
        if (!di.isRegistered<ServiceZarvinDebug>()) return;
        const auto debug = di.get<ServiceZarvinDebug>();
        debug->logFileCheckPending_ = false;
        debug->applySavedLogsInFile();
    };
    if (QQuickWindow* window = AppUi::window()) {
        // The queued single-shot connection runs once after the next frame ends, then disconnects.
        // update() requests that frame so the call does not wait for an unrelated repaint.
        QObject::connect(window, &QQuickWindow::afterFrameEnd, window, apply,
                         static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        window->update();
    } else {
        // Without a window, a zero-delay timer runs the sync on the next pass of the event loop.
        QTimer::singleShot(0, apply);
    }
}
