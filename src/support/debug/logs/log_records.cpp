/*
 * Cuts raw log lines into viewer records, and request lines into their parts. mapLogs glues
 * continuation lines onto the last time-stamped line; parseRecord then splits each record into
 * time, level and text, and hands request lines to cutRequest. cutRequest takes the address, code,
 * headers and body out of bracketed sections, going through recognizeString and getInfo for ERROR
 * lines. tryParseJson then decodes the headers and the body where it can. highlightSearchText and
 * Item::color serve the display.
 */
#include "support/debug/logs/log_records.h"

#include <QRegularExpression>
#include <algorithm>
#include <stdexcept>

#include "support/libs/logger/logger.h"

namespace {

const QRegularExpression& timeStampStart() {
    // Only the start is tested: a line opens a new record when it begins with "YYYY-MM-DD
    // HH:MM:SS". Neither a fraction nor a level is required here.
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}"));
    return re;
}

const QRegularExpression& recordPattern() {
    // Group 1 is the time stamp with an optional fraction, group 2 an optional one-letter level in
    // brackets, and group 3 the rest. DotMatchesEverythingOption lets the rest run across glued
    // continuation lines.
    static const QRegularExpression re(
        QStringLiteral(
            "^(\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}(?:\\.\\d+)?)(?: \\[([A-Z])\\])?\\s*(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    return re;
}

// Inside cutRequest the throw is caught and logged, which ends the cut at that point.
[[noreturn]] void cutError(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

// The text between the first "[" and the first "]" after it; the rest after that "]", trimmed.
std::pair<QString, QString> firstBracketed(const QString& text) {
    const auto open = text.indexOf(QLatin1Char('['));
    const auto close = open < 0 ? -1 : text.indexOf(QLatin1Char(']'), open);
    // For "code[200] headers[h]" this returns ("200", "headers[h]").
    if (close < 0) cutError(QStringLiteral("no [...] in ") + text);
    return {text.mid(open + 1, close - open - 1), text.mid(close + 1).trimmed()};
}

Item parseRecord(const QString& raw, bool fromFile) {
    Item item;
    item.rawText = raw;
    item.isOldSession = fromFile;
    const auto match = recordPattern().match(raw);
    if (match.hasMatch()) {
        // mid(11, 8) skips the date and the space and keeps "HH:MM:SS", so any fraction is
        // dropped.
        item.dateText = match.captured(1).mid(11, 8);
        item.displayText = match.captured(3);
        item.logLevel = match.captured(2);
    } else {
        item.displayText = raw;
    }
    // A record with no level, including one with no time stamp at all, counts as an error and gets
    // the red date color.
    if (item.logLevel.isEmpty()) item.logLevel = QStringLiteral("E");
    const bool requestLine = item.displayText.startsWith(QLatin1String("Request <=")) ||
                             item.displayText.startsWith(QLatin1String("Request =>"));
    // The test for "data" runs on the raw text, so the word may also be found in continuation
    // lines.
    if (requestLine && raw.contains(QLatin1String("data"))) {
        item.kind = Item::Kind::request;
        item.request = cutRequest(item.displayText);
    }
    return item;
}

Json parseJson(QString text) {
    // U+2028 and U+2029 become spaces before parsing. With allow_exceptions set to false, bad
    // input gives a discarded value instead of a throw.
    text.replace(QChar(0x2028), QLatin1Char(' ')).replace(QChar(0x2029), QLatin1Char(' '));
    return Json::parse(text.toStdString(), nullptr, false);
}

}  // namespace

bool ItemRequest::hasError() const {
    bool ok = false;
    // Only statuses 400 to 599 count. A missing or non-numeric code is no error: "404" gives true,
    // "abc" gives false.
    const int status = code ? code->toInt(&ok) : 0;
    return ok && status >= 400 && status <= 599;
}

DebugPayload ItemRequest::debugPayload() const {
    // The puts run in the order Code, Headers, Body, and that is the order of the payload's items.
    DebugPayload payload{QString()};
    if (code) payload.put(QStringLiteral("Code"), *code);
    if (headersJson) {
        payload.put(QStringLiteral("Headers"), *headersJson);
    } else if (headers) {
        payload.put(QStringLiteral("Headers"), *headers);
    }
    if (dataJson) {
        payload.put(QStringLiteral("Body"), *dataJson);
    } else {
        payload.put(QStringLiteral("Body"), data);
    }
    return payload;
}

QColor Item::color() const {
    if (logLevel == QLatin1String("E")) return QColor(0xff, 0x45, 0x45);
    if (logLevel == QLatin1String("W")) return QColor(0xff, 0xd6, 0x0a);
    return Qt::white;
}

// A title keeps an empty raw text, so exportText writes an empty line for it. Level E gives it the
// red date color.
Item itemTitle(const QStringList& lines) {
    Item item;
    item.kind = Item::Kind::title;
    item.displayText = lines.join(QLatin1Char('\n'));
    item.logLevel = QStringLiteral("E");
    return item;
}

std::vector<Item> mapLogs(const QStringList& lines, bool fromFile) {
    QStringList records;
    for (const QString& line : lines) {
        // The first line always opens a record, even without a time stamp, so later lines have
        // something to join onto.
        if (records.isEmpty() || timeStampStart().match(line).hasMatch()) {
            records.append(line);
        } else {
            records.last() += QLatin1Char('\n') + line;
        }
    }
    std::vector<Item> items;
    items.reserve(static_cast<size_t>(records.size()));
    for (const QString& record : records) items.push_back(parseRecord(record, fromFile));
    return items;
}

ItemRequest cutRequest(const QString& displayText) {
    ItemRequest request;
    try {
        const auto open = displayText.indexOf(QLatin1Char('['));
        const auto close = displayText.indexOf(QLatin1Char(']'));
        if (open < 0 || close < open) cutError(QStringLiteral("no address in ") + displayText);
        const auto from = std::max<qsizetype>(0, open - 3);
        request.url = displayText.mid(from, close - from).remove(QLatin1Char('['));

        QString rest = displayText.mid(close + 1).trimmed();
        // An ERROR line carries a message before its parts. Only what starts at "headers" (rebuilt
        // through recognizeString) or at the first "[" is kept.
        if (rest.startsWith(QLatin1String("ERROR "))) {
            const auto headersAt = rest.indexOf(QLatin1String("headers"));
            const auto bracketAt = rest.indexOf(QLatin1Char('['));
            if (headersAt >= 0 && (bracketAt < 0 || headersAt < bracketAt)) {
                rest = recognizeString(rest.mid(headersAt));
            } else {
                rest = bracketAt < 0 ? QString() : rest.mid(bracketAt);
            }
        }
        const QString address = QLatin1Char('[') + request.url.mid(3) + QLatin1Char(']');
        if (rest.startsWith(address)) rest = rest.mid(address.size()).trimmed();
        if (rest.startsWith(QLatin1String("code["))) {
            auto [code, after] = firstBracketed(rest);
            request.code = code;
            rest = after;
        }
        if (rest.startsWith(QLatin1String("headers["))) {
            auto [headers, after] = firstBracketed(rest);
            request.headers = headers;
            rest = after;
        }
        // The body runs to the last "]", so brackets nested inside it stay whole.
        if (rest.startsWith(QLatin1String("data["))) {
            const auto first = rest.indexOf(QLatin1Char('['));
            const auto last = rest.lastIndexOf(QLatin1Char(']'));
            if (last > first) request.data = rest.mid(first + 1, last - first - 1).trimmed();
        }
    } catch (...) {
        logE(QStringLiteral("ScreenLogs"), std::current_exception());
    }
    request.dataJson = tryParseJson(request.data);
    request.headersJson = tryParseJson(request.headers);
    return request;
}

std::optional<Json> tryParseJson(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    Json parsed = parseJson(*text);
    if (!parsed.is_discarded()) return parsed;
    // The second try quotes a map's text form. "{a: 1, b: x}" becomes {"a": "1", "b": "x"}, so
    // every value decodes as a string.
    QString mapText = *text;
    mapText.replace(QLatin1String("{"), QLatin1String("{\""))
        .replace(QLatin1String("}"), QLatin1String("\"}"))
        .replace(QLatin1String(": "), QLatin1String("\": \""))
        .replace(QLatin1String(", "), QLatin1String("\", \""));
    parsed = parseJson(mapText);
    if (!parsed.is_discarded()) return parsed;
    return std::nullopt;
}

std::vector<std::pair<QString, QString>> getInfo(const QString& text) {
    std::vector<std::pair<QString, QString>> pairs;
    QString rest = text.trimmed();
    // Each pass drops the text up to and including its "]", so the loop ends or throws.
    while (!rest.isEmpty()) {
        const auto open = rest.indexOf(QLatin1Char('['));
        QString label = rest.left(open);
        // The body is written last and may hold lists ("[1, 2]"): it runs to the last "]".
        const auto close = open < 0                         ? -1
                           : label == QLatin1String("data") ? rest.lastIndexOf(QLatin1Char(']'))
                                                            : rest.indexOf(QLatin1Char(']'), open);
        // Without a complete pair the text would never shrink.
        if (close < 0) cutError(QStringLiteral("no [...] in ") + rest);
        const QString bracketed = rest.mid(open, close - open + 1);
        // An unlabelled bracket that holds "http" is stored as "url". A later pair with the same
        // label overwrites the earlier one but keeps the earlier position.
        if (label.isEmpty() && bracketed.contains(QLatin1String("http"))) label = QStringLiteral("url");
        const auto same =
            std::find_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == label; });
        if (same != pairs.end()) {
            same->second = bracketed;
        } else {
            pairs.emplace_back(label, bracketed);
        }
        rest = rest.mid(close + 1).trimmed();
    }
    return pairs;
}

