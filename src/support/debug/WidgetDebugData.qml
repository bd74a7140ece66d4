pragma ComponentBehavior: Bound
import QtQuick
import Lumeno.Support

// A payload's items, 20 apart, with the search marked and the lists folded until tapped.
Flickable {
    id: root
    objectName: "widgetDebugData"

    property var payload
    property string search
    property real titleFontSize: 20
    property real valueFontSize: 16
    readonly property alias viewModel: vm

    contentWidth: width
    contentHeight: column.height
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    WidgetDebugDataModel {
        id: vm
        payload: root.payload
        search: root.search
    }

    Column {
        id: column
        width: root.width
        spacing: 20

        Repeater {
            model: vm.items
            delegate: Column {
                id: item
                required property var modelData
                width: column.width
                spacing: 4

                Rectangle {
                    objectName: "debugItemName"
                    visible: item.modelData.showName
                    width: nameText.implicitWidth + 12
                    height: nameText.implicitHeight + 6
                    radius: 6
                    color: item.modelData.boxColor
                    TextEdit {
                        id: nameText
                        x: 6; y: 3
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.RichText
                        text: item.modelData.nameHtml
                        color: item.modelData.nameColor
                        font.pixelSize: root.titleFontSize
                    }
                }

                Repeater {
                    model: item.modelData.values
                    delegate: WidgetDebugDataValue {
                        required property var modelData
                        width: item.width
                        row: modelData
                        dataModel: vm
                        fontSize: root.valueFontSize
                    }
                }
            }
        }
    }
}
