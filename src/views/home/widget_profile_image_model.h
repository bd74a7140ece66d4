#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QUrl>

#include "views/widgets/context_view_model.h"

// The picture shown in place of a missing or failed client photo.
struct ProfilePlaceholder {
    QUrl source;  // qrc asset or network address
    bool isSvg = false;
    bool tinted = false;  // the built-in picture, drawn in `tint`
    QColor tint;
    QColor background;

    bool operator==(const ProfilePlaceholder&) const = default;
};

// The round client photo, or a placeholder.
class WidgetProfileImageModel : public ContextViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The client's photo (http(s) only); empty when there is none.
    Q_PROPERTY(QUrl photo READ photo NOTIFY changed)
    // The photo and the placeholder picture cut to a circle, through the rounded image provider.
    Q_PROPERTY(QUrl photoSource READ photoSource NOTIFY changed)
    Q_PROPERTY(QUrl placeholderSource READ placeholderSource NOTIFY changed)
    Q_PROPERTY(QColor placeholderBackground READ placeholderBackground NOTIFY changed)

public:
    explicit WidgetProfileImageModel(QObject* parent = nullptr) : ContextViewModel(parent) {}

    QUrl photo() const { return photo_; }
    QUrl photoSource() const;
    QUrl placeholderSource() const;
    QColor placeholderBackground() const { return placeholder_.background; }

    static ProfilePlaceholder getPlaceholder();
    static ProfilePlaceholder getDefaultPlaceholder();

protected:
    void rebuild() override;

private:
    QUrl photo_;
    ProfilePlaceholder placeholder_;
};
