pragma ComponentBehavior: Bound
import QtQuick
import Lumeno.Support

// The toasts at the top centre of the window, over all content; newer ones below older ones.
Item {
    id: overlay

    required property ToolsToast toasts

    Column {
        width: overlay.width
        anchors.top: overlay.top

        Repeater {
            model: overlay.toasts

            delegate: ToolsToastBody {
                required property int toastId
                width: overlay.width
                onTapped: overlay.toasts.close(toastId)
            }
        }
    }
}
