pragma Singleton
import QtQml
import Lumeno.App

// The design for the screens. Every property and function reads the notifying properties of
// DesignValues, so a binding that uses any of them follows the design and the display scale:
//     color: Design.color("colorBasicF8F8F8", "colorBasicF8F8F8", "colorBasicF0F0F0")
//     width: Design.w(120)
// Names are the getters of the basic, classic and modern variants; a name left out repeats the one
// before it.
QtObject {
    readonly property int revision: DesignValues.revision
    readonly property string preset: DesignValues.preset
    readonly property string variant: DesignValues.variant
    readonly property bool isBasic: DesignValues.isBasic
    readonly property bool isModern: DesignValues.isModern
    readonly property bool onlyBasic: DesignValues.onlyBasic
    readonly property bool onlyModern: DesignValues.onlyModern
    readonly property string colorTheme: DesignValues.colorTheme
    readonly property bool isDark: DesignValues.isDark
    readonly property bool isLight: DesignValues.isLight
    readonly property real dividerSize: DesignValues.dividerSize
    readonly property url designedAsset: DesignValues.designedAsset
    readonly property bool upperCase: DesignValues.upperCase
    readonly property var basic: DesignValues.basic
    readonly property var classic: DesignValues.classic
    readonly property var modern: DesignValues.modern

    // Sizes written for the reference screen, scaled to the display.
    function w(n) { return n * DesignValues.widthFactor }
    function h(n) { return n * DesignValues.heightFactor }
    function f(n) { return n * DesignValues.fontFactor }

    // The value of the active variant.
    function pick(basicValue, classicValue, modernValue) {
        const active = DesignValues.variant
        return active === "classic" ? classicValue : active === "modern" ? modernValue : basicValue
    }

    function color(basicName, classicName, modernName) {
        return valueOf(basicName, classicName, modernName)
    }

    // {font, pixelSize, lineHeight, lineHeightMode}, the font size scaled:
    //     font: style.font; lineHeight: style.lineHeight; lineHeightMode: style.lineHeightMode
    function style(basicName, classicName, modernName) {
        return valueOf(basicName, classicName, modernName)
    }

    function valueOf(basicName, classicName, modernName) {
        const classicKey = classicName ?? basicName
        const modernKey = modernName ?? classicKey
        const value = pick(DesignValues.basic[basicName], DesignValues.classic[classicKey],
                           DesignValues.modern[modernKey])
        if (value === undefined)
            console.warn("Design: no value", basicName, classicKey, modernKey, "in", DesignValues.variant)
        return value
    }
}
