import QtQuick
import Lumeno.App
import Lumeno.Views

// Amount and " ₽", right-aligned in a box at least as wide as the order's price column.
Item {
    id: cell
    required property string amount
    required property textStyleValue textStyle
    required property color amountColor
    required property color currencyColor
    required property WidgetOrderItemPriceWidthController controller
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

    // Once per generation of the controller; a cell the list let go of (no longer in a window) is not
    // counted.
    property int measuredGeneration: -1
    function measure(kept) {
        if (!cell || !cell.measured || measuredGeneration === controller.generation) return
        if (kept && !cell.Window.window) return
        measuredGeneration = controller.generation
        controller.checkWidth(cell.width)
    }

    // Measured after the frame that laid it out. Qt 6.4 describes Qt.callLater as a property, which
    // the linter takes for a type fault.
    Component.onCompleted: Qt.callLater(() => { if (cell) cell.measure(false) }) // qmllint disable type
    Connections {
        target: cell.controller
        function onGenerationChanged() { Qt.callLater(() => { if (cell) cell.measure(true) }) } // qmllint disable type
    }
}
