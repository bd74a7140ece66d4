import QtQuick
import QtQuick.Controls

// The application's progress dialog: a box filling the overlay with the indicator in its centre.
Item {
    BusyIndicator {
        anchors.centerIn: parent
        running: true
    }
}
