import QtQuick
import Lumeno.Support

// Wraps the application: while the design overlay is on, the application is laid out in a
// phone-wide column with the mock-up over it and the control panel below.
Item {
    id: root

    default property alias content: childBox.data

    // The panel is laid out once the first frame is drawn: its height is measured then.
    WidgetToolsFigmaModel {
        id: model
        window: root.Window.window
        onFirstFrame: measurePanel(root.panelShown() ? panel.height : 0)
    }

    function panelShown() {
        return panel.item !== null && (panel.item as Item).visible
    }

    Item {
        id: mainArea
        objectName: "figmaMainArea"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: root.panelShown() ? panel.top : parent.bottom
        clip: model.isEnabled

        Item {
            id: childBox
            objectName: "figmaChildBox"
            width: model.isEnabled ? model.columnWidth : mainArea.width
            height: mainArea.height
            anchors.horizontalCenter: parent.horizontalCenter
        }

        // The picture with its space below. No input handling: every touch reaches the application.
        Item {
            objectName: "figmaPictureLayer"
            visible: model.isEnabled && model.hasPicture
            width: model.pictureWidth
            height: model.pictureHeight + model.pictureBottomSpace
            anchors.horizontalCenter: parent.horizontalCenter
            y: model.topOffset

            ToolsFigmaPicture {
                objectName: "figmaPicture"
                overlay: model
                width: model.pictureWidth
                height: model.pictureHeight
                opacity: model.alpha
            }
        }

        Loader {
            objectName: "figmaShowPanelSlot"
            active: model.isEnabled
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 10
            Component.onCompleted: setSource(Qt.resolvedUrl("WidgetToolsFigmaShowButton.qml"), {model: model})
        }
    }

    // The controls come from their own files, loaded by address: the controls module then loads only
    // while the overlay is on, not at every start.
    Loader {
        id: panel
        objectName: "figmaPanelSlot"
        active: model.isEnabled
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: item ? (item as Item).implicitHeight : 0
        Component.onCompleted: setSource(Qt.resolvedUrl("WidgetToolsFigmaPanel.qml"), {model: model})
    }
}
