import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumeno.App
import Lumeno.Views

// The connect dialog on the general dialog frame (a plain stand-in card until the kit lands).
Item {
    id: dialog
    objectName: "dialogConnect"

    property bool isCancelable: true

    DialogConnectModel {
        id: model
        onFocusDropped: field.focus = false
    }

    Rectangle { anchors.fill: parent; color: "#80000000" }

    Rectangle {
        id: card
        objectName: "dialogConnectCard"
        anchors.centerIn: parent
        width: Math.max(Design.f(350), Design.w(420))
        height: content.implicitHeight + Design.h(48)
        radius: Design.h(12)
        color: "#FFFFFF"
        enabled: !model.isLoading

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: Design.h(24)
            spacing: Design.h(16)

            Text {
                Layout.fillWidth: true
                text: model.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 8
                font.pixelSize: Design.f(24)
                font.bold: true
            }
            Text {
                Layout.fillWidth: true
                text: model.message
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: Design.f(16)
            }
            TextField {
                id: field
                objectName: "codeField"
                Layout.fillWidth: true
                placeholderText: model.hintText
                enabled: !model.isLoading
                focus: true
                font.pixelSize: Design.f(18)
                onTextEdited: model.code = text
            }
            Text {
                Layout.fillWidth: true
                visible: model.isCodeError
                text: model.errorText
                textFormat: Text.PlainText
                color: "#FF1E1E"
                font.pixelSize: Design.f(14)
            }
            Button {
                objectName: "connectButton"
                Layout.fillWidth: true
                Layout.preferredHeight: Design.h(50)
                text: model.buttonText
                enabled: model.buttonEnabled
                onClicked: model.onButtonTap()
            }
        }
    }
}
