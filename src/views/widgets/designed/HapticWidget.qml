import QtQuick
import Lumeno.Views

// The press effect: the content shrinks to 0.95 while a tap plays, then the tap is handed on. The
// whole area takes taps, transparent parts included. The animations belong to this item, so a tap
// whose widget went away meanwhile is never handed on.
Item {
    id: haptic

    default property alias content: body.data
    property real pressValue: 0

    signal tapped()
    signal tapDown()
    signal tapUp()

    implicitWidth: body.childrenRect.width
    implicitHeight: body.childrenRect.height

    Item {
        id: body
        anchors.fill: parent
        scale: 1 - haptic.pressValue
    }

    MouseArea {
        anchors.fill: parent
        onPressed: haptic.tapDown()
        onReleased: haptic.tapUp()
        onCanceled: haptic.tapUp()
        onClicked: {
            HapticFeedback.tapFeedback()
            press.restart()
        }
    }

    SequentialAnimation {
        id: press
        NumberAnimation { target: haptic; property: "pressValue"; to: 0.05; duration: 100 }
        ScriptAction {
            script: {
                HapticFeedback.heavyImpact()
                release.restart()
                haptic.tapped()
            }
        }
    }
    NumberAnimation { id: release; target: haptic; property: "pressValue"; to: 0; duration: 100 }
}
