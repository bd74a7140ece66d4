pragma ComponentBehavior: Bound

import QtQuick
import Lumeno.App
import Lumeno.Views

// The settings PIN dialog's content in the dialog frame: a hidden field behind the rest takes the
// digits; the cells and bars show them.
Item {
    id: dialog
    objectName: "dialogSettingsPin"

    width: Math.max(Design.f(350), Design.w(420))
    height: column.height + 2 * Design.h(30)

    DialogSettingsPinModel {
        id: pin
        onFocusDropped: input.focus = false
    }

    function refocus(delay) {
        input.focus = false
        refocusTimer.interval = delay
        refocusTimer.restart()
    }
    Timer { id: refocusTimer; onTriggered: input.forceActiveFocus() }
    Connections {
        target: Application
        function onStateChanged() {
            const delay = pin.onLifecycleChange(Application.state)
            if (delay >= 0) dialog.refocus(delay)
        }
    }

    TextInput {
        id: input
        objectName: "code_input"
        opacity: 0
        cursorVisible: false
        selectByMouse: false
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /\d{0,4}/ }
        onTextEdited: { pin.code = text; if (text !== pin.code) text = pin.code }
        Component.onCompleted: forceActiveFocus()
    }

    Column {
        id: column
        x: Design.w(30)
        y: Design.h(30)
        width: dialog.width - 2 * Design.w(30)
        spacing: Design.h(20)

        Text {
            objectName: "pinTitle"
            // Clear of the close icon in the card's corner.
            x: 32
            width: parent.width - 64
            text: pin.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 8
            elide: Text.ElideRight
            color: pin.textColor
            font: pin.titleStyle.font
            lineHeight: pin.titleStyle.lineHeight
            lineHeightMode: pin.titleStyle.lineHeightMode
        }
        Column {
            id: group
            objectName: "codeGroup"
            width: parent.width
            spacing: Design.h(8)

            TapHandler {
                onTapped: if ((Qt.inputMethod as InputMethod).keyboardRectangle.height <= 0) dialog.refocus(1)
            }
            Text {
                objectName: "pinError"
                width: parent.width
                horizontalAlignment: Text.AlignRight
                text: pin.errorText
                textFormat: Text.PlainText
                color: pin.errorColor
                font.pixelSize: Design.f(14)
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.w(12)
                Repeater {
                    model: pin.cells
                    Text {
                        required property string modelData
                        width: Design.w(40)
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData
                        textFormat: Text.PlainText
                        color: pin.textColor
                        font.pixelSize: Design.f(32)
                    }
                }
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Design.w(12)
                Repeater {
                    model: pin.barColors
                    Rectangle {
                        required property color modelData
                        width: Design.w(40)
                        height: Design.h(4)
                        color: modelData
                    }
                }
            }
        }
        WidgetAppButton {
            objectName: "pinButton"
            width: parent.width
            height: 60
            buttonHeight: 60
            text: pin.buttonText
            tapAction: () => pin.check()
        }
    }
}
