#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>

#include "app/tools/design_follower.h"

// Base of the view models whose outputs follow the design and the display scale: `read()` runs
// again and `changed` is emitted on EventDesignUpdate, on each scale change and on input changes.
class DesignedViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit DesignedViewModel(QObject* parent = nullptr) : QObject(parent) {}

signals:
    void changed();

protected:
    // Recomputes the outputs from the inputs and the current design.
    virtual void read() = 0;
    void refresh();

    // Assigns an input and refreshes when it differs.
    template <class T>
    void setInput(T& member, const T& value) {
        if (member == value) return;
        member = value;
        refresh();
    }

private:
    DesignFollower design_{[this] { refresh(); }};
};
