pragma ComponentBehavior: Bound
import QtQuick
import Lumeno.App
import Lumeno.Views

// Sum, discount, points spent and the rounded total.
Column {
    id: root
    objectName: "orderSummary"
    WidgetOrderSummaryModel { id: vm }

    component Label: OrderText {
        // The width of the value beside it.
        required property real valueWidth
        width: parent.width - valueWidth
        textStyle: vm.labelStyle
        color: vm.textColor
        elide: Text.ElideRight
        anchors.verticalCenter: parent.verticalCenter
    }
    component Divider: Item {
        // The room above and below the line together.
        property real gap: Design.h(18)
        width: root.width
        height: gap + line.height
        WidgetAppDivider {
            id: line
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width
        }
    }

    Row {
        width: root.width - Design.w(5); height: Design.h(20)
        Label { text: vm.sumLabel; valueWidth: sumValue.width }
        OrderText {
            id: sumValue
            anchors.verticalCenter: parent.verticalCenter
            text: vm.sumText + " ₽"
            textStyle: vm.labelStyle
            color: vm.sumColor
        }
    }
    Divider {}
    Row {
        width: root.width - Design.w(5); height: Design.h(20)
        Label { text: vm.discountLabel; valueWidth: discount.width + currency.width }
        WidgetAnimatedCounter {
            id: discount
            objectName: "discountValue"
            anchors.verticalCenter: parent.verticalCenter
            value: vm.discountValue
            prefix: vm.discountPrefix
            thousandsSeparator: " "
            decimalPlaces: vm.discountDecimals
            duration: 2000
            textStyle: vm.labelStyle
            color: vm.discountColor
        }
        OrderText {
            id: currency
            objectName: "discountCurrency"
            anchors.verticalCenter: parent.verticalCenter
            text: " ₽"
            textStyle: vm.labelStyle
            color: vm.discountCurrencyColor
        }
    }
    Divider { gap: Design.h(20) }
    Row {
        width: root.width - Design.w(5); height: Design.h(20)
        Label { text: vm.pointsLabel; valueWidth: points.width }
        OrderText {
            id: points
            objectName: "pointsValue"
            anchors.verticalCenter: parent.verticalCenter
            text: vm.pointsText
            textStyle: vm.labelStyle
            color: vm.pointsColor
        }
    }
    Divider {}
    Row {
        width: root.width
        Label {
            text: vm.totalLabel
            valueWidth: total.width
            textStyle: vm.totalLabelStyle
        }
        WidgetAnimatedCounter {
            id: total
            objectName: "totalValue"
            value: vm.totalValue
            suffix: " ₽"
            thousandsSeparator: "."
            decimalPlaces: vm.totalDecimals
            duration: 2000
            textStyle: vm.totalStyle
            color: vm.totalColor
        }
    }
}
