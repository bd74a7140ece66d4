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
        onScrollToEndRequested: Qt.callLater(list.scrollToEnd)
    }
    readonly property var look: vm.look

    Rectangle {
        id: titleBar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: Design.h(80) + root.topInset
        color: root.look.titleBarColor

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
                textStyle: root.look.titleStyle
                color: root.look.titleColor
            }
            Row {
                id: icons
                objectName: "serviceIcons"
                visible: vm.showServiceIcons
                anchors.verticalCenter: parent.verticalCenter
                spacing: Design.w(16)
                TintedSvgItem {
                    objectName: "debugIcon"
                    width: Design.w(32); height: width
                    source: "qrc:/assets/icons/debug.svg"
                    color: root.look.iconColor
                    TapHandler { onTapped: root.debugTapped() }
                }
                TintedSvgItem {
                    objectName: "settingsIcon"
                    width: Design.w(32); height: width
                    source: "qrc:/assets/icons/settings.32.svg"
                    color: root.look.iconColor
                    TapHandler { onTapped: root.settingsTapped() }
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

                Rectangle {
                    visible: !line.isFirst
                    width: parent.width
                    height: root.look.dividerThickness
                    color: root.look.dividerColor
                }
                Repeater {
                    model: line.rows
                    delegate: Loader {
                        required property var modelData
                        x: Design.w(modelData.indent)
                        width: line.width - x
                        sourceComponent: modelData.kind === "gap" ? gapRow
                                       : modelData.kind === "divider" ? dividerRow
                                       : modelData.kind === "heading" ? headingRow : itemRow
                        property var row: modelData
                    }
                }
            }
        }

        Component {
            id: gapRow
            Item { height: Design.h(parent ? parent.row.size : 0) }
        }
        Component {
            id: dividerRow
            Rectangle { height: root.look.dividerThickness; color: root.look.dividerColor }
        }
        Component {
            id: headingRow
            Row {
                spacing: Design.h(30)
                OrderText {
                    id: heading
                    text: vm.modifiersTitle
                    textStyle: root.look.headingStyle
                    color: root.look.headingColor
                }
                Rectangle {
                    anchors.bottom: heading.bottom
                    width: parent.width - heading.width - parent.spacing
                    height: root.look.modifierDividerThickness
                    color: root.look.modifierDividerColor
                }
            }
        }
        Component {
            id: itemRow
            Item {
                id: item
                readonly property var row: parent.row
                readonly property bool isModifier: row.kind === "modifier"
                readonly property var amountStyle: isModifier ? root.look.modifierAmountStyle : root.look.amountStyle
                implicitHeight: Math.max(name.implicitHeight, price.implicitHeight) + Design.h(row.size)
                OrderText {
                    id: name
                    y: Design.h(item.row.size)
                    width: parent.width - (item.row.hasPrice ? price.width + quantity.width + Design.w(20) : 0)
                    text: item.row.name
                    wrapMode: Text.Wrap
                    textStyle: root.look.nameStyle
                    color: root.look.nameColor
                }
                OrderText {
                    id: quantity
                    visible: item.row.hasPrice
                    y: Design.h(item.row.size)
                    anchors.right: price.left
                    anchors.rightMargin: Design.w(10)
                    text: item.row.quantity
                    textStyle: root.look.amountStyle
                    color: item.row.quantityColor
                }
                OrderPriceCell {
                    id: price
                    visible: item.row.hasPrice
                    y: Design.h(item.row.size)
                    anchors.right: parent.right
                    amount: item.row.amount
                    textStyle: item.amountStyle
                    amountColor: item.row.amountColor
                    currencyColor: root.look.nameColor
                    controller: vm.priceWidth
                    measured: item.row.hasPrice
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
                color: root.look.promotionsBackground
                OrderText {
                    x: Design.w(15); y: Design.h(10)
                    width: parent.width - Design.w(30)
                    text: vm.promotionsHeading
                    elide: Text.ElideRight
                    textStyle: root.look.boxHeadingStyle
                    color: root.look.promotionsText
                }
                OrderText {
                    anchors { right: parent.right; rightMargin: Design.w(15); bottom: parent.bottom }
                    text: vm.promotionsCount
                    textStyle: root.look.boxNumberStyle
                    color: root.look.promotionsText
                }
            }
            Rectangle {
                visible: vm.bonusesShown
                width: promotions.boxWidth; height: parent.height
                radius: 10
                color: root.look.bonusesBackground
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
                    textStyle: root.look.boxHeadingStyle
                    color: root.look.bonusesText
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
                    textStyle: root.look.boxNumberStyle
                    color: root.look.bonusesText
                }
            }
        }

        WidgetOrderSummary {
            id: summary
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        }
    }
}
