import QtQuick

// The dialog card's content; it may size itself to the space the window leaves.
Loader {
    property real availableWidth
}
