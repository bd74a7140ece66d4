#include "app/libs/zarvin_core/tools/tools_rich_text.h"

#include <QRegularExpression>

#include "app/libs/zarvin_core/services/service_zarvin_design.h"

QList<TextItem> ToolsRichText::prepareText(const QString& text) {
    // Line breaks become "\n" first so that the greedy hide pattern reaches across lines.
    static const QRegularExpression hidden(QStringLiteral("!hide!.*!hide!"));
    QString flat = text;
    flat.replace(QChar('\n'), QStringLiteral("\\n"));
    flat.remove(hidden);
    flat.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return {TextItem{flat, TextItemType::text, {}, false}};
}

void ToolsRichText::splitByPromocode(QList<TextItem>& items) {
    splitByTag(items, QString::fromLatin1(kPromocodeTag), TextItemType::promocode);
}

void ToolsRichText::splitByColors(QList<TextItem>& items) {
    for (const auto& color : TextItemTypes::colors()) splitByTag(items, color.tag, color.type);
}

void ToolsRichText::splitByTag(QList<TextItem>& items, const QString& tag, TextItemType type) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].type != TextItemType::text) continue;
        const QStringList parts = items[i].text.split(tag, Qt::KeepEmptyParts, Qt::CaseInsensitive);
        QList<TextItem> pieces;
        for (qsizetype p = 0; p < parts.size(); ++p) {
            if (parts[p].isEmpty()) continue;
            pieces.push_back(TextItem{parts[p], p % 2 == 0 ? TextItemType::text : type, {}, false});
        }
        const bool replace =
            pieces.size() >= 2 || (pieces.size() == 1 && pieces.front().type != TextItemType::text);
        if (!replace) continue;
        items.remove(i);
        for (qsizetype p = 0; p < pieces.size(); ++p) items.insert(i + p, pieces[p]);
        i += pieces.size() - 1;  // go on after the inserted pieces
    }
}

QList<TextRun> ToolsRichText::buildSpans(const QList<TextItem>& items, const TextStyle& style, bool upperCase,
                                         std::optional<QColor> color) {
    const QColor base = color.value_or(QColor(Qt::white));
    std::optional<QColor> general;
    auto generalColor = [&general] {
        if (!general) {
            general = configSwitch([](const DesignConfigBasic& v) { return v.colorGeneralFF1E1E(); },
                                   [](const DesignConfigClassic& v) { return v.colorGeneralD1B155(); },
                                   [](const DesignConfigModern& v) { return v.colorGeneralFF6060(); });
        }
        return *general;
    };
    QList<TextRun> runs;
    runs.reserve(items.size());
    for (const auto& item : items) {
        TextRun run{upperCase ? item.text.toUpper() : item.text, item.type, style, base, false};
        switch (item.type) {
            case TextItemType::promocode:
            case TextItemType::accent:
                run.color = generalColor();
                break;
            case TextItemType::url:
            case TextItemType::email:
                run.color = generalColor();
                run.tappable = true;
                break;
            default:
                break;
        }
        runs.push_back(std::move(run));
    }
    return runs;
}

namespace {
// Six digits where the colour is opaque: every rich-text reader knows that form.
QString colorName(const QColor& color) {
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}
}  // namespace

QString ToolsRichText::toStyledText(const QList<TextRun>& runs) {
    const QString drawn = drawnText(runs);
    QString out;
    qsizetype at = 0;
    for (const auto& run : runs) {
        QString text = drawn.mid(at, run.text.size()).toHtmlEscaped();
        at += run.text.size();
        text.replace(QChar(QChar::Nbsp), QStringLiteral("&nbsp;"));
        text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        out += QStringLiteral("<font color=\"") + colorName(run.color) + QStringLiteral("\">") + text +
               QStringLiteral("</font>");
    }
    return out;
}

QString ToolsRichText::drawnText(const QList<TextRun>& runs) {
    // Qt's styled-text parser turns every run of blanks (U+00A0 among them) into one breakable blank
    // and drops blanks at a line's start. Only the first blank of a run after other characters stays
    // as itself; every other blank becomes U+00A0, which toStyledText writes as "&nbsp;".
    QString out;
    bool collapses = true;  // at a line's start or after a blank
    for (const auto& run : runs) {
        for (const QChar c : run.text) {
            if (c == QLatin1Char('\n')) {
                out += c;
                collapses = true;
            } else if (c != QChar::Nbsp && c.isSpace()) {
                out += collapses ? QChar(QChar::Nbsp) : QChar(QLatin1Char(' '));
                collapses = true;
            } else {
                // The parser keeps a blank that follows an entity, so a run starts again after U+00A0.
                out += c;
                collapses = false;
            }
        }
    }
    return out;
}

QString ToolsRichText::prepareDishName(const QString& text) {
    static const QRegularExpression grouped(QStringLiteral("(\\d+) (\\d+) ₽"));
    static const QRegularExpression single(QStringLiteral("(\\d+) ₽"));
    QString out = text;
    out.replace(grouped, QStringLiteral("\\1\u00A0\\2\u00A0₽"));
    out.replace(single, QStringLiteral("\\1\u00A0₽"));
    return out;
}
