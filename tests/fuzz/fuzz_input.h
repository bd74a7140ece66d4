#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "support/libs/json_models/json_serializable_model.h"

// The fuzzer's bytes as the readers get them from a file or a broker body.
inline QByteArray fuzzBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Parsed as the readers parse; discarded (null) when the text is not JSON.
inline Json fuzzJson(const QByteArray& bytes) {
    Json json = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    return json.is_discarded() ? Json() : json;
}
