/*
 * Declares DesignConfig, the design document that build records carry under "config", as a member
 * list driven by one X-macro. Each row of DESIGN_CONFIG_FIELDS gives a member, its key and its
 * kind. DESIGN_JSON_MEMBER turns each row into a member, and the implementation file expands the
 * same list into reading and writing. The DesignJson aliases name the composite kinds used in that
 * list. Three slots hold the basic, classic and modern variant layers, which copyWith replaces;
 * the preset text is compared to those three names, and designLooseBool reads the Raw "caps"
 * value.
 */
#pragma once

#include <QString>
#include <optional>

#include "app/libs/zarvin_core/models/design_config_basic.h"
#include "app/libs/zarvin_core/models/design_config_classic.h"
#include "app/libs/zarvin_core/models/design_config_modern.h"
#include "app/libs/zarvin_core/models/design_config_records.h"
#include "app/libs/zarvin_core/models/design_json_fields.h"
#include "app/libs/zarvin_core/models/tap_bar_setting.h"
#include "support/libs/json_models/json_reader.h"
#include "support/libs/json_models/json_serializable_model.h"

namespace DesignJson {
using Texts = List<Text>;
using ButtonBars = List<Record<ButtonBarSetting>>;
using TapBars = List<Record<TapBarSetting>>;
using Schedule = Keyed<Record<TimeInterval>>;
using Onboarding = Keyed<List<Text>>;
}  // namespace DesignJson

