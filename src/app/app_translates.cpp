/*
 * Resolves each text key through three sources in turn: the build configuration's texts model,
 * then the Translate service, then the built-in text. The X-macro key table generates the key
 * list, the names and the defaults. Bonus words pick a form through ICU's Russian plural rules,
 * built once. A file-local flag keeps the missing-configuration warning to one line until
 * resetForTesting clears it.
 */
#include "app/app_translates.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "app/libs/zarvin_core/services/service_zarvin_build_config.h"
#include "app/libs/zarvin_core/services/service_zarvin_design.h"
#include "app/translate.h"
#include "support/app/di.h"
#include "support/libs/json_models/json_reader.h"
#include "support/libs/logger/logger.h"

namespace {

// Shared by every lookup; set at the first lookup that finds no configuration.
bool missingConfigLogged = false;

// The texts model's entry; none while no configuration was ever set or when the entry is of the
// wrong kind, so that a broken deployment shows the built-in texts instead of failing every screen.
std::optional<QString> fromBuildConfig(const QString& name) {
    const BuildConfig* config = nullptr;
    // A std::logic_error from the lookup leaves config null, so it is treated like an unregistered
    // service.
    try {
        if (di.isRegistered<ServiceZarvinBuildConfig>())
            config = &di.get<ServiceZarvinBuildConfig>()->getBuildConfig();
    } catch (const std::logic_error&) {
    }
    if (!config) {
        if (!missingConfigLogged) {
            missingConfigLogged = true;
            logW(QStringLiteral("конфигурация сборки не задана, тексты по умолчанию"));
        }
        return std::nullopt;
    }
    try {
        // A JsonReadError means the entry has the wrong kind; it is logged and counts as absent.
        return config->getTranslate(name);
    } catch (const JsonReadError& error) {
        logE(QStringLiteral("неверный текст key[") + name + QStringLiteral("]"), error);
        return std::nullopt;
    }
}

std::optional<QString> fromTranslate(const QString& name) {
    if (!di.isRegistered<Translate>()) return std::nullopt;
    return di.get<Translate>()->getTranslate(name);
}

const icu::PluralRules* russianPluralRules() {
    // Built once under the static's initialisation. A failure caches null and is never retried, so
    // every later pluralCategory call answers "other".
    static const std::unique_ptr<icu::PluralRules> rules = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::PluralRules> made(icu::PluralRules::forLocale(icu::Locale("ru"), status));
        if (U_FAILURE(status)) {
            logE(QStringLiteral("нет правил множественного числа ru: ") +
                 QString::fromLatin1(u_errorName(status)));
            made.reset();
        }
        return made;
    }();
    return rules.get();
}

// The CLDR category of `count` under the "ru" rules: "one", "few", "many" or "other".
QString pluralCategory(double count) {
    const icu::PluralRules* rules = russianPluralRules();
    if (!rules) return QStringLiteral("other");
    icu::UnicodeString keyword;
    // Whole counts within int32 range go through the integer overload, so 5.0 selects "many",
    // while 1.5 takes the double overload and falls under "other".
    const bool whole = std::trunc(count) == count;
    if (whole && std::abs(count) <= std::numeric_limits<int32_t>::max())
        keyword = rules->select(static_cast<int32_t>(count));
    else
        keyword = rules->select(count);
    // UnicodeString stores UTF-16 code units, as QChar does, so its buffer is copied over with its
    // length.
    return QString(reinterpret_cast<const QChar*>(keyword.getBuffer()), keyword.length());
}

}  // namespace

const QList<AppTranslates>& AppTranslates::values() {
// Expands to one `AppTranslates::key,` per table row, which keeps the list in table order.
#define APP_TRANSLATES_VALUE(key, text) AppTranslates::key,
    static const QList<AppTranslates> list = {APP_TRANSLATES_KEYS(APP_TRANSLATES_VALUE)};
#undef APP_TRANSLATES_VALUE
    return list;
}

QString AppTranslates::name() const {
    switch (key_) {
#define APP_TRANSLATES_NAME(key, text) \
    case Key::key:                     \
        return QStringLiteral(#key);
        APP_TRANSLATES_KEYS(APP_TRANSLATES_NAME)
#undef APP_TRANSLATES_NAME
    }
    // Reached only for a key value outside the enumeration.
    return {};
}

QString AppTranslates::defaultText() const {
    switch (key_) {
#define APP_TRANSLATES_TEXT(key, text) \
    case Key::key:                     \
        return QStringLiteral(text);
        APP_TRANSLATES_KEYS(APP_TRANSLATES_TEXT)
#undef APP_TRANSLATES_TEXT
    }
    return {};
}

QString AppTranslates::toString() const {
    const QString key = name();
    std::optional<QString> text = fromBuildConfig(key);
    // An empty configured text counts as absent, so the lookup falls through to Translate.
    if (text && text->isEmpty()) text.reset();
    if (!text) text = fromTranslate(key);
    return text ? *text : defaultText();
}

QString AppTranslates::toUpperCaseIfDefault() const {
    const QString text = toString();
    // Looks the design service up on every call, so a changed setting applies to the next text.
    return di.get<ServiceZarvinDesign>()->designConfig().isDefaultUpperCase() ? text.toUpper() : text;
}

QString AppTranslates::pluralBonus(double count) {
    // The exact counts 0, 1 and 2 win first. Other counts go by category: 21 is "one" and gives
    // pluralBonusOne, 22 is "few", 25 is "many".
    if (count == 0) return pluralBonusZero.toString();
    if (count == 1) return pluralBonusOne.toString();
    if (count == 2) return pluralBonusTwo.toString();
    const QString category = pluralCategory(count);
    if (category == QLatin1String("zero")) return pluralBonusZero.toString();
    if (category == QLatin1String("one")) return pluralBonusOne.toString();
    if (category == QLatin1String("two")) return pluralBonusTwo.toString();
    if (category == QLatin1String("few")) return pluralBonusFew.toString();
    if (category == QLatin1String("many")) return pluralBonusMany.toString();
    return pluralBonusOther.toString();
}

void AppTranslates::resetForTesting() {
    // Only the warning flag is reset; the cached plural rules stay.
    missingConfigLogged = false;
}
