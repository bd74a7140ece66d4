import QtQuick
import Lumeno.Support

// Shown by the "Логи" button while the log viewer is not built in.
Rectangle {
    id: page
    property var filters: []
    color: "#FF212121"
    Text {
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 20
        textFormat: Text.PlainText
        text: "ScreenLogs"
    }
    TapHandler { onTapped: Navigation.pop(page) }
}
