pragma ComponentBehavior: Bound

import QtQuick
import Lumeno.Views

// The design's preloader image or SVG when it loaded at start, else four dots turning once a second.
Item {
    id: indicator

    readonly property alias viewModel: model
    readonly property bool showsPicture: model.mode === WidgetAppProgressIndicatorModel.Image
                                         || model.mode === WidgetAppProgressIndicatorModel.Svg
    // A raster image that fails to load gives way to the dots.
    readonly property bool showsDots: model.mode === WidgetAppProgressIndicatorModel.Dots
                                      || (picture.status === Image.Error
                                          && model.mode === WidgetAppProgressIndicatorModel.Image)

    implicitWidth: showsPicture ? picture.implicitWidth : showsDots ? dots.implicitWidth : 0
    implicitHeight: showsPicture ? picture.implicitHeight : showsDots ? dots.implicitHeight : 0

    WidgetAppProgressIndicatorModel { id: model }

    Image {
        id: picture
        anchors.centerIn: parent
        visible: indicator.showsPicture
        source: indicator.showsPicture ? model.source : ""
    }

    Grid {
        id: dots
        objectName: "progressDots"
        anchors.centerIn: parent
        visible: indicator.showsDots
        columns: 2
        spacing: model.gap
        Repeater {
            model: 4
            Rectangle {
                width: indicator.viewModel.dotSize
                height: indicator.viewModel.dotSize
                radius: Math.min(indicator.viewModel.dotRadius, width / 2)
                color: indicator.viewModel.dotColor
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: dots.visible
        }
    }
}
