#include "views/home/widget_anonym_model.h"

#include <QRegularExpression>

#include "app/libs/extensions/upper_case_extension.h"

namespace {
TextStyle nameStyle() {
    return textSwitch([](const DesignConfigBasic& v) { return v.styleName40(); },
                      [](const DesignConfigClassic& v) { return v.styleName50(); },
                      [](const DesignConfigModern& v) { return v.styleName42(); });
}

// The code is black; the classic column is dark, so there it stands on the variant's lightest
// basic colour (which of the two is light depends on the theme).
QColor qrGroundColor() {
    return configSwitch([](const DesignConfigBasic&) { return QColor(Qt::transparent); },
                        [](const DesignConfigClassic& v) {
                            const QColor a = v.colorBasicF8F8F8();
                            const QColor b = v.colorBasic080808();
                            return a.lightness() >= b.lightness() ? a : b;
                        },
                        [](const DesignConfigModern&) { return QColor(Qt::transparent); });
}
}  // namespace

QList<TextRun> WidgetAnonymModel::_getStyledTextSpans(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const TextStyle style = nameStyle();
    const QColor plain = VARIANT_VALUE(colorPlain000000, colorPlain000000, colorPlain000000);
    const QColor accent = VARIANT_VALUE(colorGeneralFF1E1E, colorGeneralD1B155, colorGeneralFF6060);
    QList<TextRun> runs;
    const auto add = [&](const QString& part, const QColor& color) {
        TextRun run;
        run.text = part;
        run.style = style;
        run.color = color;
        runs << run;
    };
    qsizetype at = 0;
    for (auto it = digits.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        if (match.capturedStart() > at) add(text.mid(at, match.capturedStart() - at), plain);
        add(match.captured(), accent);
        at = match.capturedEnd();
    }
    if (at < text.size()) add(text.mid(at), plain);
    return runs;
}

void WidgetAnonymModel::rebuild() {
    const auto held = context();
    const auto order = currentOrder();
    const Loyalty& loyalty = order->loyalty;
    greeting_ = UpperCaseExtension::toUpperCaseIfDefault(loyalty.anonymousGreetingText);
    const QString loyaltyText = UpperCaseExtension::toUpperCaseIfDefault(loyalty.anonymousLoyaltyText);
    shown_ = held && !(greeting_.isEmpty() && loyaltyText.isEmpty());
    loyaltyRuns_ = shown_ ? _getStyledTextSpans(loyaltyText) : QList<TextRun>();
    qrData_ = loyalty.anonymousQrData;
    qrGround_ = qrGroundColor();
    Look look;
    look.greetingStyle = VARIANT_STYLE(styleMedium20, styleMedium20, styleMedium20);
    look.textColor = VARIANT_VALUE(colorPlain000000, colorPlain000000, colorPlain000000);
    look.loyaltyStyle = TextStyleValue::of(nameStyle());
    setLook(look_, std::move(look));
    emit changed();
}
