pragma ComponentBehavior: Bound
import QtQuick
import Lumeno.Support

// The log viewer: header with back and export, filter chips, search, and the records newest first.
Rectangle {
    id: page

    required property var filters

    objectName: "screenLogs"
    color: logs.pageColor

    ScreenLogsState {
        id: logs
        filters: page.filters
    }

    property var shownIn: page.Window.window
    onShownInChanged: logs.watchFirstFrame(shownIn)

    Column {
        id: top
        x: 16
        y: 8
        width: page.width - 32
        spacing: 8

        Row {
            spacing: 16
            height: 48

            LogsIconButton {
                objectName: "logsBack"
                icon: "qrc:/assets/icons/arrow_back.svg"
                onTapped: Navigation.pop(page)
            }
            LogsIconButton {
                objectName: "logsExport"
                icon: "qrc:/assets/icons/upload.svg"
                onTapped: logs.onShareTap()
            }
        }

        Flow {
            width: top.width
            spacing: 8

            Repeater {
                model: logs.chips

                delegate: Rectangle {
                    id: chip

                    required property var modelData
                    required property int index

                    objectName: "logsChip" + chip.index
                    width: Math.max(48, chipLabel.implicitWidth + 24)
                    height: 36
                    radius: 18
                    color: chip.modelData.fill
                    border.width: 2
                    border.color: logs.chipBorderColor

                    Text {
                        id: chipLabel
                        anchors.centerIn: parent
                        text: chip.modelData.label
                        textFormat: Text.PlainText
                        color: logs.textColor
                        font.family: "Roboto"
                        font.pixelSize: 16
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: logs.onFilterTap(chip.index)
                        onPressAndHold: logs.onFilterLongTap(chip.index)
                    }
                }
            }
        }

        Rectangle {
            width: top.width
            height: 40
            color: "transparent"
            border.width: 1
            border.color: logs.frameColor
            radius: 4

            TextInput {
                id: search
                objectName: "logsSearch"
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                verticalAlignment: TextInput.AlignVCenter
                color: logs.textColor
                font.family: "Roboto"
                font.pixelSize: 16
                clip: true
                onTextChanged: logs.onSearchTextChanged(text)

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: search.text.length === 0
                    text: "Поиск"
                    color: logs.hintColor
                    font: search.font
                }
            }
        }
    }

    ListView {
        id: list
        objectName: "logsList"
        anchors.top: top.bottom
        anchors.topMargin: 12
        anchors.bottom: page.bottom
        x: 16
        width: page.width - 32
        clip: true
        spacing: 12
        model: logs

        delegate: Item {
            id: row

            required property int index
            required property string dateText
            required property color dateColor
            required property string bodyText
            required property color bodyColor
            required property bool isRequest
            required property bool isExpanded
            required property var payload
            required property bool isMarked

            width: list.width
            height: rowColumn.implicitHeight

            MouseArea {
                anchors.fill: parent
                onClicked: logs.onItemTap(row.index)
                onPressAndHold: logs.onItemCopyTap(row.index)
            }

            Column {
                id: rowColumn
                width: row.width
                spacing: 6

                Row {
                    visible: row.isExpanded
                    anchors.right: parent.right
                    spacing: 8

                    LogsTextButton {
                        text: "Копировать"
                        textColor: logs.textColor
                        onTapped: logs.onItemCopyTap(row.index)
                    }
                    LogsTextButton {
                        text: "Отправить"
                        textColor: logs.textColor
                        onTapped: logs.onShareItemTap(row.index)
                    }
                }

                Row {
                    width: row.width
                    spacing: 8

                    Text {
                        id: date
                        text: row.dateText
                        textFormat: Text.PlainText
                        color: row.dateColor
                        font.family: "Roboto"
                        font.pixelSize: 14
                        width: row.dateText.length > 0 ? implicitWidth : 0
                    }

                    Column {
                        width: row.width - date.width - 8
                        spacing: 6

                        Text {
                            id: body
                            width: parent.width
                            // Escaped in the model, search marks added after. Rich text has no
                            // elision: a collapsed marked row is cut at three lines instead.
                            text: row.bodyText
                            textFormat: row.isMarked ? Text.RichText : Text.StyledText
                            color: row.bodyColor
                            font.family: "Roboto"
                            font.pixelSize: 14
                            wrapMode: Text.WrapAnywhere
                            maximumLineCount: row.isExpanded ? 100000 : 3
                            elide: row.isExpanded ? Text.ElideNone : Text.ElideRight
                            height: row.isExpanded || !row.isMarked ? implicitHeight
                                                                    : Math.min(implicitHeight, bodyMetrics.lineSpacing * 3)
                            clip: row.isMarked

                            FontMetrics {
                                id: bodyMetrics
                                font: body.font
                            }
                        }

                        // The parts of a request line: code, headers and body, read only while shown.
                        Rectangle {
                            id: partsFrame
                            visible: row.isRequest && row.isExpanded
                            width: parent.width
                            height: visible ? parts.height + 16 : 0
                            color: "transparent"
                            border.width: 2
                            border.color: logs.frameColor

                            // Not behind a Loader: Qt 6.4's Loader cannot make a bound component.
                            WidgetDebugData {
                                id: parts
                                x: 8
                                y: 8
                                width: parent.width - 16
                                height: contentHeight
                                payload: partsFrame.visible ? row.payload : undefined
                                search: logs.searchText
                                titleFontSize: 14
                                valueFontSize: 14
                                interactive: false
                            }
                        }
                    }
                }
            }
        }
    }
}
