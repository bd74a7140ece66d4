import QtQuick
import QtQuick.Controls

// The overlay's look until the application gives its own: black at half opacity, a spinner centred.
Rectangle {
    color: Qt.rgba(0, 0, 0, 0.5)

    BusyIndicator {
        anchors.centerIn: parent
        running: true
    }
}
