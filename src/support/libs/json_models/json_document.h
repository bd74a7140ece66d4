#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "support/libs/json_models/json_reader.h"

namespace simdjson::dom {
class parser;
}

// JSON text parsed by simdjson's DOM parser, read through JsonObjectReader. The parser keeps its
// buffers for the next text, so a steady stream of messages parses without allocating.
class JsonDocument {
public:
    JsonDocument();
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // The root value of `text`, valid until the next parse; none when simdjson refuses the text.
    // simdjson is stricter than nlohmann at the edges (a byte-order mark, integers past 64 bits, deep
    // nesting): a caller that must accept what nlohmann accepts reads a refused text with nlohmann.
    std::optional<JsonDomValue> parse(std::string_view text);

private:
    std::unique_ptr<simdjson::dom::parser> parser_;
};