// The keys of the design document in writing order: (member, key, kind). Most are only carried: read,
// written back and logged. "app_metrica_key", "click_house_password" and the keys of "maps" are
// secrets, masked wherever the document is logged.
#define DESIGN_CONFIG_FIELDS(X)                                                                      \
    X(activeOrder, "active_order", DesignJson::Text)                                                 \
    X(alarmEfood, "alarm_efood", DesignJson::Text)                                                   \
    X(androidNotificationIcon, "android_notification_icon", DesignJson::Text)                        \
    X(appMetricaAppId, "app_metrica_app_id", DesignJson::Text)                                       \
    X(appMetricaKey, "app_metrica_key", DesignJson::Text)                                            \
    X(appleTracking, "apple_tracking", DesignJson::Raw)                                              \
    X(avatarPlaceholderFemale, "avatar_placeholder_female", DesignJson::Text)                        \
    X(avatarPlaceholderMale, "avatar_placeholder_male", DesignJson::Text)                            \
    X(avatarPlaceholderNeutral, "avatar_placeholder_neutral", DesignJson::Text)                      \
    X(backgroundDish, "background_dish", DesignJson::Text)                                           \
    X(backgroundImage, "background_image", DesignJson::Text)                                         \
    X(bannerLabelTextColor, "banner_label_text_color", DesignJson::Colour)                           \
    X(brandCoverPlaceholder, "brand_cover_placeholder", DesignJson::Text)                            \
    X(buttonBarSettings, "button_bar_settings", DesignJson::ButtonBars)                              \
    X(buttonBorderRadius, "button_border_radius", DesignJson::Number)                                \
    X(buttonPrimaryTextColor, "button_primary_text_color", DesignJson::Colour)                       \
    X(buttonSecondaryTextColor, "button_secondary_text_color", DesignJson::Colour)                   \
    X(caps, "caps", DesignJson::Raw)                                                                 \
    X(catalogCartButtonEnabled, "catalog_cart_button_enabled", DesignJson::Raw)                      \
    X(categorySchedule, "category_schedule", DesignJson::Schedule)                                   \
    X(clickHouseUserName, "click_house_user_name", DesignJson::Text)                                 \
    X(clickHousePassword, "click_house_password", DesignJson::Text)                                  \
    X(codeType, "code_type", DesignJson::Text)                                                       \
    X(collapseModifierList, "collapse_modifier_list", DesignJson::Raw)                               \
    X(colorStyles, "color_styles", DesignJson::Record<ColorStyles>)                                  \
    X(colorTheme, "color_theme", DesignJson::Theme)                                                  \
    X(confirmationLoyaltyStatus, "confirmation_loyalty_status", DesignJson::Raw)                     \
    X(designConfigBasic, "design_config_basic", DesignJson::Record<DesignConfigBasicOptional>)       \
    X(designConfigClassic, "design_config_classic", DesignJson::Record<DesignConfigClassicOptional>) \
    X(designConfigModern, "design_config_modern", DesignJson::Record<DesignConfigModernOptional>)    \
    X(dishPlaceholder, "dish_placeholder", DesignJson::Text)                                         \
    X(displayMode, "display_mode", DesignJson::Text)                                                 \
    X(emailVisibility, "email_visibility", DesignJson::Raw)                                          \
    X(favoriteIconActive, "favorite_icon_active", DesignJson::Text)                                  \
    X(favoriteIconDisable, "favorite_icon_disable", DesignJson::Text)                                \
    X(fontStyles, "font_styles", DesignJson::Record<FontStyles>)                                     \
    X(headerLogo, "header_logo", DesignJson::Text)                                                   \
    X(heartIconColor, "heart_icon_color", DesignJson::Colour)                                        \
    X(hideAddButtonInProductCard, "hide_add_button_in_product_card", DesignJson::Raw)                \
    X(homescreenMap, "homescreen_map", DesignJson::Text)                                             \
    X(ipadIos, "ipad_ios", DesignJson::Text)                                                         \
    X(itcTeamId, "itc_team_id", DesignJson::Text)                                                    \
    X(level1, "level_1", DesignJson::Colour)                                                         \
    X(level2, "level_2", DesignJson::Colour)                                                         \
    X(level3, "level_3", DesignJson::Colour)                                                         \
    X(level4, "level_4", DesignJson::Colour)                                                         \
    X(loyaltySystem, "loyalty_system", DesignJson::Text)                                             \
    X(nearestTime, "nearest_time", DesignJson::Raw)                                                  \
    X(mapStyle, "map_style", DesignJson::Text)                                                       \
    X(maps, "maps", DesignJson::Record<MapsConfig>)                                                  \
    X(menuPriceProductOnly, "menu_price_product_only", DesignJson::Raw)                              \
    X(multibrandStartScreen, "multibrand_start_screen", DesignJson::Text)                            \
    X(mychoice, "mychoice", DesignJson::Raw)                                                         \
    X(onboarding, "onboarding", DesignJson::Onboarding)                                              \
    X(preloaderFile, "preloader_file", DesignJson::Text)                                             \
    X(preloaderTone, "preloader_tone", DesignJson::Colour)                                           \
    X(preset, "preset", DesignJson::Text)                                                            \
    X(productCardBorders, "product_card_borders", DesignJson::Text)                                  \
    X(productImageShape, "product_image_shape", DesignJson::Text)                                    \
    X(productListPriceTextColor, "product_list_price_text_color", DesignJson::Colour)                \
    X(promotionBannerPlaceholder, "promotion_banner_placeholder", DesignJson::Text)                  \
    X(questionnaire, "questionnaire", DesignJson::Record<DesignConfigQuestionnaire>)                 \
    X(restaurantForDeliveryShow, "restaurant_for_delivery_show", DesignJson::Raw)                    \
    X(roundedCard, "rounded_card", DesignJson::Number)                                               \
    X(roundedCardMargin, "rounded_card_margin", DesignJson::Number)                                  \
    X(serviceProducts, "service_products", DesignJson::Texts)                                        \
    X(spentPointsType, "spent_points_type", DesignJson::Text)                                        \
    X(spicesDishImage, "spices_dish_image", DesignJson::Text)                                        \
    X(splashScreenBackground, "splash_screen_background", DesignJson::Text)                          \
    X(splashScreenBackgroundVideo, "splash_screen_background_video", DesignJson::Text)               \
    X(splashScreenLogo, "splash_screen_logo", DesignJson::Text)                                      \
    X(splashScreenPreloader, "splash_screen_preloader", DesignJson::Raw)                             \
    X(splashScreenSurfaceColor, "splash_screen_surface_color", DesignJson::Text)                     \
    X(stampsDoneIcon, "stamps_done_icon", DesignJson::Text)                                          \
    X(stopList, "stop-list", DesignJson::Text)                                                       \
    X(tapbarSettings, "tapbar_settings", DesignJson::TapBars)                                        \
    X(tabActiveTextColor, "tab_active_text_color", DesignJson::Colour)                               \
    X(tabBarIconActiveColor, "tab_bar_icon_active_color", DesignJson::Colour)                        \
    X(teamId, "team_id", DesignJson::Text)                                                           \
    X(timeChangingControl, "time_changing_control", DesignJson::Text)

