#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "support/libs/json_models/json_serializable_model.h"

// The broker message with which the point of sale hands a display (its terminal id) a new context.
inline QByteArray contextTaskMessage(const QString& terminalId, Json context,
                                     const QDateTime& createdAt = QDateTime::currentDateTimeUtc()) {
    Json data{{"id", "task-ctx"},
              {"terminal_id", terminalId.toStdString()},
              {"component_key", "lumeno-app"},
              {"relative_expiration", 60},
              {"method", "lm_update_context"},
              {"payload", std::move(context)},
              {"created_at", createdAt.toString(Qt::ISODateWithMs).toStdString()}};
    return QByteArray::fromStdString(Json{{"method", "create_task"}, {"data", data}}.dump());
}
