import QtQuick
import Lumeno.Views

// The design's preloader image or SVG when it loaded at start, else four dots turning once a second.
Item {
    id: indicator

    readonly property alias viewModel: model

    implicitWidth: content.implicitWidth
    implicitHeight: content.implicitHeight

    WidgetAppProgressIndicatorModel { id: model }

    Loader {
        id: content
        anchors.centerIn: parent
        sourceComponent: {
            switch (model.mode) {
            case WidgetAppProgressIndicatorModel.Image:
                return picture
            case WidgetAppProgressIndicatorModel.Svg:
                return picture
            case WidgetAppProgressIndicatorModel.Empty:
                return empty
            default:
                return dots
            }
        }
    }

    Component { id: empty; Item {} }

    Component {
        id: picture
        Image {
            id: image
            source: model.source
            // A raster image that fails to load gives way to the dots.
            Loader {
                anchors.centerIn: parent
                active: image.status === Image.Error && model.mode === WidgetAppProgressIndicatorModel.Image
                sourceComponent: dots
            }
        }
    }

    Component {
        id: dots
        Grid {
            objectName: "progressDots"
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
                running: true
            }
        }
    }
}
