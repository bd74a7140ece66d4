import QtQuick
import QtQuick.Controls
import Lumeno.Support

// The debug data of a screen: title, share and search, then the data itself.
Rectangle {
    id: page
    objectName: "screenDebugData"

    required property var payload
    color: vm.pageColor

    ScreenDebugDataModel {
        id: vm
        payload: page.payload
    }

    Item {
        id: header
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 12 }
        height: 48
        Image {
            objectName: "debugDataBack"
            anchors.verticalCenter: parent.verticalCenter
            width: 32; height: 32
            sourceSize.width: 32
            sourceSize.height: 32
            source: vm.backIcon
            TapHandler { onTapped: Navigation.pop(page) }
        }
        Text {
            anchors { right: parent.right; left: parent.left; leftMargin: 48; verticalCenter: parent.verticalCenter }
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideLeft
            textFormat: Text.PlainText
            text: vm.title
            color: vm.textColor
            font.pixelSize: 20
        }
    }

    Row {
        id: tools
        anchors { left: parent.left; right: parent.right; top: header.bottom; margins: 12 }
        height: 44
        spacing: 12
        Image {
            objectName: "debugDataShare"
            anchors.verticalCenter: parent.verticalCenter
            width: 32; height: 32
            sourceSize.width: 32
            sourceSize.height: 32
            source: vm.shareIcon
            TapHandler { onTapped: vm.onShareTap() }
        }
        TextField {
            objectName: "debugDataSearch"
            width: tools.width - 44
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: vm.searchHint
            placeholderTextColor: vm.hintColor
            color: vm.textColor
            font.pixelSize: 16
            background: Rectangle { color: vm.fieldColor; radius: 4 }
            onTextEdited: vm.onSearchChanged(text)
        }
    }

    WidgetDebugData {
        anchors { left: parent.left; right: parent.right; top: tools.bottom; bottom: parent.bottom; margins: 12 }
        payload: vm.payload
        search: vm.searchText
        titleFontSize: 20
        valueFontSize: 16
    }
}
