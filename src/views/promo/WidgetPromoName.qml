import QtQuick
import Lumeno.Views

// A promotion's name at the size that fits its box, over rounded boxes behind the colour-tagged parts.
Item {
    id: root
    required property string name
    required property int maxLines

    WidgetPromoNameModel {
        id: nameModel
        name: root.name
        maxLines: root.maxLines
        availableWidth: root.width
        availableHeight: root.height
    }

    // Boxes may reach outside the name's area: nothing here clips.
    Repeater {
        model: nameModel.highlights
        delegate: Rectangle {
            objectName: "promoNameHighlight"
            required property promoNameHighlight modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            radius: 4
            color: modelData.color
        }
    }

    Text {
        objectName: "promoNameText"
        width: root.width
        text: nameModel.styledText
        textFormat: Text.StyledText
        wrapMode: Text.WordWrap
        maximumLineCount: root.maxLines
        elide: Text.ElideRight
        horizontalAlignment: nameModel.horizontalAlignment
        font: nameModel.textStyle.font
        lineHeight: nameModel.textStyle.lineHeight
        lineHeightMode: nameModel.textStyle.lineHeightMode
    }
}
