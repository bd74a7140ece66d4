import QtQuick
import Lumeno.Views

// The dish picture when there is none: the design's placeholder covering the box, or the built-in
// picture at the given width.
Item {
    id: root
    property real radius: 0

    PlaceholderPictureModel {
        id: placeholder
        kind: "dish"
        radius: root.radius
        topCornersOnly: true
    }

    Image {
        objectName: "dishPlaceholder"
        anchors.fill: parent
        source: placeholder.roundedSource
        // Rounded to whole pixels, not truncated: the picture is requested at its drawn size.
        sourceSize.width: Math.round(width)
        sourceSize.height: Math.round(height)
        asynchronous: true
    }
}
