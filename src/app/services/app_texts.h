#pragma once

#include <QString>

#include "support/app/di.h"

// Where user-interface texts come from by key (the translations once they are registered).
class TextSource {
public:
    virtual ~TextSource() = default;
    virtual QString text(const QString& key) const = 0;
};

// The text of `key`; the key itself while no TextSource is registered.
inline QString appText(const QString& key) {
    if (di.isRegistered<TextSource>()) return di.get<TextSource>()->text(key);
    return key;
}
