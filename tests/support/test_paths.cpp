/*
 * Builds paths from folders fixed at compile time as macros, appending fixture or relative names
 * to the source root.
 */
#include "test_paths.h"

QString fixturesPath(const QString& name) {
    return QStringLiteral(LUMENO_SOURCE_DIR "/tests/fixtures/") + name;
}

QString sourcePath(const QString& relative) {
    return QStringLiteral(LUMENO_SOURCE_DIR "/") + relative;
}

QString displayBinary() {
    return QStringLiteral(LUMENO_BINARY);
}

QString e2eScreensDir() {
    return QStringLiteral(LUMENO_E2E_SCREENS_DIR);
}
