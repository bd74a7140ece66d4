import QtQuick
import Lumeno.App
import Lumeno.Views

// Sum, discount, points spent and the rounded total.
Column {
    id: root
    objectName: "orderSummary"
    WidgetOrderSummaryModel { id: vm }
    readonly property var look: vm.look

    component Label: OrderText {
        width: parent.width - (parent.valueWidth ?? 0)
        textStyle: root.look.labelStyle
        color: root.look.textColor
        elide: Text.ElideRight
        anchors.verticalCenter: parent.verticalCenter
    }
    component Divider: Item {
        width: root.width
        height: Design.h(18) + root.look.dividerThickness
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width; height: root.look.dividerThickness
            color: root.look.dividerColor
        }
    }

    Row {
        width: root.width - Design.w(5); height: Design.h(20)
        readonly property real valueWidth: sumValue.width
        Label { text: vm.sumLabel }
        OrderText {
            id: sumValue
            anchors.verticalCenter: parent.verticalCenter
            text: vm.sumText + " ₽"
            textStyle: root.look.labelStyle
            color: root.look.sumColor
        }
    }
    Divider {}
    Row {
        width: root.width - Design.w(5); height: Design.h(20)
        readonly property real valueWidth: discount.width + currency.width
        Label { text: vm.discountLabel }
        WidgetAnimatedCounter {
            id: discount
            objectName: "discountValue"
            anchors.verticalCenter: parent.verticalCenter
            value: vm.discountValue
            prefix: vm.discountPrefix
            thousandsSeparator: " "
            decimalPlaces: vm.discountDecimals
            duration: 2000
            textStyle: root.look.labelStyle
            color: vm.discountColor
        }
        OrderText {
            id: currency
            anchors.verticalCenter: parent.verticalCenter
            text: " ₽"
            textStyle: root.look.labelStyle
            color: vm.discountCurrencyColor
        }
    }
    Divider { height: Design.h(20) + root.look.dividerThickness }
    Row {
        width: root.width - Design.w(5); height: Design.h(20)
        readonly property real valueWidth: points.width
        Label { text: vm.pointsLabel }
        OrderText {
            id: points
            anchors.verticalCenter: parent.verticalCenter
            text: vm.pointsText
            textStyle: root.look.labelStyle
            color: vm.pointsColor
        }
    }
    Divider {}
    Row {
        width: root.width
        readonly property real valueWidth: total.width
        Label {
            text: vm.totalLabel
            textStyle: root.look.totalLabelStyle
        }
        WidgetAnimatedCounter {
            id: total
            objectName: "totalValue"
            value: vm.totalValue
            suffix: " ₽"
            thousandsSeparator: "."
            decimalPlaces: vm.totalDecimals
            duration: 2000
            textStyle: root.look.totalStyle
            color: root.look.totalColor
        }
    }
}
