import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumeno.App
import Lumeno.Support
import Lumeno.Views

// The settings PIN dialog: a hidden field behind the card takes the digits; the card shows cells
// and bars.
Item {
    id: dialog
    objectName: "dialogSettingsPin"

    property bool isCancelable: true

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
        target: Qt.application
        function onStateChanged() {
            const delay = pin.onLifecycleChange(Qt.application.state)
            if (delay >= 0) dialog.refocus(delay)
        }
    }

    Rectangle { anchors.fill: parent; color: "#80000000" }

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

    Rectangle {
        anchors.centerIn: parent
        width: Math.max(Design.f(350), Design.w(420))
        height: content.implicitHeight + Design.h(48)
        radius: Design.h(12)
        color: "#FFFFFF"

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: Design.h(24)
            spacing: Design.h(16)

            Text {
                Layout.fillWidth: true
                text: pin.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 8
                elide: Text.ElideRight
                font.pixelSize: Design.f(22)
                font.bold: true
            }
            ColumnLayout {
                id: group
                objectName: "codeGroup"
                Layout.fillWidth: true
                spacing: Design.h(8)

                TapHandler {
                    onTapped: if (Qt.inputMethod.keyboardRectangle.height <= 0) dialog.refocus(1)
                }
                Text {
                    objectName: "pinError"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: pin.errorText
                    textFormat: Text.PlainText
                    color: pin.errorColor
                    font.pixelSize: Design.f(14)
                }
                Row {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: Design.w(12)
                    Repeater {
                        model: pin.cells
                        Text {
                            required property string modelData
                            width: Design.w(40)
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData
                            textFormat: Text.PlainText
                            font.pixelSize: Design.f(32)
                        }
                    }
                }
                Row {
                    Layout.alignment: Qt.AlignHCenter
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
            Button {
                objectName: "pinButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 60
                text: pin.buttonText
                onClicked: pin.check()
            }
        }
    }
}
