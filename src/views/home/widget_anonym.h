#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QVariantMap>

#include "app/libs/zarvin_core/tools/tools_rich_text.h"
#include "views/widgets/context_view_model.h"

// The anonymous guest's card: the greeting, the loyalty text with its numbers in the accent colour,
// and the QR code when the point of sale sends its data.
class WidgetAnonymModel : public ContextViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    Q_PROPERTY(QString greeting READ greeting NOTIFY changed)
    Q_PROPERTY(bool loyaltyShown READ loyaltyShown NOTIFY changed)
    // Styled text of the runs, every run escaped.
    Q_PROPERTY(QString loyaltyStyledText READ loyaltyStyledText NOTIFY changed)
    Q_PROPERTY(bool qrShown READ qrShown NOTIFY changed)
    Q_PROPERTY(QString qrData READ qrData NOTIFY changed)
    // The QR code's own light ground (with its quiet zone); transparent where the card is light.
    Q_PROPERTY(QColor qrGround READ qrGround NOTIFY changed)
    Q_PROPERTY(QVariantMap look READ look NOTIFY lookChanged)

public:
    explicit WidgetAnonymModel(QObject* parent = nullptr) : ContextViewModel(parent) {}

    bool shown() const { return shown_; }
    QString greeting() const { return greeting_; }
    bool loyaltyShown() const { return !loyaltyRuns_.isEmpty(); }
    QString loyaltyStyledText() const { return ToolsRichText::toStyledText(loyaltyRuns_); }
    const QList<TextRun>& loyaltyRuns() const { return loyaltyRuns_; }
    bool qrShown() const { return shown_ && !qrData_.isEmpty(); }
    QString qrData() const { return qrData_; }
    QColor qrGround() const { return qrGround_; }
    QVariantMap look() const { return look_; }

    // Runs of decimal digits in the accent colour, the text around them in the plain colour.
    static QList<TextRun> _getStyledTextSpans(const QString& text);

signals:
    void changed();
    void lookChanged();

protected:
    void rebuild() override;

private:
    bool shown_ = false;
    QString greeting_;
    QList<TextRun> loyaltyRuns_;
    QString qrData_;
    QColor qrGround_;
    QVariantMap look_;
};
