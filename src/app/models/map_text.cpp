/*
 * Renders JSON as loose map text for logs. Objects become {key: value}, arrays are bracketed,
 * strings lose their quotes, and other values use their JSON dump. The masked form swaps the
 * values of secret keys for SecretMask::kMask.
 */
#include "app/models/map_text.h"

#include "support/utils/secret_mask.h"

namespace {
QString render(const Json& value, bool masked) {
    if (value.is_object()) {
        QString text = QStringLiteral("{");
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) text += QStringLiteral(", ");
            first = false;
            const QString name = QString::fromStdString(key);
            text += name + QStringLiteral(": ");
            // A null secret is rendered as "null", so an unset value still shows as unset. For
            // example, {"password":"x","port":"5672"} gives {password: <kMask>, port: 5672}.
            text += masked && SecretMask::isSecretKey(name) && !item.is_null() ? SecretMask::kMask
                                                                               : render(item, masked);
        }
        return text + QStringLiteral("}");
    }
    if (value.is_array()) {
        QStringList parts;
        for (const auto& item : value) parts << render(item, masked);
        return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
    }
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}
}  // namespace

QString mapText(const Json& value) {
    return render(value, false);
}

QString maskedMapText(const Json& value) {
    return render(value, true);
}
