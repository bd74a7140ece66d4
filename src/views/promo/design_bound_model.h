#pragma once

#include <QObject>
#include <memory>

template <class T>
class EventBusSubscriber;
struct EventDesignUpdate;
class ServiceDisplayScale;

// A view model that reads the design and the display scale: `designChanged` is called on every
// EventDesignUpdate and display-scale change, for as long as the model lives.
class DesignBoundModel : public QObject {
    Q_OBJECT

public:
    explicit DesignBoundModel(QObject* parent = nullptr);
    ~DesignBoundModel() override;

protected:
    virtual void designChanged() = 0;

private:
    std::shared_ptr<EventBusSubscriber<EventDesignUpdate>> designUpdates_;
    std::weak_ptr<ServiceDisplayScale> scale_;
    std::uint64_t scaleListener_ = 0;
};
