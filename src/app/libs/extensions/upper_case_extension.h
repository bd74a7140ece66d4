#pragma once

#include <QString>

namespace UpperCaseExtension {
// The text in upper case while the effective design asks for capitals ("caps", true when absent).
QString toUpperCaseIfDefault(const QString& text);
}  // namespace UpperCaseExtension
