#include "support/utils/secret_mask.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

const std::array<QString, 11> kSecretKeys = {
    QStringLiteral("authorization"),
    QStringLiteral("password"),
    QStringLiteral("access_token"),
    QStringLiteral("refresh_token"),
    QStringLiteral("settings_pin"),
    QStringLiteral("intercom_ios_api_key"),
    QStringLiteral("intercom_android_api_key"),
    QStringLiteral("click_house_password"),
    QStringLiteral("app_metrica_key"),
    QStringLiteral("api_key"),
    QStringLiteral("yandex_web_api_key"),
};

// Returns true when anything was replaced.
bool maskValue(Json& value) {
    bool changed = false;
    if (value.is_object()) {
        for (auto& [key, item] : value.items()) {
            if (SecretMask::isSecretKey(QString::fromStdString(key))) {
                item = SecretMask::kMask.toStdString();
                changed = true;
            } else {
                changed = maskValue(item) || changed;
            }
        }
    } else if (value.is_array()) {
        for (auto& item : value) changed = maskValue(item) || changed;
    }
    return changed;
}

QString decodeFormPart(const QString& part) {
    QString text = part;
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// Lines of the form "Name: value" (HTTP headers as they appear in logs).
QString maskHeaderLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    bool changed = false;
    for (QString& line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0) continue;
        if (!SecretMask::isSecretKey(line.left(colon).trimmed())) continue;
        line = line.left(colon + 1) + QLatin1Char(' ') + SecretMask::kMask;
        changed = true;
    }
    return changed ? lines.join(QLatin1Char('\n')) : text;
}

// Cheap test before any parse: a text that names no secret key (and escapes none) has nothing to mask.
// The keys are ASCII, so the text is searched as its ASCII letters folded to lower case (the two other
// characters that fold into ASCII, KELVIN SIGN and LONG S, included): one pass and fast exact searches,
// where a search that ignores case folds every character of a large body once per key.
bool mayHoldSecret(const QString& text) {
    if (text.contains(QLatin1String("\\u")) || text.contains(QLatin1Char('%'))) return true;
    std::string folded(static_cast<size_t>(text.size()), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            folded[static_cast<size_t>(i)] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        } else if (c == 0x212A) {
            folded[static_cast<size_t>(i)] = 'k';
        } else if (c == 0x017F) {
            folded[static_cast<size_t>(i)] = 's';
        }
    }
    using Searcher = std::boyer_moore_horspool_searcher<std::string::const_iterator>;
    static const auto keys = [] {
        std::vector<std::string> texts;
        for (const QString& secret : kSecretKeys) texts.push_back(secret.toStdString());
        return texts;
    }();
    static const auto searchers = [] {
        std::vector<Searcher> made;
        for (const std::string& key : keys) made.emplace_back(key.begin(), key.end());
        return made;
    }();
    for (const Searcher& searcher : searchers) {
        if (std::search(folded.cbegin(), folded.cend(), searcher) != folded.cend()) return true;
    }
    return false;
}

// JSON text that does not parse (cut off, a stray character): the values of secret keys are found by
// their text, "key": value, and replaced.
QString maskBrokenJson(const QString& text) {
    static const QRegularExpression field(
        QStringLiteral(R"re("([A-Za-z_]*(?:pin|password|token|key|authorization))"\s*:\s*)re"
                       R"re(("(?:[^"\\]|\\.)*"?|[^,}\]\s]*))re"),
        QRegularExpression::CaseInsensitiveOption);
    QString result;
    qsizetype copied = 0;
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        if (!SecretMask::isSecretKey(match.captured(1))) continue;
        result += QStringView(text).mid(copied, match.capturedStart(2) - copied);
        result += QLatin1Char('"') + SecretMask::kMask + QLatin1Char('"');
        copied = match.capturedEnd(2);
    }
    if (copied == 0) return text;
    result += QStringView(text).mid(copied);
    return result;
}

// The masked text of a JSON document, or none when the text is not JSON.
std::optional<QString> maskIfJson(const QString& text) {
    Json value = Json::parse(text.toStdString(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    if (!maskValue(value)) return text;
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace

namespace SecretMask {

bool isSecretKey(const QString& key) {
    // Letter case is ignored for every key: hiding a differently spelt secret costs nothing.
    const QString lower = key.trimmed().toLower();
    for (const QString& secret : kSecretKeys) {
        if (lower == secret) return true;
    }
    return false;
}

QString maskJson(const QString& text) {
    if (!mayHoldSecret(text)) return text;
    if (auto masked = maskIfJson(text)) return *masked;
    return maskBrokenJson(text);
}

QString maskForm(const QString& text) {
    QStringList fields = text.split(QLatin1Char('&'));
    bool changed = false;
    for (QString& field : fields) {
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        if (eq <= 0) continue;
        if (!isSecretKey(decodeFormPart(field.left(eq)))) continue;
        field = field.left(eq + 1) + kMask;
        changed = true;
    }
    return changed ? fields.join(QLatin1Char('&')) : text;
}

QString mask(const QString& text) {
    if (!mayHoldSecret(text)) return text;
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('{')) || trimmed.startsWith(QLatin1Char('['))) {
        if (auto masked = maskIfJson(text)) return *masked;
        const QString broken = maskBrokenJson(text);
        if (broken != text) return broken;
    }
    const QString form = maskForm(text);
    if (form != text) return form;
    return maskHeaderLines(text);
}

}  // namespace SecretMask
