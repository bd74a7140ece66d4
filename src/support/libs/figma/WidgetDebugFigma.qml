import QtQuick
import QtQuick.Controls.Basic
import Lumeno.Support

// The design overlay's settings in the debug panel. Colours follow the palette the panel sets.
Column {
    id: block

    spacing: 8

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
