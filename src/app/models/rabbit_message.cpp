/*
 * Decodes and encodes broker messages from the point of sale, and converts ISO 8601 texts to
 * microsecond instants and back. RabbitMessage::fromJson picks the data type by the "method" text:
 * "update_config" and "create_task" get their own structs, and any other method keeps the raw
 * object. CreateTaskData uses parseIsoInstant for "created_at" and isoLocalText when writing it,
 * so a written date is read back as local time. The accessors at the end reach into whichever
 * alternative the variant holds.
 */
#include "app/models/rabbit_message.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

// toStdString yields UTF-8, the encoding the Json values are given.
std::string utf8(const QString& text) {
    return text.toStdString();
}

}  // namespace

std::optional<Instant> parseIsoInstant(const QString& text) {
    // Capture groups: 1–3 the date, 4–6 the optional time, 7 the fraction after a dot or comma, 8
    // a Z, 9 the offset sign, 10–11 the offset hours and minutes with an optional colon. The
    // pattern is static so it is compiled once.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?)"
                       R"(\s*(?:([Zz])|([+-])(\d{2})(?::?(\d{2}))?)?$)"));
    const auto match = pattern.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const int hour = match.captured(4).isEmpty() ? 0 : match.captured(4).toInt();
    const int minute = match.captured(5).isEmpty() ? 0 : match.captured(5).toInt();
    const int second = match.captured(6).isEmpty() ? 0 : match.captured(6).toInt();
    // The pattern accepts any two digits, so a month "13" or an hour "25" reaches here and fails
    // the validity check below; a date without a time gives midnight.
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) return std::nullopt;

    // Example: ".5" becomes "500000", which is 500000 µs, and ".1234567" is cut to "123456".
    QString fraction = match.captured(7).left(6);
    while (!fraction.isEmpty() && fraction.size() < 6) fraction += QLatin1Char('0');
    const std::int64_t micros = fraction.isEmpty() ? 0 : fraction.toLongLong();

    std::int64_t seconds = 0;
    if (!match.captured(8).isEmpty() || !match.captured(9).isEmpty()) {
        int offset = 0;
        if (!match.captured(9).isEmpty()) {
            const int hours = match.captured(10).toInt();
            const int minutes = match.captured(11).isEmpty() ? 0 : match.captured(11).toInt();
            if (hours > 23 || minutes > 59) return std::nullopt;
            // Example: "+03:00" gives 10800 s, so 12:00 read as UTC minus 10800 lands on 09:00
            // UTC. A "-" sign makes the offset negative, so the subtraction adds time.
            offset = (hours * 60 + minutes) * 60 * (match.captured(9) == QLatin1String("-") ? -1 : 1);
        }
        seconds = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch() - offset;
    } else {
        // Without a zone designator the date and time are read through the system's local time
        // zone.
        seconds = QDateTime(date, time, Qt::LocalTime).toSecsSinceEpoch();
    }
    return Instant(std::chrono::seconds(seconds) + std::chrono::microseconds(micros));
}

QString isoLocalText(Instant instant) {
    // floor rounds toward the past, so the remaining micros stay in 0..999999 even before the
    // epoch.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(instant);
    const auto micros = (instant - seconds).count();
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds.time_since_epoch().count(), Qt::LocalTime);
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    // Example: 123456 µs writes ".123" then "456", 123000 µs writes only ".123", and 0 writes
    // ".000".
    text += QStringLiteral(".%1").arg(micros / 1000, 3, 10, QLatin1Char('0'));
    if (micros % 1000 != 0) text += QStringLiteral("%1").arg(micros % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

QString isoLocalTextOrNull(const std::optional<Instant>& instant) {
    return instant ? isoLocalText(*instant) : QStringLiteral("null");
}

UpdateConfigData UpdateConfigData::fromJson(const JsonObjectReader& json) {
    UpdateConfigData value;
    value.terminalId = json.requireString("terminal_id");
    value.key = json.requireString("key");
    value.data = TerminalConfigData::fromJson(json.requireObject("data"));
    return value;
}

Json UpdateConfigData::toJson() const {
    return Json{{"terminal_id", utf8(terminalId)}, {"key", utf8(key)}, {"data", data.toJson()}};
}

CreateTaskData CreateTaskData::fromJson(const JsonObjectReader& json) {
    CreateTaskData value;
    value.id = json.string("id");
    value.terminalId = json.string("terminal_id");
    value.componentKey = json.string("component_key");
    value.relativeExpiration = json.integer("relative_expiration");
    value.method = json.string("method");
    value.payload = AppContext::fromJson(json.requireObject("payload"));
    if (auto text = json.optString("created_at")) {
        value.createdAt = parseIsoInstant(*text);
        // A "created_at" that is present but cannot be parsed is reported at the path of that key;
        // an absent one leaves createdAt empty.
        if (!value.createdAt) {
            JsonObjectReader::fail(json.path().child("created_at"), "not an ISO 8601 date-time");
        }
    }
    return value;
}

Json CreateTaskData::toJson() const {
    Json json{{"id", utf8(id)},
              {"terminal_id", utf8(terminalId)},
              {"component_key", utf8(componentKey)},
              {"relative_expiration", relativeExpiration},
              {"method", utf8(method)},
              {"payload", payload.toJson()}};
    // Written only when set, so a task without a date writes no "created_at" key.
    if (createdAt) json["created_at"] = utf8(isoLocalText(*createdAt));
    return json;
}

RabbitMessage RabbitMessage::fromJson(JsonValueRef json) {
    const JsonObjectReader reader(json);
    RabbitMessage message;
    message.method = reader.requireString("method");
    const JsonObjectReader data = reader.requireObject("data");
    if (message.method == methodUpdateConfig) {
        message.data = UpdateConfigData::fromJson(data);
    } else if (message.method == methodCreateTask) {
        message.data = CreateTaskData::fromJson(data);
    } else {
        // For an unknown method the data object is kept as raw Json, so toJson can write it back
        // unchanged.
        message.data = data.value().toJson();
    }
    return message;
}

Json RabbitMessage::toJson() const {
    Json body = std::visit(
        [](const auto& value) -> Json {
            // The raw Json alternative has no toJson, so it is returned as stored.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, Json>) {
                return value;
            } else {
                return value.toJson();
            }
        },
        data);
    return Json{{"method", utf8(method)}, {"data", std::move(body)}};
}

bool RabbitMessage::isLmUpdateContext() const {
    const auto* task = std::get_if<CreateTaskData>(&data);
    return task && task->isLmUpdateContext();
}

QString RabbitMessage::terminalId() const {
    if (const auto* config = std::get_if<UpdateConfigData>(&data)) return config->terminalId;
    if (const auto* task = std::get_if<CreateTaskData>(&data)) return task->terminalId;
    return {};
}

QString RabbitMessage::componentKey() const {
    // For update_config the "key" field stands in the place of the component key.
    if (const auto* config = std::get_if<UpdateConfigData>(&data)) return config->key;
    if (const auto* task = std::get_if<CreateTaskData>(&data)) return task->componentKey;
    return {};
}
