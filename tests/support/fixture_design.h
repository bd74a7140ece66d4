#pragma once

#include <QColor>

#include "app/singletons/text_style_value.h"
#include "views/widgets/designed_view_model.h"

// The test pages' own backgrounds, lines and text styles (QML type FixtureDesign of the module
// Lumeno.Fixtures), picked for the active variant as the screens' view models pick theirs, so a
// page follows a design or scale change through typed properties.
class FixtureDesign : public DesignedViewModel {
    Q_OBJECT
    // The home screen's page, its card column and the promotion pager's background.
    Q_PROPERTY(QColor screenColor READ screenColor NOTIFY changed)
    Q_PROPERTY(QColor columnColor READ columnColor NOTIFY changed)
    Q_PROPERTY(QColor pagerColor READ pagerColor NOTIFY changed)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY changed)
    // Hints and underlines.
    Q_PROPERTY(QColor faintColor READ faintColor NOTIFY changed)
    Q_PROPERTY(QColor borderColor READ borderColor NOTIFY changed)
    // Text styles, scaled.
    Q_PROPERTY(TextStyleValue numberStyle READ numberStyle NOTIFY changed)
    Q_PROPERTY(TextStyleValue fieldStyle READ fieldStyle NOTIFY changed)

public:
    // Registers the type; call before a page that imports Lumeno.Fixtures is loaded.
    static void registerType();

    explicit FixtureDesign(QObject* parent = nullptr);

    QColor screenColor() const { return screenColor_; }
    QColor columnColor() const { return columnColor_; }
    QColor pagerColor() const { return pagerColor_; }
    QColor textColor() const { return textColor_; }
    QColor faintColor() const { return faintColor_; }
    QColor borderColor() const { return borderColor_; }
    TextStyleValue numberStyle() const { return numberStyle_; }
    TextStyleValue fieldStyle() const { return fieldStyle_; }

protected:
    void read() override;

private:
    QColor screenColor_;
    QColor columnColor_;
    QColor pagerColor_;
    QColor textColor_;
    QColor faintColor_;
    QColor borderColor_;
    TextStyleValue numberStyle_;
    TextStyleValue fieldStyle_;
};
