import QtQuick
import Lumeno.Views

// The loading placeholder: a band of highlight sweeping left to right over the base colour.
Item {
    id: shimmer

    property real placeholderHeight: 100

    implicitHeight: placeholderHeight
    clip: true

    WidgetShimmerPlaceholderModel { id: model }

    Rectangle {
        anchors.fill: parent
        color: model.baseColor
    }

    Rectangle {
        id: band
        width: shimmer.width
        height: shimmer.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: "transparent" }
            GradientStop { position: 0.5; color: model.highlightColor }
            GradientStop { position: 1.0; color: "transparent" }
        }
        NumberAnimation on x {
            from: -shimmer.width
            to: shimmer.width
            duration: 1500
            loops: Animation.Infinite
            running: shimmer.visible && shimmer.width > 0
        }
    }
}
