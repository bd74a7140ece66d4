#pragma once

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "support/tools/tools_navigator.h"
#include "support/utils/clock.h"

// The full-screen progress overlay: up while at least one piece of work asked for it. It lives on
// the outer frame's own navigator, so it stands above everything, dialogs included.
class ToolsProgressIndicator : public QObject {
    Q_OBJECT

public:
    using RequestKey = quint64;
    // Returns the overlay's content; read each time a route is made.
    using Look = std::function<RoutePage()>;

    struct DialogParams {
        RequestKey key = 0;
        bool isCancelable = true;
        std::function<void()> onCancel;
    };

    static constexpr std::chrono::milliseconds hideDelay{100};
    static constexpr int fadeDuration = 500;  // ms
    static inline const QString routeName = QStringLiteral("ToolsProgressIndicatorRoute");

    explicit ToolsProgressIndicator(QObject* parent = nullptr);
    ~ToolsProgressIndicator() override;

    // Makes the outer navigator with the application frame as its only page. Requests shown before
    // stay pending until the next show or hide.
    ToolsNavigator* build(RoutePage applicationFrame);
    ToolsNavigator* navigator() const { return navigator_.get(); }

    // Adds a request and returns its key at once.
    RequestKey show(bool isCancelable = true, std::function<void()> onCancel = {});
    // After the hide delay, drops every pending request with the key; the overlay goes with the last.
    void hide(RequestKey key);

    void setLook(Look look) { look_ = std::move(look); }
    static RoutePage defaultLook();

    ToolsRoute* shownRoute() const { return route_; }
    const std::vector<DialogParams>& pending() const { return pending_; }

private:
    void update();
    void onBack();

    std::unique_ptr<ToolsNavigator> navigator_;
    std::vector<DialogParams> pending_;
    // The hide delays under way: they end with the indicator, not after it.
    std::vector<Clock::Timer> hiding_;
    QPointer<ToolsRoute> route_;
    Look look_ = &ToolsProgressIndicator::defaultLook;
    RequestKey nextKey_ = 1;
};
