#pragma once

#include <QColor>
#include <QJSValue>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>

#include "app/singletons/text_style_value.h"
#include "support/utils/async.h"
#include "views/widgets/designed_view_model.h"

class UtilsTimer;

// The corner radius of both button kinds: the design's "button_border_radius", else 4 in basic and
// square corners in the other variants.
double appButtonRadius();

// Decides a primary (`WidgetAppButton.qml`) or outlined (`WidgetAppButtonSecondary.qml`) button: its
// colours, label and radius by variant, and the busy flag that drops taps while an action runs.
//
// The action is `tapAction`, a function; when it returns a thenable (a Promise, see
// `actionPromise`) the button stays busy until that settles. C++ users give `setAction` instead. A
// failure (a throw, a rejection, a failed task) passes on to the unhandled-error handler.
class WidgetAppButtonModel : public DesignedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY changed)
    Q_PROPERTY(bool secondary READ secondary WRITE setSecondary NOTIFY changed)
    Q_PROPERTY(QJSValue tapAction READ tapAction WRITE setTapAction NOTIFY tapActionChanged)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(bool showsLabel READ showsLabel NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(double borderWidth READ borderWidth NOTIFY changed)
    Q_PROPERTY(QColor labelColor READ labelColor NOTIFY changed)
    Q_PROPERTY(TextStyleValue labelStyle READ labelStyle NOTIFY changed)
    Q_PROPERTY(double radius READ radius NOTIFY changed)
    Q_PROPERTY(bool showsOverlay READ showsOverlay NOTIFY changed)
    Q_PROPERTY(QColor overlayColor READ overlayColor NOTIFY changed)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)

public:
    explicit WidgetAppButtonModel(QObject* parent = nullptr);
    ~WidgetAppButtonModel() override;

    QString text() const { return text_; }
    void setText(const QString& text) { setInput(text_, text); }
    bool isEnabled() const { return isEnabled_; }
    void setEnabled(bool enabled) { setInput(isEnabled_, enabled); }
    bool secondary() const { return secondary_; }
    void setSecondary(bool secondary) { setInput(secondary_, secondary); }
    QJSValue tapAction() const { return tapAction_; }
    void setTapAction(const QJSValue& action);
    void setAction(std::function<Task<void>()> action) { action_ = std::move(action); }

    QString label() const { return label_; }
    bool showsLabel() const { return !label_.isEmpty(); }
    QColor background() const { return background_; }
    double borderWidth() const { return borderWidth_; }
    QColor labelColor() const { return labelColor_; }
    TextStyleValue labelStyle() const { return labelStyle_; }
    double radius() const { return radius_; }
    bool showsOverlay() const { return overlayColor_.isValid(); }
    QColor overlayColor() const { return overlayColor_.isValid() ? overlayColor_ : QColor(Qt::transparent); }
    bool isBusy() const { return isBusy_; }
    bool isPressTimerActive() const;

    // The press effect's tap: runs the action unless disabled (primary only) or already busy.
    Q_INVOKABLE void handleTap();
    // Finger down and up on an enabled primary button: a 5 s press timer, with no other effect.
    Q_INVOKABLE void tapDown();
    Q_INVOKABLE void tapUp();
    // Ends the busy run `token`.
    void settle(int token);

signals:
    void tapActionChanged();
    void isBusyChanged();

protected:
    void read() override;

private:
    void setBusy(bool busy);
    void runAction();

    QString text_;
    bool isEnabled_ = true;
    bool secondary_ = false;
    QJSValue tapAction_;
    std::function<Task<void>()> action_;

    QString label_;
    QColor background_;
    double borderWidth_ = 1;
    QColor labelColor_;
    TextStyleValue labelStyle_;
    double radius_ = 0;
    QColor overlayColor_;
    bool isBusy_ = false;
    int busyToken_ = 0;
    std::shared_ptr<UtilsTimer> pressTimer_;
};

// One run of a thenable action: its settle callbacks, which pass a failure on even when the button
// has gone meanwhile.
class WidgetAppButtonRun : public QObject {
    Q_OBJECT

public:
    WidgetAppButtonRun(WidgetAppButtonModel* button, int token) : button_(button), token_(token) {}

    Q_INVOKABLE void resolved();
    Q_INVOKABLE void rejected(const QJSValue& reason);

private:
    QPointer<WidgetAppButtonModel> button_;
    const int token_;
};

// A view model's asynchronous action for a kit button: starts `task` and returns a Promise of its end
// in the engine of `owner` (rejected with the error's text). Without an engine the task just runs.
QJSValue actionPromise(const QObject* owner, Task<void> task);
