import QtQuick

// A small outlined button with a white label.
Rectangle {
    id: button

    required property string text
    signal tapped()

    width: label.implicitWidth + 20
    height: 28
    radius: 4
    color: "transparent"
    border.width: 1
    border.color: label.color

    Text {
        id: label
        anchors.centerIn: parent
        text: button.text
        textFormat: Text.PlainText
        color: "white"
        font.family: "Roboto"
        font.pixelSize: 13
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.tapped()
    }
}
