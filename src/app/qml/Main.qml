import QtQuick
import Lumeno.Support

// The outer frame: its own navigator holds the application frame as first page and the progress
// overlay above it.
Window {
    id: window

    required property ToolsNavigator outerNavigator

    width: 1024
    height: 768
    color: "black"
    title: Qt.application.displayName

    ToolsNavigatorView {
        anchors.fill: parent
        navigator: window.outerNavigator
        focus: true
    }
}
