import QtQuick
import Lumeno.Views

// The outlined button: a 1-pixel border, no disabled state, busy while its action runs.
HapticWidget {
    id: button

    property string text
    property color borderColor
    property color textColor
    property var tapAction
    property real buttonHeight: 50
    readonly property bool isBusy: model.isBusy
    readonly property alias viewModel: model

    implicitWidth: label.implicitWidth + 16
    implicitHeight: buttonHeight

    WidgetAppButtonModel {
        id: model
        secondary: true
        text: button.text
        tapAction: button.tapAction
    }

    onTapped: model.handleTap()

    Rectangle {
        objectName: "buttonSurface"
        width: button.width
        height: button.height
        color: "transparent"
        radius: model.radius
        border.color: button.borderColor
        border.width: 1
        antialiasing: true
        clip: true

        Text {
            id: label
            objectName: "buttonLabel"
            anchors.centerIn: parent
            width: parent.width - 2
            height: button.buttonHeight - 2
            visible: model.showsLabel
            text: model.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            maximumLineCount: 1
            elide: Text.ElideRight
            color: button.textColor
            font: model.labelStyle.font
            lineHeight: model.labelStyle.lineHeight
            lineHeightMode: model.labelStyle.lineHeightMode
        }
    }
}
