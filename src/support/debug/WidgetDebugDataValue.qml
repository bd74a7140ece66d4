pragma ComponentBehavior: Bound
import QtQuick
import Lumeno.Support

// One value of WidgetDebugData: a selectable key and text, or a list title that opens its children.
Column {
    id: value

    property var row
    // May go before this value when a list row holding it is dropped.
    property WidgetDebugDataModel dataModel
    property real fontSize: 16
    readonly property bool isList: row && row.kind === "list"

    spacing: 2

    TextEdit {
        objectName: "debugSimpleValue"
        visible: !value.isList
        width: value.width
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.RichText
        text: value.isList ? "" : value.row.html
        color: value.dataModel ? value.dataModel.valueColor : "transparent"
        font.pixelSize: value.fontSize
    }

    Rectangle {
        objectName: "debugListTitle"
        visible: value.isList
        width: Math.min(value.width, title.implicitWidth + 4)
        height: title.implicitHeight
        color: value.isList ? value.row.titleBackground : "transparent"
        Text {
            id: title
            x: 2
            width: value.width - 4
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            text: value.isList ? value.row.html : ""
            color: value.dataModel ? value.dataModel.listColor : "transparent"
            font.pixelSize: value.fontSize
        }
        TapHandler { onTapped: value.dataModel.toggle(value.row.id) }
    }

    Rectangle {
        objectName: "debugListChildren"
        visible: value.isList && value.row.open
        width: value.width
        height: visible ? children_.height + 8 : 0
        color: "transparent"
        border.width: 2
        border.color: value.dataModel ? value.dataModel.borderColor : "transparent"
        Column {
            id: children_
            x: 6; y: 4
            width: parent.width - 12
            spacing: 2
            Repeater {
                model: value.isList && value.row.open ? value.row.children : []
                delegate: Loader {
                    required property var modelData
                    width: children_.width
                    Component.onCompleted: setSource("WidgetDebugDataValue.qml",
                        { row: modelData, dataModel: value.dataModel, fontSize: value.fontSize, width: children_.width })
                }
            }
        }
    }
}
