import QtQuick
import Lumeno.Support

// The outer frame: its own navigator holds the application frame as first page and the progress
// overlay above it.
Window {
    id: window

    required property ToolsNavigator outerNavigator

    // Its size comes from the application, which sets the scale for it first.
    color: "black"
    title: Application.displayName

    ToolsNavigatorView {
        anchors.fill: parent
        navigator: window.outerNavigator
        focus: true
    }
}
