import QtQuick
import Lumeno.App
import Lumeno.Views

// Prefix, a number counting from its previous value to `value` over `duration`, and suffix.
Text {
    id: root

    required property real value
    // A text style from a view model.
    required property textStyleValue textStyle
    property string prefix: ""
    property string suffix: ""
    property int duration: 1000
    property string thousandsSeparator: ""
    property int decimalPlaces: 0
    // The text once the count has ended.
    readonly property string endText: vm.endText

    text: vm.text
    textFormat: Text.PlainText
    font: textStyle.font
    lineHeight: textStyle.lineHeight
    lineHeightMode: textStyle.lineHeightMode

    WidgetAnimatedCounterModel {
        id: vm
        value: root.value
        prefix: root.prefix
        suffix: root.suffix
        thousandsSeparator: root.thousandsSeparator
        decimalPlaces: root.decimalPlaces
        onCountStarted: {
            count.stop()
            if (root.duration > 0)
                count.start()
            else
                vm.progress = 1
        }
    }

    NumberAnimation {
        id: count
        target: vm
        property: "progress"
        from: 0
        to: 1
        duration: root.duration
    }
}
