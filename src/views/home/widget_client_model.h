/*
 * Declares the client card's view model. rebuild() sets the plain fields, which are announced
 * through changed, and the design-dependent styles gathered in Look, which are announced through
 * lookChanged. Each getter reads a stored field directly, except bottomShown, which is derived
 * from bottomText.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>

#include "views/widgets/context_view_model.h"

// The known client's card: photo, greeting label and name, the client's points while bonus earning is
// on, and below them the client greeting or, when the pager shows only recommendations, their title.
class WidgetClientModel : public ContextViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // Reference height (scaled by height): 208 with a bottom text, 100 without.
    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY changed)
    Q_PROPERTY(QString greetingLabel READ greetingLabel NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool pointsShown READ pointsShown NOTIFY changed)
    Q_PROPERTY(QString pointsLabel READ pointsLabel NOTIFY changed)
    Q_PROPERTY(QString pointsText READ pointsText NOTIFY changed)
    Q_PROPERTY(QString bottomText READ bottomText NOTIFY changed)
    Q_PROPERTY(bool bottomShown READ bottomShown NOTIFY changed)

    Q_PROPERTY(QColor textColor READ textColor NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue labelStyle READ labelStyle NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue nameStyle READ nameStyle NOTIFY lookChanged)
    Q_PROPERTY(TextStyleValue bottomStyle READ bottomStyle NOTIFY lookChanged)

public:
    explicit WidgetClientModel(QObject* parent = nullptr) : ContextViewModel(parent) {}

    bool shown() const { return shown_; }
    double cardHeight() const { return cardHeight_; }
    QString greetingLabel() const { return greetingLabel_; }
    QString name() const { return name_; }
    bool pointsShown() const { return pointsShown_; }
    QString pointsLabel() const { return pointsLabel_; }
    QString pointsText() const { return pointsText_; }
    QString bottomText() const { return bottomText_; }
    // True exactly when rebuild set a bottom text, which in turn requires a client.
    bool bottomShown() const { return !bottomText_.isEmpty(); }

    QColor textColor() const { return look_.textColor; }
    TextStyleValue labelStyle() const { return look_.labelStyle; }
    TextStyleValue nameStyle() const { return look_.nameStyle; }
    TextStyleValue bottomStyle() const { return look_.bottomStyle; }

protected:
    void rebuild() override;

private:
    // The defaulted operator== compares all four members together, so a whole look can be checked
    // for equality at once.
    struct Look {
        QColor textColor;
        TextStyleValue labelStyle;
        TextStyleValue nameStyle;
        TextStyleValue bottomStyle;
        bool operator==(const Look&) const = default;
    };

    bool shown_ = false;
    // 100 is the height rebuild picks without a bottom text, so the card has that height before
    // the first rebuild.
    double cardHeight_ = 100;
    QString greetingLabel_;
    QString name_;
    bool pointsShown_ = false;
    QString pointsLabel_;
    QString pointsText_;
    // Empty when no client is shown.
    QString bottomText_;
    Look look_;
};
