import QtQuick
import QtQuick.Controls.Basic
import Lumeno.Support

// The button that shows the hidden panel of the design overlay.
RoundButton {
    required property WidgetToolsFigmaModel model

    objectName: "figmaShowPanel"
    visible: model.isEnabled && !model.isPanelShown
    icon.source: "qrc:/assets/icons/arrow_up.24.svg"
    icon.color: "white"
    palette.button: "red"
    onClicked: model.setPanelShown(true)
}
