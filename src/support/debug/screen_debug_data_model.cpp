/*
 * Backs the debug-data page: it holds the payload, keeps a lower-cased search text, supplies
 * white-tinted icon sources and shares the payload's text filtered by that search as a file.
 * classBegin installs the tinted icon provider into the QML engine so the icon sources can be
 * resolved. Sharing writes the file first and then hands its path to the share sheet; any
 * exception from either step goes to the reporter of unhandled task errors.
 */
#include "support/debug/screen_debug_data_model.h"

#include <QDir>
#include <QFile>
#include <QQmlEngine>
#include <QStandardPaths>
#include <stdexcept>

#include "platform/share_sheet.h"
#include "support/tools/tinted_icon_provider.h"
#include "support/utils/async.h"

void ScreenDebugDataModel::setPayload(const QVariant& payload) {
    payload_ = payload.value<DebugPayload>();
    emit payloadChanged();
}

QString ScreenDebugDataModel::backIcon() {
    return TintedIconProvider::source(QStringLiteral("assets/icons/arrow_back.svg"), Qt::white);
}

QString ScreenDebugDataModel::shareIcon() {
    return TintedIconProvider::source(QStringLiteral("assets/icons/upload.svg"), Qt::white);
}

void ScreenDebugDataModel::classBegin() {
    TintedIconProvider::install(qmlEngine(this));
}

void ScreenDebugDataModel::onSearchChanged(const QString& text) {
    const QString lower = text.toLower();
    // The comparison is made on the lowered text, so typing "ABC" after "abc" emits nothing.
    if (lower == searchText_) return;
    searchText_ = lower;
    emit searchTextChanged();
}

QString ScreenDebugDataModel::writeShareFile() const {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(fileName);
    QFile file(path);
    // Truncate keeps no tail of an older, longer file; a failed open, a negative write count or a
    // failed flush all throw with the path and Qt's error string.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(payload_.toFilteredText(searchText_).toUtf8()) < 0 || !file.flush()) {
        throw std::runtime_error(
            QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
    }
    return path;
}

void ScreenDebugDataModel::onShareTap() {
    try {
        ShareSheet::instance().shareFile(writeShareFile(), fileName);
    } catch (...) {
        reportUnhandledTaskError(std::current_exception());
    }
}
