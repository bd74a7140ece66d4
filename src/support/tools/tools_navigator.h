#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QVariant>
#include <functional>
#include <vector>

#include "support/utils/async.h"

class QQuickItem;
class ToolsNavigator;

// How a route ended. Only `Value` carries a result: a dialog closed by the back action (`None`) or
// taken away by the navigator (`Dismissed`) can never read as a confirmation.
struct RouteResult {
    enum class Kind { None, Dismissed, Value };

    Kind kind = Kind::None;
    QVariant value;

    static RouteResult none() { return {}; }
    static RouteResult dismissed() { return {Kind::Dismissed, {}}; }
    static RouteResult of(QVariant value) { return {Kind::Value, std::move(value)}; }

    bool hasValue() const { return kind == Kind::Value; }
    // True only for a route closed with the value true.
    bool isTrue() const { return hasValue() && value.typeId() == QMetaType::Bool && value.toBool(); }
    bool operator==(const RouteResult& other) const { return kind == other.kind && value == other.value; }
};

// What a route shows: a QML file or a component, with the initial properties of its root object.
struct RoutePage {
    QUrl source;
    QPointer<QQmlComponent> component;
    QVariantMap properties;
};

// One entry of a navigator's stack, drawn by ToolsNavigatorView.qml.
class ToolsRoute : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("routes are made by ToolsNavigator")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(bool opaque READ opaque CONSTANT)
    Q_PROPERTY(Transition transition READ transition CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT)
    Q_PROPERTY(QUrl source READ source CONSTANT)
    Q_PROPERTY(QQmlComponent* component READ component CONSTANT)
    Q_PROPERTY(QVariantMap properties READ properties CONSTANT)
    Q_PROPERTY(bool current READ isCurrent NOTIFY currentChanged)
    Q_PROPERTY(bool covered READ isCovered NOTIFY coveredChanged)

public:
    enum class Transition { None, Fade, Slide };
    Q_ENUM(Transition)

    struct Spec {
        QString name;
        RoutePage page;
        // An opaque route is a page: it hides what lies beneath it. A transparent one (dialogs, the
        // progress overlay) lets it show through, but still takes every input.
        bool opaque = true;
        Transition transition = Transition::Fade;
        int duration = 200;  // of the entry animation, ms
        // Replaces the back action's default (closing the route without a result).
        std::function<void()> onBack;
    };

    QString name() const { return spec_.name; }
    bool opaque() const { return spec_.opaque; }
    bool isPage() const { return spec_.opaque; }
    Transition transition() const { return spec_.transition; }
    int duration() const { return spec_.duration; }
    QUrl source() const { return spec_.page.source; }
    QQmlComponent* component() const { return spec_.page.component; }
    QVariantMap properties() const { return spec_.page.properties; }
    bool isCurrent() const { return current_; }
    bool isCovered() const { return covered_; }
    ToolsNavigator* navigator() const { return navigator_; }

    // Completes once the route has left its navigator.
    Future<RouteResult> result() const { return result_.future(); }

signals:
    void currentChanged();
    void coveredChanged();

private:
    friend class ToolsNavigator;
    ToolsRoute(Spec spec, ToolsNavigator* navigator);

    Spec spec_;
    QPointer<ToolsNavigator> navigator_;
    Completer<RouteResult> result_;
    bool current_ = false;
    bool covered_ = false;
};

// A stack of routes with a result per route. Its first route is its first page, which stays.
// QML draws it with ToolsNavigatorView; the operations below are the whole behaviour.
class ToolsNavigator : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("navigators are made in C++")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // Told the name of each page route (not dialogs) that becomes the top route.
    using Observer = std::function<void(const QString& routeName)>;

    explicit ToolsNavigator(QObject* parent = nullptr);
    ~ToolsNavigator() override;

    // The navigator nearest to a view item: the one whose route holds it. Null when there is none.
    static ToolsNavigator* of(QObject* context);
    // The route that holds the item.
    static ToolsRoute* routeOf(QObject* context);

    // A fading page route named after the screen's file ("ScreenLogs.qml" -> "ScreenLogs").
    Task<RouteResult> push(RoutePage screen);
    // The platform's sliding page route; only the debug panel is opened this way.
    Task<RouteResult> pushPlatformStyle(RoutePage screen);
    // Any route; the caller awaits route->result() for its outcome.
    ToolsRoute* pushRoute(ToolsRoute::Spec spec);

    // Closes the top route with the result, when there is one above the first page.
    bool pop(RouteResult result = RouteResult::none());
    bool canPop() const { return routes_.size() > 1; }
    // Closes routes without a result down to the first page.
    void clearBackStack();
    // Takes a route away wherever it stands in the stack. The first page may go this way too.
    bool removeRoute(ToolsRoute* route, RouteResult result = RouteResult::dismissed());
    // The back action (Escape) on the given route, when it is the top one: its own back handler, or
    // else pop without a result. False when nothing handled it.
    Q_INVOKABLE bool back(ToolsRoute* route);

    void addObserver(Observer observer) { observers_.push_back(std::move(observer)); }

    int count() const { return static_cast<int>(routes_.size()); }
    ToolsRoute* top() const { return routes_.empty() ? nullptr : routes_.back(); }
    ToolsRoute* at(int index) const { return routes_.at(static_cast<size_t>(index)); }
    QStringList routeNames() const;

    // Model for the view: one row per route, bottom first.
    enum Roles { RouteRole = Qt::UserRole + 1 };
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    static QString screenName(const RoutePage& screen);
    // Registers the support library's QML module (Lumeno.Support); call before the first import.
    static void registerQmlModule();

signals:
    void countChanged();
    void topChanged();

private:
    static Task<RouteResult> awaitResult(Future<RouteResult> result);
    void updateFlags();

    std::vector<ToolsRoute*> routes_;
    std::vector<Observer> observers_;
    QPointer<ToolsRoute> lastReported_;
};

// QML face of the navigator operations, working on the navigator nearest to the calling item:
// Navigation.pop(this, true), Navigation.pop(this), Navigation.clearBackStack(this).
class ToolsNavigation : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Navigation)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE bool pop(QObject* context);
    Q_INVOKABLE bool pop(QObject* context, const QVariant& result);
    Q_INVOKABLE bool canPop(QObject* context) const;
    Q_INVOKABLE void clearBackStack(QObject* context);
    // Closes the route holding the item, wherever it stands.
    Q_INVOKABLE bool close(QObject* context, const QVariant& result);
};
