import QtQuick
import Lumeno.App
import Lumeno.Views

// The payment overlay over the whole main view: paying, then paid.
Rectangle {
    id: root
    objectName: "dialogPayment"
    DialogPaymentModel { id: vm }
    color: vm.background

    // Swallows taps: the overlay has no input.
    MouseArea { anchors.fill: parent }

    Rectangle {
        id: card
        objectName: "paymentCard"
        anchors.centerIn: parent
        radius: 20
        clip: true
        color: vm.cardColor
        readonly property real padding: Design.f(30)
        // The texts' widths on one line: the card grows with them up to the window's width. Measured
        // apart, since a wrapping text's own implicit width follows the width it is given.
        readonly property real contentWidth: Math.ceil(Math.max(titleMetrics.advanceWidth,
                                                                messageMetrics.advanceWidth,
                                                                bonusLine.visible ? bonusLine.implicitWidth : 0))
        width: Math.min(root.width, Math.max(Design.f(350), contentWidth + 2 * padding))
        height: content.implicitHeight + 2 * padding

        TextMetrics { id: titleMetrics; font: vm.titleStyle.font; text: vm.title }
        TextMetrics { id: messageMetrics; font: vm.messageStyle.font; text: vm.message }

        Column {
            id: content
            x: card.padding; y: card.padding
            width: card.width - 2 * card.padding

            OrderText {
                objectName: "paymentTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: vm.title
                textStyle: vm.titleStyle
                color: vm.titleColor
            }
            Item { width: 1; height: Design.h(vm.gapAfterTitle) }
            Item {
                width: parent.width
                height: Math.max(Design.h(70), message.implicitHeight)
                Column {
                    id: message
                    anchors.centerIn: parent
                    width: parent.width
                    OrderText {
                        objectName: "paymentMessage"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: vm.message
                        textStyle: vm.messageStyle
                        color: vm.messageColor
                    }
                    Row {
                        id: bonusLine
                        objectName: "bonusLine"
                        visible: vm.bonusLineShown
                        anchors.horizontalCenter: parent.horizontalCenter
                        OrderText {
                            anchors.baseline: word.baseline
                            text: vm.bonusNumber
                            textStyle: vm.numberStyle
                            color: vm.accentColor
                        }
                        OrderText {
                            id: word
                            text: " " + vm.bonusWord
                            textStyle: vm.messageStyle
                            color: vm.messageColor
                        }
                    }
                }
            }
            Item { width: 1; height: Design.h(vm.gapAfterMessage) }
            WidgetAppIcon {
                objectName: "paymentDone"
                visible: vm.paid
                anchors.horizontalCenter: parent.horizontalCenter
                assetPath: "assets/icons/promo_done.svg"
                size: Design.f(50)
                color: vm.successColor
            }
            Item {
                objectName: "paymentProgress"
                visible: !vm.paid
                width: parent.width; height: Design.f(50)
                WidgetAppProgressIndicator { anchors.centerIn: parent }
            }
            Item { width: 1; height: Design.h(40) }
        }
    }
}