// The design configuration document. Every field is optional and there are no built-in defaults.
// Readers are strict and all-or-nothing (JsonReadError); writers leave absent fields out.
class DesignConfig : public JsonSerializableModel {
public:
    // Each row becomes one member named by its first column, with a type taken from its kind. Raw
    // members hold the Json value as given, which is why caps needs designLooseBool before it can
    // be used as a flag. "stop-list" is the one key with a hyphen; its member is stopList. To add
    // a key, add a row here; the member and its reading and writing come from the row.
    DESIGN_CONFIG_FIELDS(DESIGN_JSON_MEMBER)

    // The empty document, every field absent.
    DesignConfig() = default;

    // Wraps the value in a JsonObjectReader at path, which defaults to the document root, and
    // hands over to the reader overload.
    static DesignConfig fromJson(const Json& json, const JsonPath& path = {});
    // Takes a reader that is already positioned inside a larger document. This is how
    // GeneralConfig, Brand and Localization read their "config" key through readDesign.
    static DesignConfig fromJson(const JsonObjectReader& json);
    // For DesignConfig() this gives an empty object. Records still write that object under
    // "config", so a round trip of a record without a design adds the key.
    Json toJson() const override;
    QString className() const override { return QStringLiteral("DesignConfig"); }

    // A slot argument left as std::nullopt keeps the slot; one that holds a value, even an empty
    // optional, replaces it. A resolved variant given here keeps every value it resolved.
    template <class Layer>
    using Slot = std::optional<std::optional<Layer>>;
    // Only the three variant slots can change. Every other field, preset included, is copied
    // unchanged, so swapping layers never changes what isBasic, isClassic or isModern report. For
    // example, copyWith(std::nullopt, std::nullopt, layer) replaces only the modern slot. Passing
    // an empty std::optional<DesignConfigModernOptional> inside the third slot instead leaves
    // modern absent.
    DesignConfig copyWith(const Slot<DesignConfigBasicOptional>& basic = std::nullopt,
                          const Slot<DesignConfigClassicOptional>& classic = std::nullopt,
                          const Slot<DesignConfigModernOptional>& modern = std::nullopt) const;

    // "preset" is exactly "basic", "classic" or "modern"; otherwise all three are false.
    bool isBasic() const;
    // With "preset": "classic", only isClassic is true. No two of the three can hold at once,
    // because each needs a different exact text.
    bool isClassic() const;
    // An absent preset, or one like "Modern" or "modern " that differs in case or spacing, also
    // makes this false.
    bool isModern() const;
    // "caps" as a loose boolean; true unless it reads as false.
    bool isDefaultUpperCase() const;
    // Rectangle only for "product_image_shape" exactly "rectangle".
    ProductImageShape getProductImageShape() const;
};

// A loose boolean: true or false themselves; the texts "true", "1", "yes", "on" and "false", "0", "no",
// "off" in any letter case; the numbers 1 and 0. Anything else is none.
std::optional<bool> designLooseBool(const Json& value);
