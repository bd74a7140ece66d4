import QtQuick
import QtQuick.Controls.Basic
import Lumeno.Support

// The design overlay's settings in the debug panel.
Column {
    id: block

    spacing: model.spacing
    palette.windowText: model.textColor
    palette.text: model.textColor
    palette.base: model.fieldColor

    WidgetDebugFigmaModel {
        id: model
    }

    Label {
        width: block.width
        text: model.urlLabel
        wrapMode: Text.Wrap
    }

    TextField {
        objectName: "figmaUrlField"
        width: block.width
        text: model.url
        inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
        onTextEdited: model.setUrl(text)
    }

    Switch {
        objectName: "figmaEnabledSwitch"
        text: model.enabledLabel
        checked: model.isEnabled
        onToggled: model.setEnabled(checked)
    }
}
