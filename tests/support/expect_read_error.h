#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "support/libs/json_models/json_reader.h"

// Reads the JSON text with `read` and expects the reading to fail with a JsonReadError at `path`.
template <class Read>
void expectReadErrorAt(Read&& read, const std::string& json, const std::string& path) {
    try {
        read(Json::parse(json));
        ADD_FAILURE() << json << " was read";
    } catch (const JsonReadError& error) {
        EXPECT_EQ(error.path(), path) << json;
    }
}

struct ReadErrorCase {
    const char* json;
    const char* path;
};

// Each case read on its own, each expected to fail at its path.
template <class Read>
void expectReadErrorsAt(Read&& read, std::initializer_list<ReadErrorCase> cases) {
    for (const ReadErrorCase& c : cases) expectReadErrorAt(read, c.json, c.path);
}
