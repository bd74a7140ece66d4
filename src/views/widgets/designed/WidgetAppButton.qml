import QtQuick
import Lumeno.Views

// The primary button. `tapAction` is a function; a thenable it returns keeps the button busy.
HapticWidget {
    id: button

    property string text
    property bool isEnabled: true
    property var tapAction
    property real buttonHeight: 50
    readonly property bool isBusy: model.isBusy
    readonly property alias viewModel: model

    implicitWidth: label.implicitWidth + 16
    implicitHeight: buttonHeight

    WidgetAppButtonModel {
        id: model
        text: button.text
        isEnabled: button.isEnabled
        tapAction: button.tapAction
    }

    onTapped: model.handleTap()
    onTapDown: model.tapDown()
    onTapUp: model.tapUp()

    Rectangle {
        id: surface
        objectName: "buttonSurface"
        width: button.width
        height: button.height
        color: model.background
        radius: model.radius
        border.color: model.background
        border.width: model.borderWidth
        antialiasing: true
        clip: true

        Behavior on color { ColorAnimation { duration: 200 } }
        Behavior on radius { NumberAnimation { duration: 200 } }

        Rectangle {
            anchors.fill: parent
            visible: model.showsOverlay
            color: model.overlayColor
            radius: parent.radius
        }

        // The box keyed "entrance".
        Item {
            objectName: "entrance"
            anchors.centerIn: parent
            width: parent.width
            height: button.buttonHeight

            Text {
                id: label
                objectName: "buttonLabel"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                visible: model.showsLabel
                text: model.label
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                maximumLineCount: 1
                elide: Text.ElideRight
                color: model.labelColor
                font: model.labelStyle.font
                lineHeight: model.labelStyle.lineHeight
                lineHeightMode: model.labelStyle.lineHeightMode
            }
        }
    }
}
