/*
 * Loads tests/fixtures/<name>.json as JSON; a file that will not open records a non-fatal test
 * failure naming it.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>

#include "support/libs/json_models/json_serializable_model.h"
#include "test_paths.h"

// tests/fixtures/<name>.json.
inline Json jsonFixture(const char* name) {
    QFile file(fixturesPath(QLatin1String(name)) + QStringLiteral(".json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return Json::parse(file.readAll().toStdString());
}
