pragma ComponentBehavior: Bound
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

    ZarvinDebugOverlay {
        objectName: "idleDebugOverlay"
        anchors.fill: parent
        visible: root.count > 0
        debugTap: function() { return vm.debugPayload() }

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
                // From the list alone: the count follows it a step later, and an index past a shorter
                // list would read undefined.
                readonly property string url: {
                    const images = vm.images
                    return images.length > 0 ? images[page.index % images.length] : ""
                }
                Image {
                    anchors.fill: parent
                    source: page.url
                    fillMode: Image.PreserveAspectCrop
                    // Decoded at the page's size: the slide then moves without scaling at every frame.
                    sourceSize.width: Math.round(page.width)
                    sourceSize.height: Math.round(page.height)
                    asynchronous: true
                    onStatusChanged: if (status === Image.Error) vm.imageFailed(page.url)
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

        WidgetSliderIndicator {
            objectName: "idleIndicator"
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: Design.h(20) }
            count: root.count
            currentIndex: vm.pager.currentIndex
        }
    }
}