QString recognizeString(const QString& text) {
    const auto pairs = getInfo(text);
    const auto value = [&](const QString& label) -> std::optional<QString> {
        for (const auto& [name, bracketed] : pairs)
            if (name == label) return bracketed;
        return std::nullopt;
    };
    QString result = value(QStringLiteral("url")).value_or(QString());
    // The parts are joined without separators: "headers[h] data[d]" gives "headers[h]data[d]".
    // Labels that are not found are skipped.
    for (const char* label : {"code", "headers", "data"}) {
        if (auto found = value(QLatin1String(label))) result += QLatin1String(label) + *found;
    }
    return result;
}

QString highlightSearchText(const QString& shown, const QString& search) {
    const auto escape = [](const QString& part) {
        // Kept blanks: indented continuation lines and "  ERROR: " keep their spaces.
        return part.toHtmlEscaped()
            .replace(QLatin1String("  "), QLatin1String("&nbsp; "))
            .replace(QLatin1Char('\n'), QLatin1String("<br>"));
    };
    // With an empty search the text is only escaped.
    if (search.isEmpty()) return escape(shown);
    QString styled;
    qsizetype from = 0;
    for (;;) {
        // Matching runs on the unescaped text and each piece is escaped on its own, so a highlight
        // never splits an HTML entity. The search resumes after each match, so in "aaa" a search
        // for "aa" marks only the first two letters.
        const auto at = shown.indexOf(search, from, Qt::CaseInsensitive);
        if (at < 0) break;
        styled += escape(shown.mid(from, at - from)) +
                  QLatin1String("<b><span style=\"background-color:#e53935\">") +
                  escape(shown.mid(at, search.size())) + QLatin1String("</span></b>");
        from = at + search.size();
    }
    return styled + escape(shown.mid(from));
}
