import QtQuick

// A text from the point of sale in a design style: always plain text.
Text {
    property var textStyle
    textFormat: Text.PlainText
    font: textStyle.font
    lineHeight: textStyle.lineHeight
    lineHeightMode: textStyle.lineHeightMode
}
