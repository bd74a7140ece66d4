#include "app/tools/view_tree_dump.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
#include <QSet>
#include <memory>

#include "support/utils/clock.h"

namespace ViewTreeDump {
namespace {
constexpr auto kThrottle = std::chrono::milliseconds(100);

QJsonObject rectJson(const QRectF& rect) {
    return {{QStringLiteral("x"), rect.x()},
            {QStringLiteral("y"), rect.y()},
            {QStringLiteral("w"), rect.width()},
            {QStringLiteral("h"), rect.height()}};
}

// The delegates a view shows or keeps ready for its rows. A delegate it pools for reuse stays visible
// but is no longer drawn.
QSet<QQuickItem*> rowDelegates(QQuickItem* view) {
    QSet<QQuickItem*> rows;
    const int count = view->property("count").toInt();
    for (int row = 0; row < count; ++row) {
        QQuickItem* delegate = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, delegate), Q_ARG(int, row));
        if (delegate) rows.insert(delegate);
    }
    return rows;
}

// `only`, when given, names the children of `item` that count (a view's content: its row delegates).
void collect(QQuickItem* item, qreal parentOpacity, const std::optional<QRectF>& clip, QJsonArray& out,
             const QSet<QQuickItem*>* only = nullptr) {
    if (!item->isVisible()) return;
    const qreal opacity = parentOpacity * item->opacity();
    if (opacity <= 0) return;
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF drawn = clip ? rect.intersected(*clip) : rect;
    const QString text = item->property("text").toString();
    if (!item->objectName().isEmpty() || !text.isEmpty()) {
        QJsonObject entry = rectJson(rect);
        entry.insert(QStringLiteral("name"), item->objectName());
        entry.insert(QStringLiteral("type"), QString::fromLatin1(item->metaObject()->className()));
        if (!text.isEmpty()) {
            entry.insert(QStringLiteral("text"), text);
            // A text's own colour and what its ancestors' opacity leaves of it, to tell its ink on the
            // screen.
            const QVariant color = item->property("color");
            if (color.metaType().id() == QMetaType::QColor) {
                entry.insert(QStringLiteral("color"), color.value<QColor>().name(QColor::HexArgb));
                entry.insert(QStringLiteral("opacity"), opacity);
            }
        }
        entry.insert(QStringLiteral("drawn"), rectJson(drawn));
        out.append(entry);
    }
    std::optional<QRectF> inner = clip;
    if (item->clip()) inner = drawn;
    QQuickItem* viewContent = nullptr;
    QSet<QQuickItem*> rows;
    if (item->inherits("QQuickItemView")) {
        viewContent = item->property("contentItem").value<QQuickItem*>();
        rows = rowDelegates(item);
    }
    for (QQuickItem* child : item->childItems()) {
        if (only && !only->contains(child)) continue;
        collect(child, opacity, inner, out, child == viewContent ? &rows : nullptr);
    }
}

struct Writer {
    QString path;
    QPointer<QQuickWindow> window;
    Clock::Timer pending;
    int sequence = 0;

    void write() {
        if (!window) return;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(snapshot(window, ++sequence).toJson(QJsonDocument::Compact));
        file.commit();
    }
};
}  // namespace

QJsonDocument snapshot(QQuickWindow* window, int sequence) {
    QJsonArray items;
    collect(window->contentItem(), 1.0, std::nullopt, items);
    return QJsonDocument(QJsonObject{
        {QStringLiteral("sequence"), sequence},
        {QStringLiteral("window"),
         QJsonObject{{QStringLiteral("w"), window->width()}, {QStringLiteral("h"), window->height()}}},
        {QStringLiteral("items"), items}});
}

void installFromEnvironment(QQuickWindow* window) {
    const QString path = qEnvironmentVariable("LUMENO_VIEW_TREE_FILE");
    if (path.isEmpty() || !window) return;
    auto writer = std::make_shared<Writer>();
    writer->path = path;
    writer->window = window;
    // At most one write per throttle period while frames keep coming; the last frame is always written.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [writer] {
            if (writer->pending.isActive()) return;
            writer->pending = Clock::instance().singleShot(kThrottle, [weak = std::weak_ptr(writer)] {
                if (const auto alive = weak.lock()) alive->write();
            });
        },
        Qt::QueuedConnection);
}
}  // namespace ViewTreeDump
