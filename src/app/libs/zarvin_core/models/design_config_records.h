/*
 * Declares the records nested in the design document: colour and font override sets, schedule
 * intervals, button bar and map settings, the questionnaire, two enums and the theme kind. The
 * override sets and the questionnaire are X-macro field lists of (member, key, kind), expanded by
 * DESIGN_JSON_MEMBER into optional members and by DESIGN_JSON_DEFINE_IO into their readers and
 * writers. A key added to one of those lists is therefore read and written with no further code.
 * ColorStyles and FontStyles are what copyWithColorStyle and copyWithFontStyle of the variant
 * layers write over a layer.
 */
#pragma once

#include <QString>
#include <optional>

#include "app/libs/zarvin_core/models/design_json_fields.h"
#include "support/libs/json_models/json_serializable_model.h"

// The records nested in the design document. Readers are all-or-nothing (JsonReadError); absent keys
// and nulls read alike.

enum class ColorTheme { light, dark };
enum class ProductImageShape { square, rectangle };

// "ColorTheme.light", "ProductImageShape.rectangle".
QString toString(ColorTheme theme);
QString toString(ProductImageShape shape);

namespace DesignJson {

// "light" or "dark", exactly; any other value is none, never a failure.
struct Theme {
    using Value = ColorTheme;
    // The path is accepted to match the other kinds but is never used, since this reader never
    // fails.
    static std::optional<ColorTheme> fromJson(const Json& value, const JsonPath& path);
    static Json toJson(ColorTheme theme);
};

}  // namespace DesignJson

// Colours written over the active variant's layer key for key; the last six belong to no variant.
#define DESIGN_COLOR_STYLES_FIELDS(X)                                  \
    X(plain1, "plain_1", DesignJson::Colour)                           \
    X(plain2, "plain_2", DesignJson::Colour)                           \
    X(basic1, "basic_1", DesignJson::Colour)                           \
    X(basic2, "basic_2", DesignJson::Colour)                           \
    X(basic3, "basic_3", DesignJson::Colour)                           \
    X(dark1, "dark_1", DesignJson::Colour)                             \
    X(dark2, "dark_2", DesignJson::Colour)                             \
    X(general, "general", DesignJson::Colour)                          \
    X(secondary, "secondary", DesignJson::Colour)                      \
    X(tertiary, "tertiary", DesignJson::Colour)                        \
    X(superdark, "superdark", DesignJson::Colour)                      \
    X(light, "light", DesignJson::Colour)                              \
    X(hint, "hint", DesignJson::Colour)                                \
    X(error, "error", DesignJson::Colour)                              \
    X(success, "success", DesignJson::Colour)                          \
    X(activeOrderColor, "active_order_color", DesignJson::Colour)      \
    X(orderComplite, "order_complite", DesignJson::Colour)             \
    X(orderError, "order_error", DesignJson::Colour)                   \
    X(bottombarBackground, "bottombar_background", DesignJson::Colour) \
    X(bottombarIcon, "bottombar_icon", DesignJson::Colour)             \
    X(flexBackground, "flex_background", DesignJson::Colour)

// For the modern variant, plain_2, dark_2, superdark and light also have no member and are dropped
// by copyWithColorStyle, while its green and process colours cannot be overridden from here.
class ColorStyles : public JsonSerializableModel {
public:
    // Each key becomes a std::optional<QColor>; absent keys are left out by toJson, so only the
    // keys given replace a layer's value.
    DESIGN_COLOR_STYLES_FIELDS(DESIGN_JSON_MEMBER)

    static ColorStyles fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("ColorStyles"); }
};

// Text styles written over the active variant's layer key for key.
#define DESIGN_FONT_STYLES_FIELDS(X)        \
    X(small, "small", DesignJson::Style)    \
    X(small2, "small_2", DesignJson::Style) \
    X(medium, "medium", DesignJson::Style)  \
    X(name, "name", DesignJson::Style)      \
    X(basic, "basic", DesignJson::Style)    \
    X(big, "big", DesignJson::Style)        \
    X(title, "title", DesignJson::Style)

// The modern variant has no title member, so a title override is dropped when written over its
// layer.
class FontStyles : public JsonSerializableModel {
public:
    DESIGN_FONT_STYLES_FIELDS(DESIGN_JSON_MEMBER)

    static FontStyles fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("FontStyles"); }
};

// One entry of "category_schedule".
class TimeInterval : public JsonSerializableModel {
public:
    // Held as read; nothing here checks the format of either text.
    QString from;
    QString to;

    static TimeInterval fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("TimeInterval"); }
};

class ButtonBarSetting : public JsonSerializableModel {
public:
    QString link;
    std::optional<Json> labels;  // carried as it is

    static ButtonBarSetting fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("ButtonBarSetting"); }
};

class MapsConfig : public JsonSerializableModel {
public:
    QString mapService;
    QString homescreenMap;
    QString mapStyle;
    QString apiKey;           // secret
    QString yandexWebApiKey;  // secret

    static MapsConfig fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("MapsConfig"); }
};

// Every questionnaire field is Raw: any non-null JSON value is kept unchecked and written back
// unchanged.
#define DESIGN_QUESTIONNAIRE_FIELDS(X)          \
    X(sex, "sex", DesignJson::Raw)              \
    X(email, "email", DesignJson::Raw)          \
    X(lastName, "last_name", DesignJson::Raw)   \
    X(birthDate, "birth_date", DesignJson::Raw) \
    X(firstName, "first_name", DesignJson::Raw)

class DesignConfigQuestionnaire : public JsonSerializableModel {
public:
    DESIGN_QUESTIONNAIRE_FIELDS(DESIGN_JSON_MEMBER)

    static DesignConfigQuestionnaire fromJson(const JsonObjectReader& json);
    Json toJson() const override;
    QString className() const override { return QStringLiteral("DesignConfigQuestionnaire"); }
};
