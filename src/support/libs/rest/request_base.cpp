/*
 * Supplies the non-template helpers of RequestBase: the text catchInternalError logs for a
 * failure, the write of that text to the request log, and the error toast shown through
 * RequestToasts when one is registered.
 */
#include "support/libs/rest/request_base.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "support/libs/rest/rest_log.h"

namespace {
QString demangled(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // When demangling fails the raw type name is kept; std::free accepts the null result.
    const QString text = QString::fromUtf8(status == 0 && readable ? readable : name);
    std::free(readable);
    return text;
}
}  // namespace

QString request_base_detail::internalErrorText(const std::exception_ptr& error) {
    const QString text = errorText(error);
    try {
        // Rethrowing sorts the error: a traced error adds its stack trace, a standard exception
        // its demangled type name, anything else is marked unknown.
        std::rethrow_exception(error);
    } catch (const ErrorWithStackTrace& traced) {
        return QStringLiteral("\n\nException[\n") + text + QStringLiteral("\n]\n") + traced.stackTrace() +
               QStringLiteral("\n\n");
    } catch (const std::exception& e) {
        return QStringLiteral("\n\nException[") + demangled(typeid(e).name()) + QStringLiteral("][\n") +
               text + QStringLiteral("\n]");
    } catch (...) {
    }
    return QStringLiteral("\n\nException[unknown][\n") + text + QStringLiteral("\n]");
}

void request_base_detail::logInternalError(const QString& text) {
    RestLog::error(QStringLiteral("RequestBase catchInternalError"), text);
}

void request_base_detail::showErrorToast(const QString& text) {
    // Without a registered toast service the text is dropped.
    if (di.isRegistered<RequestToasts>()) di.get<RequestToasts>()->showError(text);
}
