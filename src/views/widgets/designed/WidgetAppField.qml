pragma ComponentBehavior: Bound

import QtQuick
import Lumeno.App
import Lumeno.Views

// The text field: the error line above, the input with its hint, the underline that follows the
// focus. `text` is the field's content (the controller).
Column {
    id: field

    property alias text: input.text
    property string hintText
    property string errorText
    property bool showError: false
    property bool isError: false
    property bool isEnabled: true
    // Text styles from a view model, and their colours.
    required property textStyleValue textStyle
    property color textColor
    required property textStyleValue hintStyle
    property color hintColor
    property color underlineColor
    property real underlinePadding: 0
    readonly property alias inputItem: input

    signal edited(string text)

    WidgetAppFieldModel {
        id: model
        hintText: field.hintText
        errorText: field.errorText
        showError: field.showError
        isError: field.isError
        hasFocus: input.activeFocus
        isEmpty: input.text.length === 0
        underlineColor: field.underlineColor
    }

    Item {
        width: 4
        height: 0
        visible: !model.showsErrorLine
    }

    Text {
        objectName: "fieldErrorLine"
        width: field.width
        horizontalAlignment: Text.AlignRight
        text: field.errorText
        textFormat: Text.PlainText
        color: model.errorLineColor
        font: model.errorLineStyle.font
        lineHeight: model.errorLineStyle.lineHeight
        lineHeightMode: model.errorLineStyle.lineHeightMode
        opacity: model.showsErrorLine ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 400 } }
    }

    TextInput {
        id: input
        objectName: "fieldInput"
        width: field.width
        enabled: field.isEnabled
        horizontalAlignment: TextInput.AlignHCenter
        inputMethodHints: Qt.ImhNoAutoUppercase
        cursorDelegate: Rectangle { width: 2; color: field.textColor; visible: input.cursorVisible }
        color: field.textColor
        font: field.textStyle.font
        clip: true
        onTextEdited: field.edited(text)

        Text {
            objectName: "fieldHint"
            anchors.fill: parent
            visible: model.hintShown
            text: model.hint
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: field.hintColor
            font: field.hintStyle.font
        }
    }

    WidgetAppDivider {
        width: field.width
        margin: field.underlinePadding
        thickness: 1
        color: model.underline
    }
}
