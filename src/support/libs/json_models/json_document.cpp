/*
 * Parses JSON text with one reusable simdjson DOM parser and returns the root as an opaque
 * JsonDomValue, or none when parsing fails.
 */
#include "support/libs/json_models/json_document.h"

#include "support/libs/json_models/json_dom_access.h"

JsonDocument::JsonDocument() : parser_(std::make_unique<simdjson::dom::parser>()) {}

JsonDocument::~JsonDocument() = default;

std::optional<JsonDomValue> JsonDocument::parse(std::string_view text) {
    simdjson::dom::element root;
    if (parser_->parse(text.data(), text.size()).get(root) != simdjson::SUCCESS) return std::nullopt;
    return JsonDomAccess::wrap(root);
}
