import QtQuick
import Lumeno.Views

// The promotion placeholder picture: filling the width, aligned to the bottom centre.
Item {
    id: root
    property real radius: 0

    PlaceholderPictureModel {
        id: placeholder
        kind: "promotion"
        radius: root.radius
    }

    Image {
        objectName: "promoStub"
        anchors.fill: parent
        source: placeholder.roundedSource
        // Rounded to whole pixels, not truncated: the picture is requested at its drawn size.
        sourceSize.width: Math.round(width)
        sourceSize.height: Math.round(height)
        verticalAlignment: Image.AlignBottom
        asynchronous: true
    }
}
