import QtQuick
import Lumeno.App

// Amount and " ₽", right-aligned in a box at least as wide as the order's price column.
Item {
    id: cell
    required property string amount
    required property var textStyle
    required property color amountColor
    required property color currencyColor
    required property var controller
    // Only the cells the order counts are measured.
    required property bool measured

    implicitWidth: Math.max(controller.minWidth, content.implicitWidth)
    implicitHeight: content.implicitHeight

    Row {
        id: content
        anchors.right: parent.right
        OrderText { text: cell.amount; textStyle: cell.textStyle; color: cell.amountColor }
        OrderText { text: " ₽"; textStyle: cell.textStyle; color: cell.currencyColor }
    }

    // Measured after the frame that laid it out.
    Component.onCompleted: Qt.callLater(() => { if (cell && cell.measured) cell.controller.checkWidth(cell.width) })
}
