import QtQuick
import Lumeno.App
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

        readonly property real pagePosition: width > 0 ? (contentX - originX) / width : 0
        onPagePositionChanged: barModel.pager.position = pagePosition

        function jumpTo(page) {
            slide.stop()
            contentX = originX + page * width
        }
        function animateTo(page, durationMs) {
            slide.stop()
            slide.to = originX + page * width
            slide.duration = durationMs
            slide.start()
        }

        NumberAnimation {
            id: slide
            target: pages
            property: "contentX"
            easing.type: Easing.InOutQuad
            onFinished: barModel.pager.startAutoScroll()
        }

        onMovementEnded: barModel.pager.startAutoScroll()
        onWidthChanged: jumpTo(Math.round(barModel.pager.position))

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

                Loader {
                    anchors.fill: parent
                    active: pageItem.item !== undefined && pageItem.item.isPromotion
                    sourceComponent: WidgetPromo {
                        promotion: pageItem.item.promotion
                        isSinglePromotion: barModel.isSinglePromotion
                        Accessible.name: pageItem.item.promotion.name
                    }
                }

                Loader {
                    anchors.fill: parent
                    anchors.bottomMargin: barModel.dishesBottom
                    active: pageItem.item !== undefined && !pageItem.item.isPromotion
                    sourceComponent: dishPage
                }

                Component {
                    id: dishPage
                    Item {
                        id: dishes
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
                                model: pageItem.item.dishCount > 1 ? (dishes.rows.length === 1 ? 2 : dishes.rows.length) : 0
                                delegate: Row {
                                    id: dishRow
                                    required property int index
                                    // Column order is top-down; the first row lies at the bottom.
                                    readonly property int rowIndex: (dishes.rows.length === 1 ? 2 : dishes.rows.length) - 1 - index
                                    readonly property var dishesOfRow: dishes.rows[Math.min(rowIndex, dishes.rows.length - 1)]
                                    opacity: rowIndex >= dishes.rows.length ? 0 : 1
                                    spacing: barModel.dishGapX
                                    width: 2 * cellSize.width + barModel.dishGapX
                                    Repeater {
                                        model: dishRow.dishesOfRow.length
                                        delegate: WidgetRecommendation {
                                            required property int index
                                            width: cellSize.width
                                            height: cellSize.height
                                            recommendation: dishRow.dishesOfRow[index]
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

    // Stands for WidgetSliderIndicator until the widget kit provides it: dots for 2 to 5 items,
    // a count from 6 on, nothing for one.
    Item {
        id: indicator
        objectName: "promoIndicator"
        visible: barModel.count > 1
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: barModel.indicatorBottom + barModel.pageInsetY
        width: barModel.count <= 5 ? dots.width : countText.width
        height: Design.h(20)

        Row {
            id: dots
            visible: barModel.count <= 5
            anchors.verticalCenter: parent.verticalCenter
            spacing: Design.w(6)
            Repeater {
                model: barModel.count <= 5 ? barModel.count : 0
                delegate: Rectangle {
                    required property int index
                    width: Design.w(8)
                    height: width
                    radius: width / 2
                    color: Design.color("colorDark606060", "colorDark808080", "colorBasicD0D0D0")
                    opacity: index === root.currentIndex ? 1 : 0.4
                }
            }
        }
        Text {
            id: countText
            visible: barModel.count > 5
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: (root.currentIndex + 1) + "/" + barModel.count
            color: Design.color("colorDark606060", "colorDark808080", "colorBasicD0D0D0")
            font: Design.style("styleSmall12").font
        }
    }

    Component.onCompleted: {
        pages.jumpTo(barModel.pager.position)
        barModel.pager.startAutoScroll()
    }
    Component.onDestruction: barModel.pager.stopAutoScroll()
}
