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
    // The order's common minimum width, and the generation of its measure: in each generation a
    // measured cell reports its width once. Plain values, not the order's controller: an object
    // property turns null when the order view goes away before its cells, and its bindings would run
    // again on the null.
    required property real minWidth
    required property int generation
    // Only the cells the order counts are measured.
    required property bool measured
    signal measuredWidth(real width)

    implicitWidth: Math.max(cell.minWidth, content.implicitWidth)
    implicitHeight: content.implicitHeight

    Row {
        id: content
        anchors.right: parent.right
        OrderText { objectName: "priceAmount"; text: cell.amount; textStyle: cell.textStyle; color: cell.amountColor }
        OrderText { text: " ₽"; textStyle: cell.textStyle; color: cell.currencyColor }
    }

    // A cell the list let go of (no longer in a window) is not counted.
    property int measuredGeneration: -1
    function measure(kept) {
        if (!cell.measured || measuredGeneration === cell.generation) return
        if (kept && !cell.Window.window) return
        measuredGeneration = cell.generation
        cell.measuredWidth(cell.width)
    }

    // Measured after the frame that laid it out. The cell's own method, not a closure: the engine
    // skips the later call of a method whose object is gone. Qt 6.4 describes Qt.callLater as a
    // property, which the linter takes for a type fault.
    Component.onCompleted: Qt.callLater(cell.measure, false) // qmllint disable type
    onGenerationChanged: Qt.callLater(cell.measure, true) // qmllint disable type
}
