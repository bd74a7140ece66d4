import QtQuick
import Lumeno.App
import Lumeno.Views

// The payment overlay over the whole main view: paying, then paid.
Rectangle {
    id: root
    objectName: "dialogPayment"
    DialogPaymentModel { id: vm }
    readonly property var look: vm.look
    color: look.background

    // Swallows taps: the overlay has no input.
    MouseArea { anchors.fill: parent }

    Rectangle {
        id: card
        objectName: "paymentCard"
        anchors.centerIn: parent
        radius: 20
        clip: true
        color: root.look.cardColor
        readonly property real padding: Design.f(30)
        width: Math.min(root.width, Math.max(Design.f(350), content.implicitWidth + 2 * padding))
        height: content.implicitHeight + 2 * padding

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
                textStyle: root.look.titleStyle
                color: root.look.titleColor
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
                        textStyle: root.look.messageStyle
                        color: root.look.messageColor
                    }
                    Row {
                        objectName: "bonusLine"
                        visible: vm.bonusLineShown
                        anchors.horizontalCenter: parent.horizontalCenter
                        OrderText {
                            anchors.baseline: word.baseline
                            text: vm.bonusNumber
                            textStyle: root.look.numberStyle
                            color: root.look.accentColor
                        }
                        OrderText {
                            id: word
                            text: " " + vm.bonusWord
                            textStyle: root.look.messageStyle
                            color: root.look.messageColor
                        }
                    }
                }
            }
            Item { width: 1; height: Design.h(vm.gapAfterMessage) }
            TintedSvgItem {
                objectName: "paymentDone"
                visible: vm.paid
                anchors.horizontalCenter: parent.horizontalCenter
                width: Design.f(50); height: width
                source: "qrc:/assets/icons/promo_done.svg"
                color: root.look.successColor
            }
            // Stands for the designed progress indicator until it lands.
            Item {
                objectName: "paymentProgress"
                visible: !vm.paid
                width: parent.width; height: Design.f(50)
                Row {
                    anchors.centerIn: parent
                    spacing: Design.f(10)
                    Repeater {
                        model: 3
                        Rectangle {
                            required property int index
                            width: Design.f(12); height: width; radius: width / 2
                            color: root.look.accentColor
                            SequentialAnimation on opacity {
                                loops: Animation.Infinite
                                PauseAnimation { duration: index * 200 }
                                NumberAnimation { from: 1; to: 0.2; duration: 400 }
                                NumberAnimation { from: 0.2; to: 1; duration: 400 }
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: Design.h(40) }
        }
    }
}
