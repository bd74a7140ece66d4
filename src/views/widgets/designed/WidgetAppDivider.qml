import QtQuick
import Lumeno.Views

// A line of the design's divider size, horizontal as wide as its parent lets it, or vertical.
Item {
    id: divider

    property real margin: 0
    // Not given: undefined and a negative thickness.
    property var color
    property real thickness: -1
    property bool isVertical: false
    property bool isStrong: false

    implicitWidth: isVertical ? model.lineThickness + 2 * margin : 0
    implicitHeight: isVertical ? 0 : model.lineThickness + 2 * margin

    WidgetAppDividerModel {
        id: model
        color: divider.color
        thickness: divider.thickness
        isStrong: divider.isStrong
    }

    Rectangle {
        objectName: "dividerLine"
        anchors.fill: parent
        anchors.margins: divider.margin
        color: model.lineColor
    }
}
