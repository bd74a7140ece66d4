import QtQuick
import Lumeno.App
import Lumeno.Views

// The client's photo in a circle, or a placeholder while it is missing or failed.
Item {
    id: root
    objectName: "profileImage"
    WidgetProfileImageModel { id: vm }
    readonly property bool photoShown: photo.status === Image.Ready

    Rectangle {
        anchors.fill: parent
        radius: Math.min(width, height) / 2
        color: vm.placeholderBackground
        visible: !root.photoShown
    }
    TintedSvgItem {
        anchors.fill: parent
        visible: !root.photoShown && vm.placeholderTinted
        source: vm.placeholderSource
        color: vm.placeholderTint
    }
    Image {
        anchors.fill: parent
        visible: !root.photoShown && !vm.placeholderTinted
        source: vm.placeholderTinted ? "" : vm.placeholderSource
        sourceSize: Qt.size(width, height)
        fillMode: Image.PreserveAspectCrop
    }
    Image {
        id: photo
        anchors.fill: parent
        source: vm.photo
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: root.photoShown
    }
}
