import QtQuick
import Lumeno.App
import Lumeno.Views

// The anonymous guest's card: greeting, loyalty text, QR code.
Item {
    id: root
    objectName: "widgetAnonym"
    WidgetAnonymModel { id: vm }
    visible: vm.shown
    implicitHeight: vm.shown ? Design.h(208) : 0

    Item {
        anchors { fill: parent; leftMargin: Design.w(20); rightMargin: Design.w(20)
                  topMargin: Design.h(20); bottomMargin: Design.h(20) }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - (vm.qrShown ? qr.width + Design.w(20) : 0)
            OrderText {
                objectName: "anonymGreeting"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: vm.greeting
                textStyle: vm.greetingStyle
                color: vm.textColor
            }
            Item { visible: vm.loyaltyShown; width: 1; height: Design.h(20) }
            Text {
                objectName: "anonymLoyalty"
                visible: vm.loyaltyShown
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                // Built from escaped runs in C++.
                textFormat: Text.StyledText
                text: vm.loyaltyStyledText
                font: vm.loyaltyStyle.font
                lineHeight: vm.loyaltyStyle.lineHeight
                lineHeightMode: vm.loyaltyStyle.lineHeightMode
            }
        }
        WidgetBarcode {
            id: qr
            objectName: "anonymQr"
            visible: vm.qrShown
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            barcodeData: vm.qrData
            codeType: "qr"
            size: Design.f(168)
            ground: vm.qrGround
        }
    }
}
