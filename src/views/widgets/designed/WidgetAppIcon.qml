import QtQuick
import Lumeno.Views

// An SVG asset tinted in one colour (the variant's default when `color` is not given), `size` wide.
Item {
    id: icon

    property string assetPath
    property real size: 24
    property var color
    signal tapped()

    implicitWidth: size
    implicitHeight: image.implicitHeight > 0 ? image.implicitHeight : size

    WidgetAppIconModel {
        id: model
        assetPath: icon.assetPath
        color: icon.color
    }

    Image {
        id: image
        anchors.centerIn: parent
        width: icon.size
        fillMode: Image.PreserveAspectFit
        sourceSize.width: icon.size
        source: model.source
    }

    MouseArea {
        anchors.fill: parent
        onClicked: icon.tapped()
    }
}
