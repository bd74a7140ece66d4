#pragma once

#include <QString>

// Where the tests find the source tree and the programs the build made. Only test_paths.cpp is
// compiled with these folders, so that every other test file compiles the same wherever the tree is
// (and a compiler cache hits in another clone).
QString fixturesPath(const QString& name = {});  // tests/fixtures/<name>
QString sourcePath(const QString& relative);     // <source tree>/<relative>
QString displayBinary();                         // the built lumeno-display
QString e2eScreensDir();                         // where the screens tests write their pictures
