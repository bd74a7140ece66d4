import QtQuick
import QtQuick.Controls.Basic
import Lumeno.Support

// The red control panel of the design overlay: busy state, error, offset and opacity.
Rectangle {
    id: panel

    required property WidgetToolsFigmaModel model

    objectName: "figmaPanel"
    visible: panel.model.isEnabled && panel.model.isPanelShown
    color: "red"
    implicitHeight: controls.implicitHeight

    BusyIndicator {
        objectName: "figmaLoading"
        visible: panel.model.isLoading
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: 60 - height / 2
    }

    Text {
        objectName: "figmaError"
        visible: panel.model.showsError
        text: panel.model.errorText
        textFormat: Text.PlainText
        color: "white"
        wrapMode: Text.Wrap
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: panel.model.panelPadding
    }

    Column {
        id: controls
        objectName: "figmaControls"
        width: parent.width
        opacity: panel.model.controlsOpacity

        Item {
            width: parent.width
            height: hide.implicitHeight

            ToolButton {
                id: hide
                objectName: "figmaHidePanel"
                anchors.right: parent.right
                icon.source: "qrc:/assets/icons/arrow_down.24.svg"
                icon.color: "white"
                onClicked: panel.model.setPanelShown(false)
            }
        }

        Row {
            width: parent.width
            leftPadding: panel.model.panelPadding
            rightPadding: panel.model.panelPadding
            spacing: panel.model.panelPadding

            Label {
                id: offsetLabel
                text: panel.model.topOffsetLabel
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            Button {
                id: minus
                objectName: "figmaMinus"
                text: "−"
                onPressed: panel.model.startPressTimer(false)
                onReleased: panel.model.stopPressTimer()
                onCanceled: panel.model.stopPressTimer()
            }
            Slider {
                objectName: "figmaTopOffset"
                width: parent.width - parent.leftPadding - parent.rightPadding - 3 * parent.spacing - offsetLabel.width - minus.width - plus.width
                from: panel.model.topOffsetMin
                to: panel.model.topOffsetMax
                value: panel.model.topOffset
                onMoved: panel.model.setTopOffset(value)
            }
            Button {
                id: plus
                objectName: "figmaPlus"
                text: "+"
                onPressed: panel.model.startPressTimer(true)
                onReleased: panel.model.stopPressTimer()
                onCanceled: panel.model.stopPressTimer()
            }
        }

        Row {
            width: parent.width
            leftPadding: panel.model.panelPadding
            rightPadding: panel.model.panelPadding
            spacing: panel.model.panelPadding

            Label {
                id: alphaLabel
                text: panel.model.alphaLabel + " " + panel.model.alphaText
                color: "white"
                anchors.verticalCenter: parent.verticalCenter
            }
            Slider {
                objectName: "figmaAlpha"
                width: parent.width - parent.leftPadding - parent.rightPadding - parent.spacing - alphaLabel.width
                from: 0
                to: 1
                stepSize: 0.01
                value: panel.model.alpha
                onMoved: panel.model.setAlpha(value)
            }
        }

        Item {
            width: 1
            height: 30
        }
    }
}
