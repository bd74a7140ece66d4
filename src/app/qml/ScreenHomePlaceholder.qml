import QtQuick

// Stands for the home screen until the views provide it.
Rectangle {
    objectName: "homePlaceholder"
    color: "#1E1E1E"

    Text {
        anchors.centerIn: parent
        text: Qt.application.displayName
        textFormat: Text.PlainText
        color: "#F8F8F8"
        font.pixelSize: 32
    }
}
