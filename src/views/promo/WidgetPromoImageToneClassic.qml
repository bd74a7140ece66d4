import QtQuick

// The classic variant's tint over the picture: a 0.3 wash of the base colour, then the gradient
// colour from 0.6 at the bottom to nothing at the top.
Item {
    id: root
    required property color baseColor
    required property color gradientColor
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
            GradientStop { position: 0; color: Qt.rgba(root.gradientColor.r, root.gradientColor.g, root.gradientColor.b, 0) }
            GradientStop { position: 1; color: Qt.rgba(root.gradientColor.r, root.gradientColor.g, root.gradientColor.b, 0.6) }
        }
    }
}
