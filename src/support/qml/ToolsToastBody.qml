import QtQuick

// One toast: a full-width block, square corners, 16 of inner spacing, white centred text.
Rectangle {
    id: body

    required property string text
    required property color toastColor
    signal tapped()

    objectName: "toastBody"
    implicitHeight: label.implicitHeight + 32
    radius: 0
    color: toastColor

    Text {
        id: label
        x: 16
        y: 16
        width: body.width - 32
        text: body.text
        textFormat: Text.PlainText
        color: "white"
        font.family: "Roboto"
        font.pixelSize: 16
        lineHeightMode: Text.ProportionalHeight
        lineHeight: 1.5
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    TapHandler {
        onTapped: body.tapped()
    }
}
