import QtQuick
import Lumeno.App
import Lumeno.Views

// The known client's card: photo and name, points, greeting or recommendations title.
Item {
    id: root
    objectName: "widgetClient"
    WidgetClientModel { id: vm }
    visible: vm.shown
    implicitHeight: vm.shown ? Design.h(vm.cardHeight) : 0

    Item {
        id: inner
        anchors { fill: parent; leftMargin: Design.w(20); rightMargin: Design.w(20)
                  topMargin: Design.h(20); bottomMargin: Design.h(20) }

        Item {
            id: top
            width: parent.width
            height: Math.max(profile.height, nameColumn.implicitHeight, points.implicitHeight)
                    + (vm.bottomShown ? Design.h(20) : 0)
            WidgetProfileImage {
                id: profile
                x: Design.w(5)
                width: Design.f(50); height: Design.f(50)
            }
            Column {
                id: nameColumn
                x: profile.x + profile.width + Design.w(20)
                width: (vm.pointsShown ? points.x - Design.w(30) - divider.width - Design.w(30) : top.width) - x
                Item { width: 1; height: Design.h(3) }
                OrderText { text: vm.greetingLabel; textStyle: vm.labelStyle; color: vm.textColor }
                Item { width: 1; height: Design.h(6) }
                OrderText {
                    objectName: "clientName"
                    width: parent.width
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: vm.name
                    textStyle: vm.nameStyle
                    color: vm.textColor
                }
            }
            WidgetAppDivider {
                id: divider
                visible: vm.pointsShown
                isVertical: true
                x: points.x - Design.w(30) - width
                height: top.height - (vm.bottomShown ? Design.h(20) : 0)
            }
            Column {
                id: points
                objectName: "clientPoints"
                visible: vm.pointsShown
                x: top.width - width
                width: Math.max(Design.w(100), pointsText.implicitWidth)
                Item { width: 1; height: Design.h(3) }
                OrderText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: vm.pointsLabel
                    textStyle: vm.labelStyle
                    color: vm.textColor
                }
                Item { width: 1; height: Design.h(6) }
                OrderText {
                    id: pointsText
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: vm.pointsText
                    textStyle: vm.nameStyle
                    color: vm.textColor
                }
            }
        }
        WidgetAppDivider {
            id: bottomDivider
            visible: vm.bottomShown
            anchors.top: top.bottom
            width: parent.width
        }
        OrderText {
            objectName: "clientBottom"
            visible: vm.bottomShown
            anchors { top: bottomDivider.bottom; topMargin: Design.h(20); bottom: parent.bottom }
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: vm.bottomText
            textStyle: vm.bottomStyle
            color: vm.textColor
        }
    }
}
