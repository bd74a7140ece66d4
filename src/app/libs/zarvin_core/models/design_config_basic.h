/*
 * Describes the basic design variant as two X-macro tables, expanded by the shared variant macros
 * into two classes. DesignConfigBasicOptional is the layer held in DesignConfig's
 * "design_config_basic" slot. DesignConfigBasic is the resolved form, default-constructed with the
 * tables' built-in values. The tables have seven styles and seventeen colours. The getter names
 * styleSmall12, styleSmall14, styleMedium20 and styleBasic60 also exist on the classic variant.
 */
#pragma once

#include "app/libs/zarvin_core/models/design_variant.h"

// The basic variant: (member, key, getter, built-in style) and (member, key, getter, default, light
// preset, dark preset). The key "light" is held as `lightColor`: `light()` is the preset.
#define DESIGN_CONFIG_BASIC_STYLES(X)                                                            \
    X(small, "small", styleSmall12, DesignFonts::pragmatica(12, 0.48, 15.0 / 12, 450, 90))       \
    X(small2, "small_2", styleSmall14, DesignFonts::pragmatica(14, 0.24, 17.0 / 14, 600, 80))    \
    X(gSmall2, "g_small_2", styleGSmall2, DesignFonts::pragmatica(16, 0.32, 18.0 / 16, 600, 80)) \
    X(medium, "medium", styleMedium20, DesignFonts::pragmatica(20, 0.4, 1.0, 600, 80))           \
    X(name, "name", styleName40, DesignFonts::pragmatica(40, -0.4, 35.0 / 40, 700, 50))          \
    X(basic, "basic", styleBasic60, DesignFonts::pragmatica(60, -0.6, 50.0 / 60, 700, 50))       \
    X(big, "big", styleBig100, DesignFonts::pragmatica(100, -2.0, 80.0 / 100, 700, 50))

// The same getter name can mean a different key in each variant. Here colorPlain000000 is
// "plain_2", while on the classic variant it is "plain_1".
#define DESIGN_CONFIG_BASIC_COLORS(X)                                                        \
    X(plain1, "plain_1", colorPlainFFFFFF, 0xFFFFFFFF, 0xFFFEFEFE, 0xFF000000)               \
    X(plain2, "plain_2", colorPlain000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF)               \
    X(basic1, "basic_1", colorBasicF8F8F8, 0xFFF8F8F8, 0xFFF8F8F8, 0xFF202020)               \
    X(basic2, "basic_2", colorBasicD8D8D8, 0xFFD8D8D8, 0xFFD8D8D8, 0xFF646464)               \
    X(basic3, "basic_3", color101010, 0xFF101010, 0xFF101010, 0xFFF8F8F8)                    \
    X(dark1, "dark_1", colorDark606060, 0xFF606060, 0xFF606060, 0xFF606060)                  \
    X(superdark, "superdark", colorSuperDark383838, 0xFF383838, 0xFF383838, 0xFF383838)      \
    X(lightColor, "light", colorLight202020, 0xFF202020, 0xFF202020, 0xFFD8D8D8)             \
    X(general, "general", colorGeneralFF1E1E, 0xFFFF1E1E, 0xFFFF1E1E, 0xFFFF4040)            \
    X(generalV2, "general_v2", colorGeneral008D42, 0xFF008D42, 0xFF008D42, 0xFF008D42)       \
    X(secondary, "secondary", colorSecondaryFEC001, 0xFFFEC001, 0xFFFEC001, 0xFFD4A000)      \
    X(secondaryV2, "secondary_v2", colorSecondaryFE9901, 0xFFFE9901, 0xFFFE9901, 0xFFFE9901) \
    X(green, "green", colorGreen43AF00, 0xFF43AF00, 0xFF43AF00, 0xFF43AF00)                  \
    X(error, "error", colorErrorFF1E1E, 0xFFFF1E1E, 0xFFFF1E1E, 0xFFFF1E1E)                  \
    X(success, "success", colorSuccess42AF00, 0xFF42AF00, 0xFF42AF00, 0xFF43AF00)            \
    X(hint, "hint", colorHint, 0xFFFFF1DC, 0xFFFFF1DC, 0xFF505050)                           \
    X(process, "process", colorProcess, 0xFFFEC001, 0xFFFEC001, 0xFFFEC001)

// The layer as read from "design_config_basic": one member per row of both tables, each of which
// may be left out.
class DesignConfigBasicOptional : public DesignVariantLayer<DesignConfigBasicOptional> {
public:
    // Expands both tables into the layer's members and keys. This is where the key "light" is tied
    // to the member lightColor.
    DESIGN_VARIANT_LAYER_FIELDS(DESIGN_CONFIG_BASIC_STYLES, DESIGN_CONFIG_BASIC_COLORS)

    QString className() const override { return QStringLiteral("DesignConfigBasicOptional"); }
};

// The resolved basic variant. It passes itself as the first template argument so the shared
// template can refer to the concrete type.
class DesignConfigBasic : public DesignVariantResolved<DesignConfigBasic, DesignConfigBasicOptional> {
public:
    DesignConfigBasic() = default;  // the built-in defaults

    // One getter per row of both tables, named by the third column. For example, styleSmall12
    // serves "small" and colorLight202020 serves "light".
    DESIGN_VARIANT_GETTERS(DESIGN_CONFIG_BASIC_STYLES, DESIGN_CONFIG_BASIC_COLORS)

    QString className() const override { return QStringLiteral("DesignConfigBasic"); }
};
