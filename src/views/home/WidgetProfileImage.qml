import QtQuick
import Lumeno.Views

// The client's photo in a circle, or a placeholder while it is missing, loading or failed. Both
// pictures come cut to the circle from the rounded image provider.
Item {
    id: root
    objectName: "profileImage"
    WidgetProfileImageModel { id: vm }
    readonly property bool photoShown: photo.status === Image.Ready

    Item {
        objectName: "profilePlaceholder"
        anchors.fill: parent
        visible: !root.photoShown
        Rectangle {
            anchors.fill: parent
            radius: Math.min(width, height) / 2
            color: vm.placeholderBackground
        }
        Image {
            anchors.fill: parent
            source: vm.placeholderSource
            sourceSize.width: Math.round(width)
            sourceSize.height: Math.round(height)
            asynchronous: true
        }
    }
    Image {
        id: photo
        objectName: "profilePhoto"
        anchors.fill: parent
        source: vm.photoSource
        sourceSize.width: Math.round(width)
        sourceSize.height: Math.round(height)
        asynchronous: true
        visible: root.photoShown
    }
}
