import QtQuick
import Lumeno.Support

// A small debug icon over the content. `debugTap` returns a payload (or nothing) whose page a tap
// opens; `debugLongTap` is called on a long press. A drag on the icon hides it for good.
Item {
    id: overlay
    objectName: "debugOverlay"

    default property alias content: holder.data
    property bool isEnabled: false
    property var debugTap
    property var debugLongTap
    property color iconBackgroundColor: "transparent"
    property color iconColor: "white"
    property real iconSize: 32
    property real iconOpacity: 0.6
    readonly property alias viewModel: vm

    DebugOverlayModel {
        id: vm
        isEnabled: overlay.isEnabled
        iconColor: overlay.iconColor
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    Rectangle {
        objectName: "debugOverlayIcon"
        visible: vm.iconVisible
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: 4; bottomMargin: 4 }
        width: overlay.iconSize + 8
        height: width
        radius: width / 2
        color: overlay.iconBackgroundColor
        opacity: overlay.iconOpacity

        Image {
            anchors.centerIn: parent
            width: overlay.iconSize; height: overlay.iconSize
            sourceSize.width: overlay.iconSize
            sourceSize.height: overlay.iconSize
            source: vm.iconSource
        }

        // The callbacks are functions the page hands in; QML has no function property type.
        TapHandler {
            onTapped: vm.openPayload(overlay, overlay.debugTap ? overlay.debugTap() : null) // qmllint disable type
            onLongPressed: if (overlay.debugLongTap) overlay.debugLongTap() // qmllint disable type
        }
        DragHandler {
            target: null
            onActiveChanged: if (active) vm.hide()
        }
    }
}
