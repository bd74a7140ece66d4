#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "support/debug/debug_payload.h"
#include "support/libs/json_models/json_serializable_model.h"

// The records of the log viewer, cut out of log lines.

// The parts of a request or response line.
struct ItemRequest {
    QString url;  // "=> GET http://…" / "<= GET http://…"
    std::optional<QString> code;
    std::optional<QString> headers;
    QString data;
    std::optional<Json> dataJson;
    std::optional<Json> headersJson;

    bool hasError() const;

    // The expanded view: "Code", "Headers" (JSON when it decodes), "Body" (likewise), each only when
    // present, in this order.
    DebugPayload debugPayload() const;
};

// One record: a log line with its continuation lines, a request line, or a separator title.
struct Item {
    enum class Kind { text, request, title };

    Kind kind = Kind::text;
    QString rawText;
    QString dateText;  // "HH:MM:SS", empty without a time stamp
    QString displayText;
    bool isOldSession = false;
    QString logLevel;
    bool isExpanded = false;
    ItemRequest request;  // only for Kind::request

    QColor color() const;
};

// A separator record: no raw text, no time, its lines as display text.
Item itemTitle(const QStringList& lines);

// Lines in the order they were written -> records in the same order.
std::vector<Item> mapLogs(const QStringList& lines, bool fromFile);

// Cuts a request line's display text. A line that cannot be cut is logged; the parts found before
// that keep their values.
ItemRequest cutRequest(const QString& displayText);

// The JSON in `text`, or in a map's text form ("{key: value, …}"); none when neither decodes.
std::optional<Json> tryParseJson(const std::optional<QString>& text);

// Label -> "[bracketed text]"; the "data" pair runs to the last "]". Throws std::runtime_error when no
// complete "[…]" pair remains.
std::vector<std::pair<QString, QString>> getInfo(const QString& text);
// The url, code, headers and data pairs of getInfo, joined in that order.
QString recognizeString(const QString& text);

// `shown` as escaped styled text, every case-insensitive occurrence of `search` bold on red.
// Line feeds become line breaks.
QString highlightSearchText(const QString& shown, const QString& search);
