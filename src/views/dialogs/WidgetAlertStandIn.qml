import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Lumeno.App
import Lumeno.Support

// Stands for the designed alert until the widget kit lands: title, message, a main button that
// closes the route with "true" and an optional secondary one that closes it without a value.
Item {
    id: alert
    objectName: "widgetAlert"

    property bool isCancelable: true
    property string title
    property string message
    property string mainButton
    property string secondaryButton
    property bool isError: false
    // Set by a page that handles the main button itself.
    signal mainTapped()

    Rectangle { anchors.fill: parent; color: "#80000000" }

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
                text: alert.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: Design.f(22)
                font.bold: true
            }
            Text {
                Layout.fillWidth: true
                text: alert.message
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: Design.f(16)
            }
            Button {
                objectName: "alertMainButton"
                Layout.fillWidth: true
                text: alert.mainButton
                onClicked: {
                    alert.mainTapped()
                    Navigation.close(alert, "true")
                }
            }
            Button {
                objectName: "alertSecondaryButton"
                Layout.fillWidth: true
                visible: alert.secondaryButton.length > 0
                text: alert.secondaryButton
                onClicked: Navigation.close(alert, undefined)
            }
        }
    }
}
