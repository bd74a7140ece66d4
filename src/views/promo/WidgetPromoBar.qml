pragma ComponentBehavior: Bound
import QtQuick
import Lumeno.Views

// The promotion pager: dish pages of up to four cards, then one page per promotion, swiped or turned
// every 6 seconds; page p shows item p modulo the item count.
Item {
    id: root
    objectName: "promoBar"

    // PromoItems::toVariantList of the promotions (failed pictures already left out) and of the
    // order's loyalty recommendations.
    required property var promotions
    required property var recommendations

    readonly property alias model: barModel
    readonly property int currentIndex: barModel.pager.currentIndex

    WidgetPromoBarModel {
        id: barModel
        promotions: root.promotions
        recommendations: root.recommendations
        onJumpRequested: page => pages.jumpTo(page)
    }

    RecommendationSizeGroup { id: pagerSizeGroup }

    Connections {
        target: barModel.pager
        function onJumpRequested(page) { pages.jumpTo(page) }
        function onAnimateRequested(page, durationMs) { pages.animateTo(page, durationMs) }
    }

    ListView {
        id: pages
        objectName: "keyPager"
        anchors.fill: parent
        visible: barModel.count > 0
        clip: true
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        boundsBehavior: Flickable.StopAtBounds
        interactive: barModel.count > 1
        cacheBuffer: 0
        model: barModel.count > 0 ? barModel.pageCount : 0
        reuseItems: false

        // The page the view last came to rest on: a new width keeps it.
        property int restingPage: 0
        property bool resizing: false
        onContentXChanged: updatePosition()

        // Page positions from the laid-out pages: the list places pages it has not built by estimate.
        function positionOf(x) {
            const page = indexAt(x + 1, height / 2)
            const item = page >= 0 ? itemAtIndex(page) : null
            return item && width > 0 ? page + (x - item.x) / width : restingPage
        }
        function updatePosition() {
            if (!resizing && width > 0) barModel.pager.position = positionOf(contentX)
        }
        function jumpTo(page) {
            slide.stop()
            restingPage = page
            positionViewAtIndex(page, ListView.Beginning)
            updatePosition()
        }
        function animateTo(page, durationMs) {
            slide.stop()
            slide.to = contentX + (page - positionOf(contentX)) * width
            slide.duration = durationMs
            slide.start()
        }

        NumberAnimation {
            id: slide
            target: pages
            property: "contentX"
            easing.type: Easing.InOutQuad
            onFinished: {
                pages.restingPage = Math.round(pages.positionOf(pages.contentX))
                barModel.pager.startAutoScroll()
            }
        }

        onMovementEnded: {
            restingPage = Math.round(positionOf(contentX))
            barModel.pager.startAutoScroll()
        }
        onWidthChanged: {
            resizing = true
            jumpTo(restingPage)
            resizing = false
            updatePosition()
        }

        delegate: Item {
            id: pageItem
            required property int index
            readonly property var item: barModel.items[barModel.pager.itemOfPage(index, barModel.count)]
            width: pages.width
            height: pages.height

            Item {
                id: square
                readonly property real side: Math.min(barModel.pageSide,
                                                      pageItem.width - 2 * barModel.pageInsetX,
                                                      pageItem.height - 2 * barModel.pageInsetY)
                width: side
                height: side
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: barModel.pageInsetY

                // Repeaters of one item or none stand for Loaders: the Loader of Qt 6.4 cannot create
                // the bound components of this file.
                Repeater {
                    model: pageItem.item !== undefined && pageItem.item.isPromotion ? 1 : 0
                    delegate: WidgetPromo {
                        anchors.fill: parent
                        promotion: pageItem.item.promotion
                        isSinglePromotion: barModel.isSinglePromotion
                        Accessible.name: pageItem.item.promotion.name
                    }
                }

                Repeater {
                    model: pageItem.item !== undefined && !pageItem.item.isPromotion ? 1 : 0
                    delegate: Item {
                        id: dishes
                        objectName: "dishPage"
                        anchors.fill: parent
                        anchors.bottomMargin: barModel.dishesBottom
                        readonly property var rows: pageItem.item.rows
                        readonly property real cellWidth: (width - barModel.dishGapX) / 2
                        readonly property real cellHeight: (height - barModel.dishGapY) / 2

                        // One dish: a single card, centred.
                        WidgetRecommendation {
                            visible: pageItem.item.dishCount === 1
                            anchors.centerIn: parent
                            height: Math.min(parent.height, parent.width / aspectRatio)
                            width: height * aspectRatio
                            recommendation: dishes.rows[0][0]
                            isSingle: true
                            sizeGroup: null
                            enabled: visible
                        }

                        // Two to four: rows of two from the bottom up; a single row keeps to the
                        // upper half.
                        Column {
                            visible: pageItem.item.dishCount > 1
                            anchors.bottom: parent.bottom
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: barModel.dishGapY
                            Repeater {
                                // Counts, not lists, so a rebuild with the same dishes keeps the cards.
                                model: pageItem.item.dishCount > 1 ? pageItem.item.columnRows.length : 0
                                delegate: Row {
                                    id: dishRow
                                    required property int index
                                    readonly property var columnRow: pageItem.item.columnRows[index]
                                    opacity: columnRow.shown ? 1 : 0
                                    spacing: barModel.dishGapX
                                    width: 2 * cellSize.width + barModel.dishGapX
                                    Repeater {
                                        model: dishRow.columnRow.dishes.length
                                        delegate: WidgetRecommendation {
                                            required property int index
                                            width: cellSize.width
                                            height: cellSize.height
                                            recommendation: dishRow.columnRow.dishes[index]
                                            isSingle: false
                                            sizeGroup: pagerSizeGroup
                                        }
                                    }
                                }
                            }
                        }

                        QtObject {
                            id: cellSize
                            readonly property real ratio: 176 / 225
                            readonly property real height: Math.min(dishes.cellHeight, dishes.cellWidth / ratio)
                            readonly property real width: height * ratio
                        }
                    }
                }
            }
        }
    }

    WidgetSliderIndicator {
        id: indicator
        objectName: "promoIndicator"
        visible: barModel.count > 1
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: barModel.indicatorBottom
        count: barModel.count
        currentIndex: root.currentIndex
    }

    Component.onCompleted: {
        pages.jumpTo(Math.round(barModel.pager.position))
        barModel.pager.startAutoScroll()
    }
    Component.onDestruction: barModel.pager.stopAutoScroll()
}
