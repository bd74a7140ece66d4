/*
 * Holds the visible toasts as list model rows in the order they were shown, each with its own id
 * and a single-shot timer that closes it after displayTime. show appends a row and close removes
 * one, both inside the matching begin/end row calls and followed by countChanged, so attached
 * views stay in step.
 */
#include "support/tools/tools_toast.h"

#include <algorithm>

#include "support/app/app_support.h"

ToolsToast::ToolsToast(QObject* parent) : QAbstractListModel(parent) {}

int ToolsToast::show(const QString& text, const QColor& color) {
    // Ids grow from 1 and are never reused, so a late close for a toast already gone finds nothing
    // and returns.
    const int id = nextId_++;
    const int row = count();
    beginInsertRows({}, row, row);
    toasts_.push_back(
        {id, text, color, Clock::instance().singleShot(displayTime, [this, id] { close(id); })});
    endInsertRows();
    emit countChanged();
    return id;
}

int ToolsToast::showError(const QString& text) {
    return show(text, AppSupport::colorToastError);
}

int ToolsToast::showMessage(const QString& text) {
    return show(text, AppSupport::colorToastMessage);
}

void ToolsToast::close(int toastId) {
    const auto found =
        std::find_if(toasts_.begin(), toasts_.end(), [toastId](const Toast& t) { return t.id == toastId; });
    if (found == toasts_.end()) return;
    // Cancelling keeps the timer from closing the row again; when close runs from that timer, arm
    // already holds its own copy of the callback.
    found->timer.cancel();
    const int row = static_cast<int>(found - toasts_.begin());
    beginRemoveRows({}, row, row);
    toasts_.erase(found);
    endRemoveRows();
    emit countChanged();
}

int ToolsToast::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ToolsToast::data(const QModelIndex& index, int role) const {
    // Rows past the end give an empty value instead of an out-of-range read.
    if (!index.isValid() || index.row() >= count()) return {};
    const Toast& toast = toasts_[static_cast<size_t>(index.row())];
    switch (role) {
        case IdRole:
            return toast.id;
        case TextRole:
            return toast.text;
        case ColorRole:
            return toast.color;
        default:
            return {};
    }
}

QHash<int, QByteArray> ToolsToast::roleNames() const {
    return {{IdRole, "toastId"}, {TextRole, "text"}, {ColorRole, "toastColor"}};
}
