/*
 * Builds the anonymous guest's card from the current order's loyalty data. rebuild() upper-cases
 * the greeting and the loyalty text, splits the loyalty text into runs whose digit sequences take
 * the accent colour, takes the QR data, and picks the QR code's ground from the active design. The
 * helpers in the anonymous namespace choose per-design values through configSwitch and textSwitch.
 */
#include "views/home/widget_anonym_model.h"

#include <QRegularExpression>

#include "app/libs/extensions/upper_case_extension.h"
#include "views/home/screen_home_model.h"
#include "views/widgets/widget_barcode_model.h"

namespace {
// Of two colours, returns the one with the higher HSL lightness; a tie goes to `a`.
QColor lighter(const QColor& a, const QColor& b) {
    return a.lightness() >= b.lightness() ? a : b;
}

TextStyle nameStyle() {
    return textSwitch([](const DesignConfigBasic& v) { return v.styleName40(); },
                      [](const DesignConfigClassic& v) { return v.styleName50(); },
                      [](const DesignConfigModern& v) { return v.styleName42(); });
}

// The code stands on the left column; where that is dark, on the variant's lighter basic colour.
QColor qrGroundColor() {
    const QColor light = configSwitch(
        [](const DesignConfigBasic& v) { return lighter(v.colorBasicF8F8F8(), v.color101010()); },
        [](const DesignConfigClassic& v) { return lighter(v.colorBasicF8F8F8(), v.colorBasic080808()); },
        [](const DesignConfigModern& v) { return lighter(v.colorBasicF0F0F0(), v.colorBasic202020()); });
    // The left column's colour of the active design and the lighter of the variant's two basic
    // colours go to WidgetBarcodeModel::groundOn.
    return WidgetBarcodeModel::groundOn(ScreenHomeModel::leftColumnColorOfDesign(), light);
}
}  // namespace

QList<TextRun> WidgetAnonymModel::_getStyledTextSpans(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const TextStyle style = nameStyle();
    const QColor plain = VARIANT_VALUE(colorPlain000000, colorPlain000000, colorPlain000000);
    const QColor accent = numberAccentColor();
    QList<TextRun> runs;
    const auto add = [&](const QString& part, const QColor& color) {
        TextRun run;
        run.text = part;
        run.style = style;
        run.color = color;
        runs << run;
    };
    // `at` is the end of the last match, and the text before each match becomes a plain run. For
    // example, "Get 5 for 100" gives "Get ", "5", " for ", "100", and the end lands exactly on the
    // size, so no tail is added. Empty text gives no runs.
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
    // The card is shown only with a held context and at least one of the two texts non-empty. When
    // it is hidden the runs stay empty, so loyaltyShown is false as well.
    shown_ = held && !(greeting_.isEmpty() && loyaltyText.isEmpty());
    loyaltyRuns_ = shown_ ? _getStyledTextSpans(loyaltyText) : QList<TextRun>();
    // The QR data is stored even while the card is hidden; qrShown still requires shown_.
    qrData_ = loyalty.anonymousQrData;
    qrGround_ = qrGroundColor();
    Look look;
    look.greetingStyle = VARIANT_STYLE(styleMedium20, styleMedium20, styleMedium20);
    look.textColor = VARIANT_VALUE(colorPlain000000, colorPlain000000, colorPlain000000);
    look.loyaltyStyle = TextStyleValue::of(nameStyle());
    setLook(look_, std::move(look));
    emit changed();
}
