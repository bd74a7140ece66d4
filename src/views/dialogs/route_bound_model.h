#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

#include "support/tools/tools_navigator.h"
#include "support/utils/lifetime.h"

// A dialog's view model: it knows the route that shows its dialog (found from its QML parent, or
// set by a test) and whether that route is still shown.
class RouteBoundModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ToolsRoute* route READ route WRITE setRoute NOTIFY routeChanged)

public:
    explicit RouteBoundModel(QObject* parent = nullptr) : QObject(parent) {}

    ToolsRoute* route() const { return route_; }
    void setRoute(ToolsRoute* route) {
        if (route_ == route) return;
        route_ = route;
        emit routeChanged();
    }
    bool isShown() const;
    // Closes the own route with the result.
    void closeRoute(RouteResult result = RouteResult::none());

    void classBegin() override {}
    void componentComplete() override {
        if (!route_) setRoute(ToolsNavigator::routeOf(parent()));
    }

signals:
    void routeChanged();
    // QML drops the keyboard focus.
    void focusDropped();

protected:
    // Coroutines take a guard and check it after each await.
    Lifetime lifetime_;

private:
    QPointer<ToolsRoute> route_;
};
