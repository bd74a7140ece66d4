import QtQuick
import QtQuick.Controls.Basic
import Lumeno.Support

// The red control panel of the design overlay: busy state, error, offset and opacity.
Rectangle {
    id: panel

    required property WidgetToolsFigmaModel model

    objectName: "figmaPanel"
    visible: model.isEnabled && model.isPanelShown
    color: "red"
    implicitHeight: controls.implicitHeight

    BusyIndicator {
        objectName: "figmaLoading"
        visible: model.isLoading
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: 60 - height / 2
    }

    Text {
        objectName: "figmaError"
        visible: model.showsError
        text: model.errorText
        textFormat: Text.PlainText
        color: "white"
        wrapMode: Text.Wrap
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: model.panelPadding
    }

    Column {
        id: controls
        objectName: "figmaControls"
        width: parent.width
        opacity: model.controlsOpacity

        Item {
            width: parent.width
            height: hide.implicitHeight

            ToolButton {
                id: hide
                objectName: "figmaHidePanel"
                anchors.right: parent.right
                icon.source: "qrc:/assets/icons/arrow_down.24.svg"
                icon.color: "white"
                onClicked: model.setPanelShown(false)
            }
        }

        Row {
            width: parent.width
            leftPadding: model.panelPadding
            rightPadding: model.panelPadding
            spacing: model.panelPadding

            Label {
                id: offsetLabel
                text: model.topOffsetLabel
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            Button {
                id: minus
                objectName: "figmaMinus"
                text: "−"
                onPressed: model.startPressTimer(false)
                onReleased: model.stopPressTimer()
                onCanceled: model.stopPressTimer()
            }
            Slider {
                objectName: "figmaTopOffset"
                width: parent.width - parent.leftPadding - parent.rightPadding - 3 * parent.spacing - offsetLabel.width - minus.width - plus.width
                from: model.topOffsetMin
                to: model.topOffsetMax
                value: model.topOffset
                onMoved: model.setTopOffset(value)
            }
            Button {
                id: plus
                objectName: "figmaPlus"
                text: "+"
                onPressed: model.startPressTimer(true)
                onReleased: model.stopPressTimer()
                onCanceled: model.stopPressTimer()
            }
        }

        Row {
            width: parent.width
            leftPadding: model.panelPadding
            rightPadding: model.panelPadding
            spacing: model.panelPadding

            Label {
                id: alphaLabel
                text: model.alphaLabel + " " + model.alphaText
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            Slider {
                objectName: "figmaAlpha"
                width: parent.width - parent.leftPadding - parent.rightPadding - parent.spacing - alphaLabel.width
                from: 0
                to: 1
                stepSize: 0.01
                value: model.alpha
                onMoved: model.setAlpha(value)
            }
        }

        Item {
            width: 1
            height: 30
        }
    }
}
