import QtQuick

// The classic variant's tint over the picture: a 0.3 wash of the base colour, then a gradient
// between the two given ends (the gradient colour at 0.6 at the bottom, clear at the top).
Item {
    id: root
    required property color baseColor
    required property color gradientBottomColor
    required property color gradientTopColor
    property real radius: 0

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: root.baseColor
        opacity: 0.3
    }
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        gradient: Gradient {
            GradientStop { position: 0; color: root.gradientTopColor }
            GradientStop { position: 1; color: root.gradientBottomColor }
        }
    }
}
