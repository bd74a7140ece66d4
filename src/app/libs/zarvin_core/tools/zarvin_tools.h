#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

#include "support/utils/async.h"

// The small tools of the configuration loader. They sit in their own namespace because the
// application's link joining has the same name and a different rule (it drops a doubled "/").
namespace ZarvinSdk {

// "[ZARVIN SDK] " + message on the debug output (not through the logger).
void toolsLog(const QString& message);

// Raises AppBuilderException(message, cause, stack); an AppBuilderException given as the cause
// hands over its own cause and stack instead (one level of wrapping).
[[noreturn]] void throwError(const QString& message, const std::exception_ptr& cause, const QString& stack);
[[noreturn]] void throwError(const QString& message, const QString& cause, const QString& stack);

// `base` + `link` with no separator added when the link is relative (does not begin with "http" in
// any letter case), else the link; every "///" in the result becomes "//".
QString useGlobalLinkIfNeed(const QString& link, const QString& base);

// GETs useGlobalLinkIfNeed(path, base) with a plain client and returns the body. Any failure,
// a status outside 200..299 included, is an AppBuilderException. `maxBytes` > 0 caps the body.
Task<QByteArray> loadFile(QString base, QString path, qint64 maxBytes = 0);

// Writes `bytes` to `path` atomically, replacing any content; the folder must exist. Returns the path.
Task<QString> saveFile(QByteArray bytes, QString path);

}  // namespace ZarvinSdk
