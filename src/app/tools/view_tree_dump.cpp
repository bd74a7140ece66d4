#include "app/tools/view_tree_dump.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSaveFile>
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

// Whether `child` of a view's content is a delegate the view holds for a row: one it has pooled for
// reuse stays visible but is no longer drawn, and the view answers with another item or none at its
// place.
bool holdsRow(QQuickItem* view, QQuickItem* child) {
    const QPointF centre = child->position() + QPointF(child->width(), child->height()) / 2;
    QQuickItem* held = nullptr;
    QMetaObject::invokeMethod(view, "itemAt", Q_RETURN_ARG(QQuickItem*, held), Q_ARG(qreal, centre.x()),
                              Q_ARG(qreal, centre.y()));
    return held == child;
}

// `view`, when given, is the view whose content `item` is.
void collect(QQuickItem* item, qreal parentOpacity, const std::optional<QRectF>& clip, QJsonArray& out,
             QQuickItem* view = nullptr) {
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
    QQuickItem* const content =
        item->inherits("QQuickItemView") ? item->property("contentItem").value<QQuickItem*>() : nullptr;
    for (QQuickItem* child : item->childItems()) {
        if (view && !holdsRow(view, child)) continue;
        collect(child, opacity, inner, out, child == content ? item : nullptr);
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
