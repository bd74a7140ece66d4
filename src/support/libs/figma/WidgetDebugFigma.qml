import QtQuick
import QtQuick.Controls.Basic
import Lumeno.Support

// The design overlay's settings in the debug panel.
Column {
    id: block

    // The panel's text size; 0 keeps the toolkit's.
    property real textSize: 0

    spacing: model.spacing

    WidgetDebugFigmaModel {
        id: model
        textSize: block.textSize
    }

    Label {
        objectName: "figmaUrlLabel"
        width: block.width
        text: model.urlLabel
        wrapMode: Text.Wrap
        color: model.textColor
        font: model.font
    }

    TextField {
        objectName: "figmaUrlField"
        width: block.width
        text: model.url
        color: model.textColor
        font: model.font
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        onTextEdited: model.setUrl(text)
        background: Rectangle { color: model.fieldColor }
    }

    Switch {
        objectName: "figmaEnabledSwitch"
        text: model.enabledLabel
        font: model.font
        palette.windowText: model.textColor
        checked: model.isEnabled
        onToggled: model.setEnabled(checked)
    }
}
