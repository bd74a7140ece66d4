/*
 * Declares the indicator's inputs, the derived showsDots, showsText and text, and one read-only
 * property per field of a private Look. QML must supply count and currentIndex. The design
 * properties all read look_ and share designChanged, so a variant or theme change refreshes them
 * together.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QString>

#include "app/singletons/text_style_value.h"
#include "app/tools/design_follower.h"

// The page indicator of the pagers: nothing for 0 or 1 pages, a dot per page for 2 to 5, the text
// "i / n" from 6 pages. Colours and the text style follow the variant and the theme; the style keeps
// its design size, and the sizes are logical pixels.
class WidgetSliderIndicatorModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY countChanged REQUIRED)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged REQUIRED)
    Q_PROPERTY(bool showsDots READ showsDots NOTIFY countChanged)
    Q_PROPERTY(bool showsText READ showsText NOTIFY countChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

    Q_PROPERTY(QColor boxColor READ boxColor NOTIFY designChanged)
    Q_PROPERTY(double boxRadius READ boxRadius NOTIFY designChanged)
    Q_PROPERTY(QColor currentDotColor READ currentDotColor NOTIFY designChanged)
    Q_PROPERTY(double currentDotSize READ currentDotSize NOTIFY designChanged)
    Q_PROPERTY(QColor otherDotColor READ otherDotColor NOTIFY designChanged)
    Q_PROPERTY(QColor otherDotBorderColor READ otherDotBorderColor NOTIFY designChanged)
    Q_PROPERTY(double otherDotBorderWidth READ otherDotBorderWidth NOTIFY designChanged)
    Q_PROPERTY(double otherDotSize READ otherDotSize NOTIFY designChanged)
    Q_PROPERTY(QColor textBoxColor READ textBoxColor NOTIFY designChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY designChanged)
    Q_PROPERTY(TextStyleValue textStyle READ textStyle NOTIFY designChanged)

public:
    // From this many pages the count is written as text.
    static constexpr int textThreshold = 6;

    // Reads the Look before the follower is built, matching the declaration order of look_ and
    // design_.
    explicit WidgetSliderIndicatorModel(QObject* parent = nullptr);

    int count() const { return count_; }
    void setCount(int count);
    int currentIndex() const { return currentIndex_; }
    void setCurrentIndex(int index);
    // A count of 1 shows nothing, 5 shows dots, and 6 switches to text.
    bool showsDots() const { return count_ >= 2 && count_ < textThreshold; }
    // Notifies through countChanged, like showsDots, since both depend on count alone.
    bool showsText() const { return count_ >= textThreshold; }
    QString text() const;

    QColor boxColor() const { return look_.boxColor; }
    double boxRadius() const { return look_.boxRadius; }
    QColor currentDotColor() const { return look_.currentDotColor; }
    double currentDotSize() const { return look_.currentDotSize; }
    QColor otherDotColor() const { return look_.otherDotColor; }
    QColor otherDotBorderColor() const { return look_.otherDotBorderColor; }
    double otherDotBorderWidth() const { return look_.otherDotBorderWidth; }
    double otherDotSize() const { return look_.otherDotSize; }
    QColor textBoxColor() const { return look_.textBoxColor; }
    QColor textColor() const { return look_.textColor; }
    TextStyleValue textStyle() const { return look_.textStyle; }

signals:
    void countChanged();
    void currentIndexChanged();
    // Emitted by both setters, since the text depends on count and index.
    void textChanged();
    void designChanged();

private:
    // The variant's visual parameters; fields a variant leaves unset keep these defaults.
    struct Look {
        QColor boxColor;
        double boxRadius = 0;
        QColor currentDotColor;
        // No variant changes it, so the current dot is always 10.
        double currentDotSize = 10;
        QColor otherDotColor;
        QColor otherDotBorderColor;
        double otherDotBorderWidth = 0;
        double otherDotSize = 10;
        QColor textBoxColor;
        QColor textColor;
        TextStyleValue textStyle;
    };
    // Static: reads the global design and theme, not this object's state.
    static Look readLook();

    // Never negative after setCount.
    int count_ = 0;
    int currentIndex_ = 0;
    Look look_;
    // Declared after look_, which its callback overwrites.
    DesignFollower design_;
};
