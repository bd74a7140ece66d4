pragma Singleton
import QtQml
import Lumeno.App

// The design for the screens: the variant switches and the display scale, as notifying properties
// of DesignValues, so a binding that uses any of them follows the design and the display scale:
//     visible: Design.onlyModern
//     width: Design.w(120)
// Colours and text styles come from each view's model as typed properties.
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

    // Sizes written for the reference screen, scaled to the display.
    function w(n) { return n * DesignValues.widthFactor }
    function h(n) { return n * DesignValues.heightFactor }
    function f(n) { return n * DesignValues.fontFactor }
}
