#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>

// The picture of WidgetBarcode: made when the widget is first shown and again whenever the data, the
// code type or the size change. A named symbology that fails (or any other type) is drawn as QR.
class WidgetBarcodeModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString data READ data WRITE setData NOTIFY dataChanged REQUIRED)
    Q_PROPERTY(QString codeType READ codeType WRITE setCodeType NOTIFY codeTypeChanged REQUIRED)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged REQUIRED)
    // A ground of its own under the code (transparent: none); the code then keeps a quiet zone.
    Q_PROPERTY(QColor ground READ ground WRITE setGround NOTIFY groundChanged)
    // The margin between the square's edge and the code.
    Q_PROPERTY(double quietZone READ quietZone NOTIFY groundChanged)
    // The SVG text, empty when no picture could be made.
    Q_PROPERTY(QString svg READ svg NOTIFY pictureChanged)
    // The picture as a data URL for an Image; empty without a picture.
    Q_PROPERTY(QUrl source READ source NOTIFY pictureChanged)
    Q_PROPERTY(bool hasPicture READ hasPicture NOTIFY pictureChanged)
    // "qr", "ean13", ...: the symbology drawn; empty without a picture.
    Q_PROPERTY(QString drawnType READ drawnType NOTIFY pictureChanged)
    // Counts the pictures made.
    Q_PROPERTY(int generation READ generation NOTIFY pictureChanged)

public:
    explicit WidgetBarcodeModel(QObject* parent = nullptr);

    QString data() const { return data_; }
    void setData(const QString& data);
    QString codeType() const { return codeType_; }
    void setCodeType(const QString& codeType);
    double size() const { return size_; }
    void setSize(double size);
    QColor ground() const { return ground_; }
    void setGround(const QColor& ground);
    // Four modules of a mid-sized QR code (about 33 modules with the zone).
    double quietZone() const { return ground_.alpha() > 0 ? size_ * 4 / 33 : 0; }
    // The ground that a code standing on `behind` needs: none where its black reads (black stands out
    // on `behind` more than white would), else `light`, which gets a quiet zone around the code.
    static QColor groundOn(const QColor& behind, const QColor& light);

    QString svg() const { return svg_; }
    QUrl source() const { return source_; }
    bool hasPicture() const { return !source_.isEmpty(); }
    QString drawnType() const { return drawnType_; }
    int generation() const { return generation_; }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void dataChanged();
    void codeTypeChanged();
    void sizeChanged();
    void groundChanged();
    void pictureChanged();

private:
    void regenerate();

    QString data_;
    QString codeType_;
    double size_ = 0;
    QColor ground_ = Qt::transparent;
    bool shown_ = false;
    QString svg_;
    QUrl source_;
    QString drawnType_;
    int generation_ = 0;
};
