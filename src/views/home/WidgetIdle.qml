import QtQuick
import Lumeno.App
import Lumeno.Views

// The idle slideshow: the greeting images on an endless pager, a page indicator at the bottom.
Rectangle {
    id: root
    objectName: "widgetIdle"
    WidgetIdleModel { id: vm }
    readonly property int count: vm.images.length
    color: count > 0 ? vm.backgroundColor : "transparent"

    ListView {
        id: pages
        objectName: "idlePages"
        anchors.fill: parent
        visible: root.count > 0
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        // No last page in practice; the timer's jumps keep the page numbers small.
        model: root.count > 0 ? 1000000 : 0
        cacheBuffer: 0
        onContentXChanged: if (width > 0) vm.pager.position = (contentX - originX) / width
        onCurrentIndexChanged: vm.pager.startAutoScroll()

        delegate: Item {
            id: page
            required property int index
            width: pages.width; height: pages.height
            readonly property string url: root.count > 0 ? vm.images[index % root.count] : ""
            Image {
                anchors.fill: parent
                source: page.url
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
                onStatusChanged: if (status === Image.Error) {
                    // The error view defers its rebuild, so both reports reach this page.
                    const url = page.url
                    vm.reportErrorView(url, "image failed to load")
                    vm.reportLoadFailure(url, "image failed to load")
                }
            }
        }

        NumberAnimation {
            id: advance
            target: pages; property: "contentX"; easing.type: Easing.InOutQuad
        }
        Connections {
            target: vm.pager
            function onJumpRequested(page) { advance.stop(); pages.positionViewAtIndex(page, ListView.Beginning) }
            function onAnimateRequested(page, durationMs) {
                advance.to = pages.originX + page * pages.width
                advance.duration = durationMs
                advance.restart()
            }
        }
    }

    // Stands for the designed page indicator until it lands.
    Item {
        objectName: "idleIndicator"
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: Design.h(20) }
        visible: root.count > 1
        width: root.count >= 6 ? 50 : dots.width + 10
        height: root.count >= 6 ? 20 : dots.height + 10
        Rectangle {
            anchors.fill: parent
            radius: root.count >= 6 ? 12 : height / 2
            color: Design.color("colorPlainFFFFFF", "colorBasic080808", "colorBasicF0F0F0")
            opacity: 0.8
        }
        Row {
            id: dots
            visible: root.count < 6
            anchors.centerIn: parent
            spacing: 5
            Repeater {
                model: root.count < 6 ? root.count : 0
                Rectangle {
                    required property int index
                    width: 8; height: 8; radius: 4
                    color: index === vm.pager.currentIndex
                           ? Design.color("colorGeneralFF1E1E", "colorGeneralD1B155", "colorGeneralFF6060")
                           : Design.color("colorBasicD8D8D8", "colorDark808080", "colorBasicD0D0D0")
                }
            }
        }
        Text {
            visible: root.count >= 6
            anchors.centerIn: parent
            text: (vm.pager.currentIndex + 1) + " / " + root.count
            textFormat: Text.PlainText
            font: Design.style("styleSmall12").font
            color: Design.color("colorPlain000000", "colorBasicF8F8F8", "colorPlain000000")
        }
    }
}
