/*
 * Prefixes a non-empty link that does not start with "http" (any case) with base, then collapses
 * every "///" into "//".
 */
#include "app/libs/extensions/link_tools.h"

namespace LinkTools {
QString useGlobalLinkIfNeed(const QString& link, const QString& base) {
    QString result = link;
    if (!link.isEmpty() && !link.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
        // A base ending in '/' and a link starting with '/' share one slash: "a/" with "/b" gives
        // "a/b".
        const bool doubledSlash = base.endsWith(QLatin1Char('/')) && link.startsWith(QLatin1Char('/'));
        result = base + (doubledSlash ? link.mid(1) : link);
    }
    return result.replace(QLatin1String("///"), QLatin1String("//"));
}
}  // namespace LinkTools
