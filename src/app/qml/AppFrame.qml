import QtQuick
import Lumeno.Support

// The application frame: the main navigator with the home page first, the toasts over every page,
// and the design overlay over all of it.
FocusScope {
    id: frame

    required property ToolsNavigator mainNavigator
    required property ToolsToast toasts

    focus: true

    ToolsNavigatorView {
        id: pages
        anchors.fill: parent
        navigator: frame.mainNavigator
        focus: true
    }

    ToolsToastOverlay {
        anchors.fill: parent
        toasts: frame.toasts
    }

    // The design-overlay tools put their layer here.
    Item {
        id: designOverlay
        objectName: "designOverlaySlot"
        anchors.fill: parent
    }
}
