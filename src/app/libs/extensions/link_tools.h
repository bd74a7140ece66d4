#pragma once

#include <QString>

// The application's link tools. Not the configuration loader's joining (ZarvinSdk): this one keeps a
// single "/" between a base ending in "/" and a link beginning with one.
namespace LinkTools {
// `base` + `link` for a link that is not empty and does not begin with "http" in any letter case,
// else the link; every "///" in the result becomes "//".
QString useGlobalLinkIfNeed(const QString& link, const QString& base);
}  // namespace LinkTools
