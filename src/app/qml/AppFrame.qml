import QtQuick
import Lumeno.Support

// The application frame: the main navigator with the home page first, the toasts over every page,
// and the design overlay around both.
FocusScope {
    id: frame

    required property ToolsNavigator mainNavigator
    required property ToolsToast toasts

    focus: true

    WidgetToolsFigma {
        objectName: "designOverlaySlot"
        anchors.fill: parent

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
    }
}
