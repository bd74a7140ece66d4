pragma ComponentBehavior: Bound

import QtQuick
import Lumeno.Views

// Page indicator: dots for 2 to 5 pages, "i / n" from 6, nothing for fewer than 2.
Item {
    id: root

    required property int count
    required property int currentIndex

    implicitWidth: vm.showsDots ? dots.width : vm.showsText ? textBox.width : 0
    implicitHeight: vm.showsDots ? dots.height : vm.showsText ? textBox.height : 0
    width: implicitWidth
    height: implicitHeight

    WidgetSliderIndicatorModel {
        id: vm
        count: root.count
        currentIndex: root.currentIndex
    }

    Rectangle {
        id: dots
        objectName: "indicatorDots"
        visible: vm.showsDots
        width: row.width + 10
        height: row.height + 10
        color: vm.boxColor
        radius: vm.boxRadius

        Row {
            id: row
            x: 5
            y: 5
            spacing: 5

            Repeater {
                model: dots.visible ? root.count : 0

                Item {
                    required property int index
                    readonly property bool current: index === root.currentIndex
                    // Dots of two sizes share a centre line.
                    width: current ? vm.currentDotSize : vm.otherDotSize
                    height: Math.max(vm.currentDotSize, vm.otherDotSize)

                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.current ? vm.currentDotSize : vm.otherDotSize
                        height: width
                        radius: width / 2
                        color: parent.current ? vm.currentDotColor : vm.otherDotColor
                        border.width: parent.current ? 0 : vm.otherDotBorderWidth
                        border.color: vm.otherDotBorderColor
                    }
                }
            }
        }
    }

    Rectangle {
        id: textBox
        objectName: "indicatorTextBox"
        visible: vm.showsText
        width: 50
        height: 20
        radius: 12
        color: vm.textBoxColor

        Text {
            objectName: "indicatorText"
            anchors.centerIn: parent
            text: vm.text
            textFormat: Text.PlainText
            color: vm.textColor
            font: vm.textStyle.font
            lineHeight: vm.textStyle.lineHeight
            lineHeightMode: vm.textStyle.lineHeightMode
        }
    }
}
