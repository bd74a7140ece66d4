/*
 * Shared helpers of the configuration tools: a prefixed log line, framed AppBuilderExceptions,
 * link resolving, file fetching and file saving. loadFile resolves its address, fetches bytes with
 * a size limit, turns every failure into an AppBuilderException through throwError and logs a
 * short view of the result.
 */
#include "app/libs/zarvin_core/tools/zarvin_tools.h"

#include <QDebug>
#include <QSaveFile>
#include <QStringDecoder>

#include "app/libs/zarvin_core/tools/app_builder_exception.h"
#include "support/libs/rest/http/http_client.h"
#include "support/utils/stack_trace.h"

namespace ZarvinSdk {

namespace {
QString cannotLoad(const QString& address) {
    return QStringLiteral("CAN NOT LOAD FILE WITH URL[") + address +
           QStringLiteral("]. PLEASE CHECK URL GETTING");
}

// The first 100 characters of a text body; none for a shorter or binary one.
std::optional<QString> textHead(const QByteArray& bytes) {
    // Fewer than 100 bytes cannot give 100 characters; a NUL byte marks the body as binary.
    if (bytes.size() < 100 || bytes.contains('\0')) return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes);
    // Decoding refuses bytes that are not UTF-8; multi-byte letters leave fewer characters than
    // bytes, e.g. 150 bytes of two-byte letters give 75 characters, so none.
    if (decoder.hasError() || text.size() < 100) return std::nullopt;
    return text.left(100);
}
}  // namespace

void toolsLog(const QString& message) {
    qDebug().noquote() << QStringLiteral("[ZARVIN SDK] ") + message;
}

void throwError(const QString& message, const std::exception_ptr& cause, const QString& stack) {
    try {
        if (cause) std::rethrow_exception(cause);
    } catch (const AppBuilderException& inner) {
        // An inner AppBuilderException is unwrapped, not nested: its cause and stack are kept and
        // its message is replaced, so the text is framed only once.
        if (inner.causeError()) throw AppBuilderException(message, inner.causeError(), inner.stack());
        throw AppBuilderException(message, inner.causeText(), inner.stack());
    } catch (...) {
    }
    // Reached for a null cause or any other kind of error, which is wrapped as it is.
    throw AppBuilderException(message, cause, stack);
}

void throwError(const QString& message, const QString& cause, const QString& stack) {
    throw AppBuilderException(message, cause, stack);
}

QString useGlobalLinkIfNeed(const QString& link, const QString& base) {
    QString result = link;
    // An empty link stays empty; one starting with "http" in any case is used as it is, and any
    // other gets base in front.
    if (!link.isEmpty() && !link.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) result = base + link;
    // Every "///" becomes "//", even inside a full link.
    result.replace(QLatin1String("///"), QLatin1String("//"));
    return result;
}

Task<QByteArray> loadFile(QString base, QString path, qint64 maxBytes) {
    const QString address = useGlobalLinkIfNeed(path, base);
    toolsLog(QStringLiteral("loading file from url: [") + address + QLatin1Char(']'));
    QByteArray bytes;
    try {
        HttpClient client;
        RequestOptions request = client.newRequest(QStringLiteral("GET"), address);
        request.responseType = ResponseType::bytes;
        request.maxResponseBytes = maxBytes;
        HttpResponse response = co_await client.fetch(std::move(request));
        bytes = std::move(response.bytes);
    } catch (const HttpError& error) {
        // A bad response that carries its answer becomes a text cause, e.g. "<address> - 404 Not
        // Found".
        if (error.type() == HttpErrorType::badResponse && error.response()) {
            const HttpResponse& response = *error.response();
            throwError(cannotLoad(address),
                       address + QStringLiteral(" - ") + QString::number(response.statusCode) +
                           QLatin1Char(' ') + response.statusMessage,
                       stackTraceText());
        }
        // Other HTTP errors keep the HttpError as their cause; the throwError above never returns.
        throwError(cannotLoad(address), std::current_exception(), stackTraceText());
    } catch (...) {
        throwError(cannotLoad(address), std::current_exception(), stackTraceText());
    }
    if (auto head = textHead(bytes)) {
        toolsLog(QStringLiteral("loaded response[") + address + QStringLiteral("]: ") + *head);
    } else {
        toolsLog(QStringLiteral("loaded response[") + address + QStringLiteral("] length ") +
                 QString::number(bytes.size()));
    }
    co_return bytes;
}

Task<QString> saveFile(QByteArray bytes, QString path) {
    const QString line = QStringLiteral("saving file with path [") + path + QLatin1Char(']');
    qDebug().noquote() << line;
    toolsLog(line);
    QSaveFile file(path);
    // A short write counts as a failure; without commit the target is left untouched and the
    // temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
    }
    co_return path;
}

}  // namespace ZarvinSdk
