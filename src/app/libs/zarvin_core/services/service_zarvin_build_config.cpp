/*
 * Loads the build configuration, either from the bundled asset file or, when useDebugUrl is set,
 * from an HTTPS configuration endpoint, and hands it to setBuildConfig, which stores it and makes
 * the design service rebuild. The endpoint address and Authorization value come from static
 * overrides or, failing those, from the Config deployment settings. On the endpoint path, a failed
 * fetch or font download is logged and replaced by debugConfig(). On the file path, a failure is
 * logged and reported as false. Texts go to the log only through textForLog, and parse errors
 * carry only the text's size.
 */
#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"

#include <QFile>
#include <QUrl>

#include "app/libs/zarvin_core/services/service_zarvin_base_url.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/libs/zarvin_core/tools/app_builder_exception.h"
#include "app/libs/zarvin_core/tools/fonts_downloader.h"
#include "configs/config.h"
#include "support/app/di.h"
#include "support/libs/logger/logger.h"
#include "support/libs/rest/http/http_client.h"
#include "support/utils/secret_mask.h"
#include "support/utils/stack_trace.h"

namespace {
void log(const QString& message, std::optional<QString> error = std::nullopt) {
    logWithoutCaller(LogLevel::info, message, std::move(error));
}

DeploymentSettings settings() {
    // Without a registered Config, every setting comes from a default-constructed
    // DeploymentSettings.
    return di.isRegistered<Config>() ? di.get<Config>()->settings() : DeploymentSettings{};
}

// A configuration text for the log: secrets masked; a text that is not JSON only by its length, since
// it cannot be masked.
QString textForLog(const QByteArray& text) {
    // Parsing with exceptions off yields a discarded value instead of throwing. The replace
    // handler keeps invalid UTF-8 from throwing while the log line is built.
    const Json parsed = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (parsed.is_discarded()) return QStringLiteral("<не JSON, %1 байт>").arg(text.size());
    return SecretMask::maskJson(
        QString::fromStdString(parsed.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

// The parser's own message quotes the text it read last, which may be a secret.
Json parseObject(const QByteArray& text, const char* what) {
    Json parsed = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        // Only the byte count goes into the message, so no part of the text leaves through the
        // exception.
        throw std::invalid_argument(std::string(what) + " is not JSON (" + std::to_string(text.size()) +
                                    " bytes)");
    }
    // A valid array or scalar is refused as well, so every caller gets an object.
    if (!parsed.is_object()) throw std::invalid_argument(std::string(what) + " is not a JSON object");
    return parsed;
}

BuildConfig readBuildConfig(const Json& json) {
    try {
        return BuildConfig::fromJson(json);
    } catch (const JsonReadError& e) {
        throw e.withoutSecretValue();  // the reader quotes the wrong value
    }
}

// One GET of the configuration endpoint. "http" is upgraded to "https"; any other scheme is refused,
// so the API key never travels in clear.
Task<HttpResponse> getConfig(QString secret, QString url) {
    // The check runs after the upgrade, so "http" passes. Any other scheme, an invalid URL or an
    // empty host throws before a request is made.
    QUrl target(url.trimmed(), QUrl::StrictMode);
    if (target.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0) {
        target.setScheme(QStringLiteral("https"));
    }
    if (!target.isValid() || target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0 ||
        target.host().isEmpty()) {
        throw std::invalid_argument("the configuration address is not an https address; refused");
    }
    HttpClient client;
    RequestOptions request = client.newRequest(QStringLiteral("GET"), target.toString(QUrl::FullyEncoded));
    // The secret is sent exactly as given, e.g. "Api-Key <key>" from debugSecret().
    request.headers.set(QStringLiteral("Authorization"), secret);
    // The body is kept as raw bytes; parseObject turns it into JSON afterwards.
    request.responseType = ResponseType::bytes;
    co_return co_await client.fetch(std::move(request));
}

QString firstLine(const QString& text) {
    // Everything up to the first newline, trimmed; a text without a newline is returned whole,
    // trimmed.
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}
}  // namespace

QString ServiceZarvinBuildConfig::debugUrl() {
    if (debugUrl_) return *debugUrl_;
    const DeploymentSettings values = settings();
    QString base = values.configEndpointUrl;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + QStringLiteral("/api/v01/config-app/") + encodePathSegment(values.configEndpointId) +
           QLatin1Char('/');
}

void ServiceZarvinBuildConfig::setDebugUrl(const QString& url) {
    debugUrl_ = url;
}

QString ServiceZarvinBuildConfig::debugSecret() {
    if (debugSecret_) return *debugSecret_;
    // The key is read from the settings at each call, so a changed Config shows up without a
    // reset.
    return QStringLiteral("Api-Key ") + settings().configEndpointKey;
}

void ServiceZarvinBuildConfig::setDebugSecret(const QString& secret) {
    debugSecret_ = secret;
}

void ServiceZarvinBuildConfig::resetDebugEndpoint() {
    debugUrl_.reset();
    debugSecret_.reset();
}

// Only static state is reset; loadedFromFile_ and buildConfig_ belong to each instance and are
// left as they are.
void ServiceZarvinBuildConfig::resetForTesting() {
    useDebugUrl = false;
    resetDebugEndpoint();
    assetPath = QStringLiteral(":/assets/build_config.json");
}

BuildConfig ServiceZarvinBuildConfig::debugConfig() {
    BuildConfig config;
    config.generalConfig.deepLinkSchema = QStringLiteral("zarvin://");
    config.generalConfig.config = DesignConfig::fromJson(Json{{"code_type", "qr"}});
    Localization localization;
    // The server URL is read from devBackendUrl at the time of the call.
    localization.serverUrl = settings().devBackendUrl;
    Brand brand;
    brand.name = QStringLiteral("alpha");
    localization.brands.append(brand);
    config.localizations.append(localization);
    return config;
}

// In release mode, the bool from initFromFile is dropped; it stays readable through
// loadedFromFile().
Task<void> ServiceZarvinBuildConfig::init() {
    log(QStringLiteral("[ServiceZarvinBuildConfig.init] вызван"));
    if (useDebugUrl) {
        co_await initDev();
        co_return;
    }
    log(QStringLiteral("[ServiceZarvinBuildConfig.init] релизный режим"));
    co_await initFromFile();
}

Task<bool> ServiceZarvinBuildConfig::initFromFile() {
    log(QStringLiteral("[ServiceZarvinBuildConfig.initFromFile] вызван"));
    try {
        QFile file(assetPath);
        if (!file.open(QIODevice::ReadOnly)) {
            throw std::runtime_error(
                QStringLiteral("cannot read %1: %2").arg(assetPath, file.errorString()).toStdString());
        }
        const QByteArray text = file.readAll();
        log(QStringLiteral("[ServiceZarvinBuildConfig.initFromFile]") + QStringLiteral(" текст файла[") +
            textForLog(text) + QLatin1Char(']'));
        setBuildConfig(readBuildConfig(parseObject(text, "the build configuration file")));
    } catch (...) {
        log(QStringLiteral("[ServiceZarvinBuildConfig.initFromFile] Ошибка"),
            errorText(std::current_exception()));
        loadedFromFile_ = false;
        co_return false;
    }
    log(QStringLiteral("[ServiceZarvinBuildConfig.initFromFile] завершен"));
    loadedFromFile_ = true;
    co_return true;
}

Task<void> ServiceZarvinBuildConfig::initDev() {
    log(QStringLiteral("[ServiceZarvinBuildConfig.initDev] вызван"));
    std::exception_ptr failure;
    QString stack;
    // The stack is taken inside the catch: from the AppBuilderException when it carries one,
    // otherwise captured now. Only its first line is logged.
    try {
        co_await initFromBackEnd();
    } catch (const AppBuilderException& error) {
        failure = std::current_exception();
        stack = error.stack();
    } catch (...) {
        failure = std::current_exception();
        stack = stackTraceText();
    }
    if (!failure) co_return;
    log(QStringLiteral("[ServiceZarvinBuildConfig.initDev]") +
            QStringLiteral(" Ошибка загрузки, подстановка тестового конфига (in ") + firstLine(stack) +
            QLatin1Char(')'),
        errorText(failure));
    // This runs outside the try, so a failure while applying the fallback propagates to init's
    // caller.
    setBuildConfig(debugConfig());
}

Task<void> ServiceZarvinBuildConfig::initFromBackEnd() {
    log(QStringLiteral("[ServiceZarvinBuildConfig._initFromBackEnd] вызван"));
    // The configuration is applied before the fonts. A font failure afterwards still makes initDev
    // apply debugConfig() over it.
    setBuildConfig(co_await fetchFromBackEnd(debugSecret(), debugUrl()));
    log(QStringLiteral("[ServiceZarvinBuildConfig._initFromBackEnd] Загрузка шрифтов"));
    // debugSecret() and debugUrl() are read again, and setupFonts issues a second GET to the same
    // endpoint.
    co_await setupFonts(debugSecret(), debugUrl());
    log(QStringLiteral("[ServiceZarvinBuildConfig._initFromBackEnd] завершен"));
}

Task<BuildConfig> ServiceZarvinBuildConfig::fetchFromBackEnd(QString secret, QString url) {
    log(QStringLiteral("[ServiceZarvinBuildConfig.fetchFromBackEnd] вызван"));
    const HttpResponse response = co_await getConfig(std::move(secret), std::move(url));
    log(QStringLiteral("[ServiceZarvinBuildConfig.fetchFromBackEnd]") + QStringLiteral(" ответ[") +
        textForLog(response.bytes) + QLatin1Char(']'));
    co_return readBuildConfig(parseObject(response.bytes, "the configuration answer"));
}

Task<void> ServiceZarvinBuildConfig::setupFonts(QString secret, QString url) {
    HttpResponse response = co_await getConfig(std::move(secret), std::move(url));
    // The parsed object goes into response.data next to the bytes, for FontsDownloader.
    response.data = parseObject(response.bytes, "the configuration answer");
    const QUrl endpoint(debugUrl());
    // Only the endpoint's authority (host and port, user info removed) is passed on.
    co_await FontsDownloader::download(endpoint.adjusted(QUrl::RemoveUserInfo).authority(),
                                       std::move(response));
}

void ServiceZarvinBuildConfig::setBuildConfig(BuildConfig config) {
    // The config is stored before the rebuild, because onBuildConfigUpdate reaches
    // createDesignConfig, which reads it back through getBuildConfig().
    buildConfig_ = std::move(config);
    di.get<ServiceZarvinBaseUrl>();
    di.get<ServiceZarvinDesign>()->onBuildConfigUpdate();
}

const BuildConfig& ServiceZarvinBuildConfig::getBuildConfig() const {
    // createDesignConfig catches exactly this logic_error and builds from an empty BuildConfig
    // instead.
    if (!buildConfig_) throw std::logic_error("the build configuration was never set");
    return *buildConfig_;
}
