pragma ComponentBehavior: Bound
import QtQuick
import Lumeno.App
import Lumeno.Views

// The right column of the home screen: title bar, order lines, promotion block and summary.
Item {
    id: root
    objectName: "widgetOrder"
    required property bool showServiceIcons
    // The window's top view inset (none on the display).
    property real topInset: 0
    signal debugTapped()
    signal settingsTapped()

    WidgetOrderModel {
        id: vm
        showServiceIcons: root.showServiceIcons
        // Qt 6.4 describes Qt.callLater as a property, which the linter takes for a type fault.
        onScrollToEndRequested: Qt.callLater(list.scrollToEnd) // qmllint disable type
    }

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: Design.h(80) + root.topInset
        color: vm.titleBarColor

        Row {
            anchors { left: parent.left; right: parent.right; leftMargin: Design.w(20); rightMargin: Design.w(20)
                      top: parent.top; topMargin: root.topInset; bottom: parent.bottom }
            spacing: 0
            OrderText {
                objectName: "orderTitle"
                width: parent.width - (icons.visible ? icons.width : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: vm.title
                elide: Text.ElideRight
                textStyle: vm.titleStyle
                color: vm.titleColor
            }
            Row {
                id: icons
                objectName: "serviceIcons"
                visible: vm.showServiceIcons
                anchors.verticalCenter: parent.verticalCenter
                spacing: Design.w(16)
                WidgetAppIcon {
                    objectName: "debugIcon"
                    assetPath: "assets/icons/debug.svg"
                    size: Design.w(32)
                    color: vm.iconColor
                    onTapped: root.debugTapped()
                }
                WidgetAppIcon {
                    objectName: "settingsIcon"
                    assetPath: "assets/icons/settings.32.svg"
                    size: Design.w(32)
                    color: vm.iconColor
                    onTapped: root.settingsTapped()
                }
            }
        }
    }

    Item {
        id: area
        anchors { left: parent.left; right: parent.right; top: titleBar.bottom; bottom: parent.bottom
                  leftMargin: Design.w(20); rightMargin: Design.w(15); topMargin: Design.h(20); bottomMargin: Design.h(20) }

        ListView {
            id: list
            objectName: "orderLines"
            anchors { left: parent.left; right: parent.right; top: parent.top; bottom: promotions.top
                      bottomMargin: Design.h(20) }
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: vm.lines
            reuseItems: true
            // No current item: it would keep the first line's delegate alive wherever the list stands.
            currentIndex: -1

            // After a scroll to the end the list stays there while lazy rows settle its real height.
            property bool pinnedToEnd: false
            onContentHeightChanged: if (pinnedToEnd) positionViewAtEnd()
            onMovementStarted: pinnedToEnd = false
            Timer { id: unpin; interval: 1000; onTriggered: list.pinnedToEnd = false }

            // The bounce runs over at most the last screen: animating across lines never laid out would
            // lay out every line on the way on estimated heights.
            function scrollToEnd() {
                const from = contentY
                positionViewAtEnd()
                const end = contentY
                contentY = Math.min(end, Math.max(from, end - height))
                endAnimation.to = end
                endAnimation.restart()
            }
            NumberAnimation {
                id: endAnimation
                target: list; property: "contentY"; duration: 100; easing.type: Easing.InBounce
                // Lazy rows make the first estimate of the end short: settle on the real end.
                onFinished: {
                    list.pinnedToEnd = true
                    list.positionViewAtEnd()
                    unpin.restart()
                }
            }

            delegate: Column {
                id: line
                required property var rows
                required property bool isFirst
                width: ListView.view.width - Design.w(5)

                WidgetAppDivider {
                    visible: !line.isFirst
                    width: parent.width
                }
                Repeater {
                    model: line.rows
                    // A slot as high as its row; a gap has no item. Repeaters of one item or none
                    // stand for Loaders: the Loader of Qt 6.4 cannot create the bound components of
                    // this file.
                    delegate: Item {
                        id: slot
                        required property var modelData
                        readonly property string kind: modelData.kind
                        x: Design.w(modelData.indent)
                        width: line.width - x
                        height: kind === "gap" ? Design.h(modelData.size) : childrenRect.height

                        Repeater {
                            model: slot.kind === "divider" ? 1 : 0
                            delegate: WidgetAppDivider { width: slot.width }
                        }
                        Repeater {
                            model: slot.kind === "heading" ? 1 : 0
                            delegate: Row {
                                width: slot.width
                                spacing: Design.h(30)
                                OrderText {
                                    id: heading
                                    text: vm.modifiersTitle
                                    textStyle: vm.headingStyle
                                    color: vm.headingColor
                                }
                                WidgetAppDivider {
                                    anchors.bottom: heading.bottom
                                    width: parent.width - heading.width - parent.spacing
                                    thickness: vm.modifierDividerThickness
                                    color: vm.modifierDividerColor
                                }
                            }
                        }
                        Repeater {
                            model: slot.kind === "product" || slot.kind === "modifier" ? 1 : 0
                            delegate: Item {
                                id: item
                                width: slot.width
                                readonly property var row: slot.modelData
                                implicitHeight: Math.max(name.implicitHeight, price.implicitHeight) + Design.h(row.size)
                                OrderText {
                                    id: name
                                    y: Design.h(item.row.size)
                                    width: parent.width - (item.row.hasPrice ? price.width + quantity.width + Design.w(20) : 0)
                                    text: item.row.name
                                    wrapMode: Text.Wrap
                                    textStyle: vm.nameStyle
                                    color: vm.nameColor
                                }
                                OrderText {
                                    id: quantity
                                    visible: item.row.hasPrice
                                    y: Design.h(item.row.size)
                                    anchors.right: price.left
                                    anchors.rightMargin: Design.w(10)
                                    text: item.row.quantity
                                    textStyle: vm.amountStyle
                                    color: item.row.quantityColor
                                }
                                OrderPriceCell {
                                    id: price
                                    visible: item.row.hasPrice
                                    y: Design.h(item.row.size)
                                    anchors.right: parent.right
                                    amount: item.row.amount
                                    textStyle: vm.amountStyle
                                    amountColor: item.row.amountColor
                                    currencyColor: vm.nameColor
                                    minWidth: vm.priceWidth.minWidth
                                    generation: vm.priceWidth.generation
                                    measured: item.row.hasPrice
                                    onMeasuredWidth: (width) => vm.priceWidth.checkWidth(width)
                                }
                            }
                        }
                    }
                }
            }
        }

        Row {
            id: promotions
            objectName: "promotionBlock"
            visible: vm.promotionBlockShown
            anchors { left: parent.left; right: parent.right; rightMargin: Design.w(5)
                      bottom: summary.top; bottomMargin: visible ? Design.h(20) : 0 }
            height: visible ? Design.h(90) : 0
            spacing: Design.w(10)
            readonly property real boxWidth: vm.bonusesShown ? (width - spacing) / 2 : width

            Rectangle {
                width: promotions.boxWidth; height: parent.height
                radius: 10
                color: vm.promotionsBackground
                OrderText {
                    objectName: "promotionsHeading"
                    x: Design.w(15); y: Design.h(10)
                    width: parent.width - Design.w(30)
                    text: vm.promotionsHeading
                    elide: Text.ElideRight
                    textStyle: vm.boxHeadingStyle
                    color: vm.promotionsText
                }
                OrderText {
                    objectName: "promotionsCount"
                    anchors { right: parent.right; rightMargin: Design.w(15); bottom: parent.bottom }
                    text: vm.promotionsCount
                    textStyle: vm.boxNumberStyle
                    color: vm.promotionsText
                }
            }
            Rectangle {
                visible: vm.bonusesShown
                width: promotions.boxWidth; height: parent.height
                radius: 10
                color: vm.bonusesBackground
                OrderText {
                    id: bonusesHeading
                    objectName: "bonusesHeading"
                    x: Design.w(15); y: Design.h(10)
                    width: parent.width - Design.w(30)
                    text: vm.bonusesHeading
                    wrapMode: Text.Wrap
                    // A first line beside the counter already: no second one, rather than words cut in two.
                    maximumLineCount: baselineOffset > counterTop ? 1 : 2
                    elide: Text.ElideRight
                    textStyle: vm.boxHeadingStyle
                    color: vm.bonusesText
                    // Lines that reach down beside the counter keep clear of its final text, so the
                    // two never overlap however small the box.
                    readonly property real counterRoom: bonusesCounterEnd.advanceWidth + Design.w(10)
                    readonly property real counterTop: bonusesCounter.y + bonusesCounter.baselineOffset
                                                       + bonusesCounterEnd.tightBoundingRect.y - y
                    onCounterRoomChanged: forceLayout()
                    onCounterTopChanged: forceLayout()
                    onLineLaidOut: (line) => {
                        // Capitals end on the baseline of their line.
                        if (baselineOffset + line.number * line.height > counterTop)
                            line.width = Math.max(0, width - counterRoom)
                    }
                }
                TextMetrics {
                    id: bonusesCounterEnd
                    font: bonusesCounter.font
                    text: bonusesCounter.endText
                }
                WidgetAnimatedCounter {
                    id: bonusesCounter
                    objectName: "bonusesCounter"
                    anchors { right: parent.right; rightMargin: Design.w(15); bottom: parent.bottom }
                    value: vm.bonusesPoints
                    prefix: vm.bonusesPrefix
                    thousandsSeparator: " "
                    duration: 2000
                    textStyle: vm.boxNumberStyle
                    color: vm.bonusesText
                }
            }
        }

        WidgetOrderSummary {
            id: summary
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        }
    }
}
