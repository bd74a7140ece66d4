#pragma once

#include <QString>
#include <QStringList>

// One place that decides what a secret is and how it is hidden in log lines, crash events, debug
// data and shared files.
namespace SecretMask {

inline const QString kMask = QStringLiteral("***");

// True for keys whose values are secrets ("Authorization" in any letter case, "password",
// "access_token", "refresh_token", "settings_pin", the configuration's api keys and passwords).
bool isSecretKey(const QString& key);

// JSON text: every secret key's value, at any depth, replaced by the mask. Text that does not parse
// has the values of secret keys found by their text ("key": value) and replaced.
QString maskJson(const QString& text);

// Form-encoded text ("a=1&password=x"): secret fields' values replaced by the mask.
QString maskForm(const QString& text);

// JSON, else form-encoded, else header lines ("Authorization: Bearer x"), else unchanged.
QString mask(const QString& text);

}  // namespace SecretMask
