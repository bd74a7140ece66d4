#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

#include "app/tools/design_follower.h"

// The effective design and the display scale for QML, one instance per engine. Every property
// notifies through `changed`, emitted on EventDesignUpdate and on each display-scale change, so a
// binding that reads any of them re-evaluates. Screens use the `Design` singleton on top of it.
class DesignValues : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString preset READ preset NOTIFY changed)
    Q_PROPERTY(QString variant READ variant NOTIFY changed)
    Q_PROPERTY(bool isBasic READ isBasic NOTIFY changed)
    Q_PROPERTY(bool isModern READ isModern NOTIFY changed)
    Q_PROPERTY(bool onlyBasic READ onlyBasic NOTIFY changed)
    Q_PROPERTY(bool onlyModern READ onlyModern NOTIFY changed)
    Q_PROPERTY(QString colorTheme READ colorTheme NOTIFY changed)
    Q_PROPERTY(bool isDark READ isDark NOTIFY changed)
    Q_PROPERTY(bool isLight READ isLight NOTIFY changed)
    Q_PROPERTY(double dividerSize READ dividerSize NOTIFY changed)
    Q_PROPERTY(QUrl designedAsset READ designedAsset NOTIFY changed)
    Q_PROPERTY(bool upperCase READ upperCase NOTIFY changed)
    Q_PROPERTY(double widthFactor READ widthFactor NOTIFY changed)
    Q_PROPERTY(double heightFactor READ heightFactor NOTIFY changed)
    Q_PROPERTY(double fontFactor READ fontFactor NOTIFY changed)

public:
    explicit DesignValues(QObject* parent = nullptr);

    int revision() const { return revision_; }
    QString preset() const { return preset_; }
    // "basic", "classic" or "modern" as configSwitch chooses: basic for any other preset.
    QString variant() const { return variant_; }
    bool isBasic() const { return preset_ == QLatin1String("basic"); }
    bool isModern() const { return preset_ == QLatin1String("modern"); }
    bool onlyBasic() const { return variant_ == QLatin1String("basic"); }
    bool onlyModern() const { return variant_ == QLatin1String("modern"); }
    // "light" or "dark".
    QString colorTheme() const { return colorTheme_; }
    bool isDark() const { return colorTheme_ == QLatin1String("dark"); }
    bool isLight() const { return colorTheme_ == QLatin1String("light"); }
    double dividerSize() const { return dividerSize_; }
    QUrl designedAsset() const { return designedAsset_; }
    bool upperCase() const { return upperCase_; }
    double widthFactor() const { return widthFactor_; }
    double heightFactor() const { return heightFactor_; }
    double fontFactor() const { return fontFactor_; }

signals:
    void changed();

private:
    // Takes a new snapshot of the design and the scale.
    void read();
    void refresh();

    int revision_ = 0;
    QString preset_;
    QString variant_;
    QString colorTheme_;
    double dividerSize_ = 1;
    QUrl designedAsset_;
    bool upperCase_ = true;
    double widthFactor_ = 1;
    double heightFactor_ = 1;
    double fontFactor_ = 1;

    DesignFollower design_{[this] { refresh(); }};
};
