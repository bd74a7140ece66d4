#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <memory>

#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/models/app_context.h"
#include "app/singletons/design_values.h"
#include "app/singletons/text_style_value.h"
#include "app/tools/design_follower.h"

template <class T>
class EventBusSubscriber;
struct EventAppContextChanged;

// The active variant's colour or (scaled) text style by the variants' getter names.
#define VARIANT_VALUE(basic, classic, modern)                              \
    configSwitch([](const DesignConfigBasic& v) { return v.basic(); },     \
                 [](const DesignConfigClassic& v) { return v.classic(); }, \
                 [](const DesignConfigModern& v) { return v.modern(); })
#define VARIANT_STYLE(basic, classic, modern)                                               \
    TextStyleValue::of(textSwitch([](const DesignConfigBasic& v) { return v.basic(); },     \
                                  [](const DesignConfigClassic& v) { return v.classic(); }, \
                                  [](const DesignConfigModern& v) { return v.modern(); }))

// Base of the view models that read the current app context: they build once their QML inputs are
// set and build again on a new context, a design update and a display-scale change, which is when
// the home screen rebuilds the views it holds.
class ContextViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

public:
    explicit ContextViewModel(QObject* parent = nullptr);
    ~ContextViewModel() override;

    void classBegin() override {}
    // Inputs are set: the first build.
    void componentComplete() override;

    bool isBuilt() const { return built_; }

    // The current context, or null.
    static std::shared_ptr<const AppContext> context();
    // The context's order, or an order with every default; it lives as long as the pointer, without a
    // copy of the order's lines.
    static std::shared_ptr<const Order> currentOrder();
    // The colour in which the guest's cards and the payment dialog set numbers apart: the variant's
    // general colour. The modern dark theme makes that colour its dark ground, so there the numbers
    // take the theme's other accent, the secondary colour.
    static QColor numberAccentColor();

signals:
    // Emitted by every build: what the view shows was read again.
    void changed();
    // The view's colours, text styles and design sizes differ from the previous build's.
    void lookChanged();

protected:
    // Re-reads the context and the design and notifies.
    virtual void rebuild() = 0;
    // Builds again when the inputs were already set.
    void requestRebuild();
    // Takes the build's look (a value struct of colours, text styles and sizes) and notifies it only
    // when it differs: every laid-out row binds to it, so an unchanged look re-runs no binding.
    template <class Look>
    void setLook(Look& held, Look next) {
        if (next == held) return;
        held = std::move(next);
        emit lookChanged();
    }

private:
    bool built_ = false;
    DesignFollower design_{[this] { requestRebuild(); }};
    std::shared_ptr<EventBusSubscriber<EventAppContextChanged>> contextUpdates_;
};
