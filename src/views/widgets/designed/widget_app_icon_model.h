#pragma once

#include <QColor>
#include <QQmlParserStatus>
#include <QUrl>

#include "views/widgets/designed_view_model.h"

// The tinted icon's image address: the asset in the given colour, else the variant's default tint.
// It installs the tinting image provider on its engine.
class WidgetAppIconModel : public DesignedViewModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString assetPath READ assetPath WRITE setAssetPath NOTIFY changed)
    // A colour reset (undefined in QML) stands for "not given".
    Q_PROPERTY(QColor color READ color WRITE setColor RESET resetColor NOTIFY changed)
    Q_PROPERTY(QColor tint READ tint NOTIFY changed)
    Q_PROPERTY(QUrl source READ source NOTIFY changed)

public:
    explicit WidgetAppIconModel(QObject* parent = nullptr);

    QString assetPath() const { return assetPath_; }
    void setAssetPath(const QString& path) { setInput(assetPath_, path); }
    QColor color() const { return color_; }
    void setColor(const QColor& color) { setInput(color_, color); }
    void resetColor() { setInput(color_, QColor()); }
    QColor tint() const { return tint_; }
    QUrl source() const { return source_; }

    void classBegin() override;
    void componentComplete() override {}

protected:
    void read() override;

private:
    QString assetPath_;
    QColor color_;
    QColor tint_;
    QUrl source_;
};
