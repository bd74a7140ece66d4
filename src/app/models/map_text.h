#pragma once

#include <QString>

#include "support/libs/json_models/json_serializable_model.h"

// The map text of a JSON value as log lines show records: "{key: value, …}", lists as "[a, b]",
// texts without quotes, null as "null".
QString mapText(const Json& value);

// The map text with every secret value (password, tokens, settings PIN, …) masked, at any depth.
QString maskedMapText(const Json& value);
