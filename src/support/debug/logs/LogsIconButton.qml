import QtQuick

// A white icon of 32 with a larger tap area.
Item {
    id: button

    required property string icon
    signal tapped()

    width: 48
    height: 48

    Image {
        anchors.centerIn: parent
        source: button.icon
        sourceSize.width: 32
        sourceSize.height: 32
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.tapped()
    }
}
