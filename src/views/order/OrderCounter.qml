import QtQuick
import Lumeno.Views

// Stands for the designed animated counter until it lands: counts from the value shown before to the
// new one; shows its first value at once.
Text {
    id: counter
    required property real value
    property string prefix
    property string suffix
    property string separator
    property int decimalPlaces
    property int duration: 2000
    property var textStyle

    property real shown: value
    Behavior on shown { NumberAnimation { duration: counter.duration } }

    AnimatedCounterText {
        id: format
        value: counter.shown
        prefix: counter.prefix
        suffix: counter.suffix
        separator: counter.separator
        decimalPlaces: counter.decimalPlaces
    }

    text: format.text
    textFormat: Text.PlainText
    font: textStyle.font
    lineHeight: textStyle.lineHeight
    lineHeightMode: textStyle.lineHeightMode
}
