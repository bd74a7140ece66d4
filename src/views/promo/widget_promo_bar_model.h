#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <memory>

#include "app/models/app_context.h"
#include "views/widgets/designed_view_model.h"
#include "views/widgets/endless_pager.h"

// The promotion pager: the recommendation pages (four dishes each, the last with the rest) then one
// page per promotion, the endless page position and the sizes of its frame. One model lives on across
// the home screen's rebuilds and takes the new lists each time.
class WidgetPromoBarModel : public DesignedViewModel, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // Lists as PromoItems::toVariantList gives them.
    Q_PROPERTY(QVariantList promotions READ promotions WRITE setPromotions NOTIFY promotionsChanged REQUIRED)
    Q_PROPERTY(QVariantList recommendations READ recommendations WRITE setRecommendations NOTIFY
                   recommendationsChanged REQUIRED)
    // One entry per item: {isPromotion, promotion, dishCount, rows, columnRows}; rows are the dishes
    // two by two, bottom row first; columnRows are {dishes, shown} from the top down as drawn.
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(bool isSinglePromotion READ isSinglePromotion NOTIFY itemsChanged)
    Q_PROPERTY(EndlessPager* pager READ pager CONSTANT)
    // Page count of the view: one page for a single item, else enough never to reach the end.
    Q_PROPERTY(int pageCount READ pageCount NOTIFY itemsChanged)
    Q_PROPERTY(int startPage READ startPage NOTIFY itemsChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius NOTIFY layoutChanged)
    Q_PROPERTY(qreal pageSide READ pageSide NOTIFY layoutChanged)
    Q_PROPERTY(qreal pageInsetX READ pageInsetX NOTIFY layoutChanged)
    Q_PROPERTY(qreal pageInsetY READ pageInsetY NOTIFY layoutChanged)
    Q_PROPERTY(qreal indicatorBottom READ indicatorBottom NOTIFY layoutChanged)
    // Room under a recommendation page, above the indicator.
    Q_PROPERTY(qreal dishesBottom READ dishesBottom NOTIFY layoutChanged)
    Q_PROPERTY(qreal dishGapX READ dishGapX NOTIFY layoutChanged)
    Q_PROPERTY(qreal dishGapY READ dishGapY NOTIFY layoutChanged)

public:
    // Far enough that no swipe reaches it; the auto-advance jumps back to small pages.
    static constexpr int endlessPageCount = 1000000;

    explicit WidgetPromoBarModel(QObject* parent = nullptr);
    ~WidgetPromoBarModel() override;

    QVariantList promotions() const { return promotions_; }
    void setPromotions(const QVariantList& promotions);
    QVariantList recommendations() const { return recommendations_; }
    void setRecommendations(const QVariantList& recommendations);
    // Both lists at once, as the home screen rebuilds.
    void setLists(const QList<Promotion>& promotions, const QList<Recommendation>& recommendations);

    QVariantList items() const { return items_; }
    int count() const { return static_cast<int>(items_.size()); }
    bool isSinglePromotion() const { return promotions_.size() == 1; }
    EndlessPager* pager() { return &pager_; }
    int pageCount() const { return count() == 1 ? 1 : endlessPageCount; }
    int startPage() const { return startPage_; }
    qreal cornerRadius() const;
    qreal pageSide() const;
    qreal pageInsetX() const;
    qreal pageInsetY() const;
    qreal indicatorBottom() const;
    qreal dishesBottom() const;
    qreal dishGapX() const;
    qreal dishGapY() const;

    // The dish pages and promotions in display order.
    static QVariantList buildItems(const QList<Promotion>& promotions,
                                   const QList<Recommendation>& recommendations);
    // The addresses loaded ahead of display: promotions first, then dishes, empty ones left out.
    static QStringList coverAddresses(const QList<Promotion>& promotions,
                                      const QList<Recommendation>& recommendations);
    // The page to stand on after the item count changed: the same item, ten rounds in, or the only
    // page of a single item.
    static int pageForCount(qreal position, int oldCount, int newCount);

    // Loads the covers into the image caches (promotions first).
    Q_INVOKABLE void preloadCovers();

signals:
    void promotionsChanged();
    void recommendationsChanged();
    void itemsChanged();
    void layoutChanged();
    // The view moves to `page` without animation.
    void jumpRequested(int page);

public:
    void classBegin() override { complete_ = false; }
    void componentComplete() override;

protected:
    void read() override;

private:
    void rebuild();

    QVariantList promotions_;
    QVariantList recommendations_;
    QVariantList items_;
    EndlessPager pager_;
    int startPage_ = -1;
    bool complete_ = true;  // QML sets both lists before the first build
};
