/*
 * Defines the modern design variant from two X-macro field lists: six text styles and thirteen
 * colours, each with its JSON key, getter name and built-in values. The optional layer class
 * expands both lists into optional members and into the walks that read, write and preset them.
 * The resolved class adds one getter per key over those same members, which its inherited
 * constructor fills with the built-in defaults.
 */
#pragma once

#include "app/libs/zarvin_core/models/design_variant.h"

// The modern variant: (member, key, getter, built-in style) and (member, key, getter, default, light
// preset, dark preset). Its "name" and "basic" styles have no letter spacing.
#define DESIGN_CONFIG_MODERN_STYLES(X)                                                             \
    X(small, "small", styleSmall12, DesignFonts::pragmatica(12, 0.48, 15.0 / 12, 550, 90))         \
    X(small2, "small_2", styleSmall14, DesignFonts::pragmatica(14, 0.56, 15.0 / 14, 650, 80))      \
    X(medium, "medium", styleMedium20, DesignFonts::pragmatica(20, 0.8, 1.0, 650, 80))             \
    X(name, "name", styleName42, DesignFonts::pragmatica(42, std::nullopt, 40.0 / 42, 800, 60))    \
    X(basic, "basic", styleBasic60, DesignFonts::pragmatica(60, std::nullopt, 50.0 / 60, 800, 60)) \
    X(big, "big", styleBig100, DesignFonts::pragmatica(100, -1.0, 80.0 / 100, 760, 55))

// Only process has a default that differs from its light preset, so DesignConfigModern() and
// light() hold the same colour for every other key.
#define DESIGN_CONFIG_MODERN_COLORS(X)                                                  \
    X(basic1, "basic_1", colorBasicF0F0F0, 0xFFF0F0F0, 0xFFF0F0F0, 0xFF202020)          \
    X(basic2, "basic_2", colorBasicD0D0D0, 0xFFD0D0D0, 0xFFD0D0D0, 0xFFD0D0D0)          \
    X(basic3, "basic_3", colorBasic202020, 0xFF202020, 0xFF202020, 0xFFF0F0F0)          \
    X(plain1, "plain_1", colorPlain000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF)          \
    X(general, "general", colorGeneralFF6060, 0xFFFF6060, 0xFFFF6060, 0xFF490606)       \
    X(secondary, "secondary", colorSecondaryFFDC60, 0xFFFFDC60, 0xFFFFDC60, 0xFFCB552A) \
    X(tertiary, "tertiary", colorTertiaryFFEEB1, 0xFFFFEEB1, 0xFFFFEEB1, 0xFFFFEEB1)    \
    X(dark1, "dark_1", colorDark583030, 0xFF583030, 0xFF583030, 0xFFA34522)             \
    X(green, "green", colorGreen00740C, 0xFF00740C, 0xFF00740C, 0xFF00740C)             \
    X(error, "error", colorError7F0000, 0xFF7F0000, 0xFF7F0000, 0xFFFF4343)             \
    X(success, "success", colorSuccess027F00, 0xFF027F00, 0xFF027F00, 0xFF037F00)       \
    X(process, "process", colorProcess, 0xFF5F4E11, 0xFFD8B845, 0xFFAB900A)             \
    X(hint, "hint", colorHint, 0xFFFFF1DC, 0xFFFFF1DC, 0xFF981F1F)

class DesignConfigModernOptional : public DesignVariantLayer<DesignConfigModernOptional> {
public:
    // Expands to one optional member per key plus forEachStyle and forEachColor, which the
    // inherited template calls to read, write and preset the layer.
    DESIGN_VARIANT_LAYER_FIELDS(DESIGN_CONFIG_MODERN_STYLES, DESIGN_CONFIG_MODERN_COLORS)

    QString className() const override { return QStringLiteral("DesignConfigModernOptional"); }
};

// Inherits the layer's optional members, so a resolved variant can be passed wherever the layer is
// expected, as fromOptional does with its defaults.
class DesignConfigModern : public DesignVariantResolved<DesignConfigModern, DesignConfigModernOptional> {
public:
    DesignConfigModern() = default;  // the built-in defaults

    // Each getter returns member.value(); the constructor and fromOptional set every key, but the
    // members stay public, and clearing one makes its getter throw std::bad_optional_access.
    DESIGN_VARIANT_GETTERS(DESIGN_CONFIG_MODERN_STYLES, DESIGN_CONFIG_MODERN_COLORS)

    QString className() const override { return QStringLiteral("DesignConfigModern"); }
};
