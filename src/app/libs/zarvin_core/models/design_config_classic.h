#pragma once

#include "app/libs/zarvin_core/models/design_variant.h"

// The classic variant: (member, key, getter, built-in style) and (member, key, getter, default, light
// preset, dark preset). Its "basic" style is 50 high despite the getter's name.
#define DESIGN_CONFIG_CLASSIC_STYLES(X)                                                       \
    X(small, "small", styleSmall12, DesignFonts::pragmatica(12, 0.48, 15.0 / 12, 550, 90))    \
    X(small2, "small_2", styleSmall14, DesignFonts::pragmatica(14, 0.42, 15.0 / 14, 500, 90)) \
    X(medium, "medium", styleMedium20, DesignFonts::pragmatica(20, 0.4, 1.0, 600, 80))        \
    X(name, "name", styleName50, DesignFonts::helsaDisplay(50, -1.0, 1.0))                    \
    X(basic, "basic", styleBasic60, DesignFonts::pragmatica(50, -0.5, 1.0, 378, 65))          \
    X(big, "big", styleBig110, DesignFonts::helsaDisplay(110, -2.2, 90.0 / 110))              \
    X(title, "title", styleTitle70, DesignFonts::helsaDisplay(70, -1.4, 60.0 / 70, 400, 60))

// Fourteen colours. Here colorPlain000000 is "plain_1", while on the basic variant the same getter
// is "plain_2", so shared getter names do not always mean the same key.
#define DESIGN_CONFIG_CLASSIC_COLORS(X)                                                 \
    X(basic1, "basic_1", colorBasicF8F8F8, 0xFFF8F8F8, 0xFF080808, 0xFFF8F8F8)          \
    X(basic2, "basic_2", colorBasicD8D8D8, 0xFFD8D8D8, 0xFF303030, 0xFFD8D8D8)          \
    X(basic3, "basic_3", colorBasic080808, 0xFF080808, 0xFFF8F8F8, 0xFF080808)          \
    X(dark1, "dark_1", colorDark808080, 0xFF808080, 0xFF808080, 0xFF808080)             \
    X(dark2, "dark_2", colorDark686868, 0xFF686868, 0xFF686868, 0xFF686868)             \
    X(superdark, "superdark", colorSuperDark303030, 0xFF303030, 0xFFD8D8D8, 0xFF303030) \
    X(plain1, "plain_1", colorPlain000000, 0xFF000000, 0xFFFFFFFF, 0xFF000000)          \
    X(general, "general", colorGeneralD1B155, 0xFFD1B155, 0xFF977C2C, 0xFFD1B155)       \
    X(secondary, "secondary", colorSecondary625225, 0xFF625225, 0xFF625225, 0xFF625225) \
    X(tertiary, "tertiary", colorTertiaryF4B500, 0xFFF4B500, 0xFFF4B500, 0xFFF4B500)    \
    X(hint, "hint", colorHintFFF1DC, 0xFFFFF1DC, 0xFFFCFCFC, 0xFFFFF1DC)                \
    X(error, "error", colorErrorD15555, 0xFFD15555, 0xFFD15555, 0xFFD15555)             \
    X(success, "success", colorSuccess51CF5E, 0xFF51CF5E, 0xFF51CF5E, 0xFF51CF5E)       \
    X(process, "process", colorProcess, 0xFFFFDC60, 0xFFCD9800, 0xFFFFDC60)

// The layer as read from "design_config_classic": one member per row of both tables, each of which
// may be left out.
class DesignConfigClassicOptional : public DesignVariantLayer<DesignConfigClassicOptional> {
public:
    DESIGN_VARIANT_LAYER_FIELDS(DESIGN_CONFIG_CLASSIC_STYLES, DESIGN_CONFIG_CLASSIC_COLORS)

    QString className() const override { return QStringLiteral("DesignConfigClassicOptional"); }
};

// The resolved classic variant. It passes itself as the first template argument so the shared
// template can refer to the concrete type.
class DesignConfigClassic : public DesignVariantResolved<DesignConfigClassic, DesignConfigClassicOptional> {
public:
    DesignConfigClassic() = default;  // the built-in defaults

    // One getter per row, named by the third column. This includes styleName50, styleBig110 and
    // styleTitle70, which the basic variant lacks.
    DESIGN_VARIANT_GETTERS(DESIGN_CONFIG_CLASSIC_STYLES, DESIGN_CONFIG_CLASSIC_COLORS)

    QString className() const override { return QStringLiteral("DesignConfigClassic"); }
};
