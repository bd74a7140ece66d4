import QtQuick
import Lumeno.App

// A text from the point of sale in a design style: always plain text.
Text {
    property textStyleValue textStyle
    textFormat: Text.PlainText
    font: textStyle.font
    lineHeight: textStyle.lineHeight
    lineHeightMode: textStyle.lineHeightMode
}
