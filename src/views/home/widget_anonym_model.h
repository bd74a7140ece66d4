#pragma once

#include <QtQml/qqmlregistration.h>

#include <QColor>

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

    Q_PROPERTY(TextStyleValue greetingStyle READ greetingStyle NOTIFY lookChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY lookChanged)
    // The loyalty runs' style; their colours are in the styled text.
    Q_PROPERTY(TextStyleValue loyaltyStyle READ loyaltyStyle NOTIFY lookChanged)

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

    TextStyleValue greetingStyle() const { return look_.greetingStyle; }
    QColor textColor() const { return look_.textColor; }
    TextStyleValue loyaltyStyle() const { return look_.loyaltyStyle; }

    // Runs of decimal digits in the accent colour, the text around them in the plain colour.
    static QList<TextRun> _getStyledTextSpans(const QString& text);

protected:
    void rebuild() override;

private:
    struct Look {
        TextStyleValue greetingStyle;
        QColor textColor;
        TextStyleValue loyaltyStyle;
        bool operator==(const Look&) const = default;
    };

    bool shown_ = false;
    QString greeting_;
    QList<TextRun> loyaltyRuns_;
    QString qrData_;
    QColor qrGround_;
    Look look_;
};
