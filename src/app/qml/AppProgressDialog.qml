import QtQuick
import QtQuick.Controls

// The application's progress dialog: a box of the design's tone filling the overlay, with the design
// kit's indicator (a spinner where the views are not built in) in its centre.
Rectangle {
    id: dialog

    required property color tone
    required property url indicator

    color: tone

    Loader {
        objectName: "progressIndicator"
        anchors.centerIn: parent
        source: dialog.indicator
        sourceComponent: String(dialog.indicator) === "" ? spinner : undefined
    }

    Component {
        id: spinner
        BusyIndicator { running: true }
    }
}
