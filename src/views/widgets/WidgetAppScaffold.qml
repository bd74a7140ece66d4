import QtQuick
import Lumeno.Views

// A page: the body on the background colour. With `systemBars` on it also sets the platform's
// system-bar style (nothing on the desktop). The body keeps its size while a keyboard is shown.
Rectangle {
    id: root

    required property color backgroundColor
    // A colour for the status bar's brightness, or null to use the background colour.
    property var statusColor: null
    property bool systemBars: false
    default property alias body: content.data

    color: backgroundColor

    WidgetAppScaffoldModel {
        backgroundColor: root.backgroundColor
        statusColor: root.statusColor
        systemBars: root.systemBars
    }

    Item {
        id: content
        anchors.fill: parent
    }
}
