#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QQmlEngine>
#include <chrono>
#include <vector>

#include "support/utils/clock.h"

// Short notifications at the top of the window; ToolsToastOverlay.qml draws them. Each stays for
// the display time unless tapped.
class ToolsToast : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the toasts are a service")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr std::chrono::milliseconds displayTime{7000};

    explicit ToolsToast(QObject* parent = nullptr);

    // Each returns at once; the id is that of the new toast.
    int show(const QString& text, const QColor& color);
    int showError(const QString& text);
    int showMessage(const QString& text);
    // A tap on the toast, or its time is up.
    Q_INVOKABLE void close(int toastId);

    int count() const { return static_cast<int>(toasts_.size()); }
    QString textAt(int row) const { return toasts_.at(static_cast<size_t>(row)).text; }
    QColor colorAt(int row) const { return toasts_.at(static_cast<size_t>(row)).color; }

    enum Roles { IdRole = Qt::UserRole + 1, TextRole, ColorRole };
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Toast {
        int id;
        QString text;
        QColor color;
        Clock::Timer timer;
    };
    std::vector<Toast> toasts_;
    int nextId_ = 1;
};
