#pragma once

#include <QColor>
#include <QUrl>
#include <functional>
#include <optional>

#include "views/widgets/designed_view_model.h"

// What the progress indicator shows: the design's "preloader_file" as an image or SVG asset when it
// loaded at start, an empty box when it did not, or the rotating dots.
class WidgetAppProgressIndicatorModel : public DesignedViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Mode mode READ mode NOTIFY changed)
    Q_PROPERTY(QUrl source READ source NOTIFY changed)
    Q_PROPERTY(QColor dotColor READ dotColor NOTIFY changed)
    Q_PROPERTY(double dotRadius READ dotRadius NOTIFY changed)
    Q_PROPERTY(double dotSize READ dotSize NOTIFY changed)
    Q_PROPERTY(double gap READ gap NOTIFY changed)

public:
    enum class Mode { Dots, Image, Svg, Empty };
    Q_ENUM(Mode)

    struct Choice {
        Mode mode = Mode::Dots;
        QString assetPath;  // "assets/images/<name>" for Image and Svg
        bool operator==(const Choice&) const = default;
    };
    // The choice for a "preloader_file" value, `exists` telling which assets loaded.
    static Choice choose(const std::optional<QString>& preloaderFile,
                         const std::function<bool(const QString&)>& exists);

    explicit WidgetAppProgressIndicatorModel(QObject* parent = nullptr);

    Mode mode() const { return choice_.mode; }
    QUrl source() const;
    QColor dotColor() const { return dotColor_; }
    double dotRadius() const { return dotRadius_; }
    double dotSize() const { return dotSize_; }
    double gap() const { return gap_; }

protected:
    void read() override;

private:
    Choice choice_;
    QColor dotColor_;
    double dotRadius_ = 0;
    double dotSize_ = 12;
    double gap_ = 6;
};
