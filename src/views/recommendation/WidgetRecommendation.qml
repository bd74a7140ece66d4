pragma ComponentBehavior: Bound
import QtQuick
import Lumeno.Views

// A recommended dish: picture, name, weight and price, laid out for 176 wide and scaled.
Item {
    id: root
    required property var recommendation
    required property bool isSingle
    required property RecommendationSizeGroup sizeGroup
    readonly property real aspectRatio: card.aspectRatio

    WidgetRecommendationModel {
        id: card
        recommendation: root.recommendation
        isSingle: root.isSingle
        sizeGroup: root.sizeGroup
        cardWidth: root.width
    }

    Rectangle {
        objectName: "recommendationCard"
        anchors.fill: parent
        radius: card.radius
        color: card.background
    }

    Item {
        id: pictureBox
        width: parent.width
        height: card.pictureHeight

        Image {
            objectName: "recommendationPicture"
            anchors.fill: parent
            visible: !card.showPlaceholder && status === Image.Ready
            source: card.pictureSource
            // Rounded to whole pixels, not truncated: the picture is requested at its drawn size.
            sourceSize.width: Math.round(width)
            sourceSize.height: Math.round(height)
            asynchronous: true
            cache: false
            onStatusChanged: if (status === Image.Error) card.imageViewFailed()
        }
        // A Repeater of one item or none stands for a Loader: the Loader of Qt 6.4 cannot create the
        // bound components of this file.
        Repeater {
            model: card.showPlaceholder ? 1 : 0
            delegate: WidgetDishPlaceholder {
                anchors.fill: parent
                radius: card.radius
            }
        }
        WidgetShimmerPlaceholder {
            anchors.fill: parent
            placeholderHeight: card.pictureHeight
            visible: card.loading
        }
    }

    Item {
        anchors.top: pictureBox.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: card.textMargin
        anchors.rightMargin: card.textMargin
        anchors.bottomMargin: card.textMargin

        Text {
            id: nameText
            objectName: "recommendationName"
            anchors.top: parent.top
            anchors.topMargin: card.topGap
            anchors.bottom: row.top
            anchors.bottomMargin: 10
            width: parent.width
            text: card.nameText
            textFormat: Text.PlainText
            color: card.nameColor
            font: card.nameStyle.font
            lineHeight: card.nameStyle.lineHeight
            lineHeightMode: card.nameStyle.lineHeightMode
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Item {
            id: row
            anchors.bottom: parent.bottom
            anchors.bottomMargin: card.bottomGap
            width: parent.width
            height: Math.max(weight.implicitHeight, price.implicitHeight)

            Text {
                id: weight
                objectName: "recommendationWeight"
                visible: card.weightText.length > 0
                text: card.weightText
                textFormat: Text.PlainText
                color: card.weightColor
                font: card.weightStyle.font
                lineHeight: card.weightStyle.lineHeight
                lineHeightMode: card.weightStyle.lineHeightMode
            }
            Text {
                id: price
                objectName: "recommendationPrice"
                anchors.right: parent.right
                anchors.left: weight.visible ? weight.right : parent.left
                anchors.leftMargin: weight.visible ? 5 : 0
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
                textFormat: Text.StyledText
                text: card.priceStyledText
                font: card.priceStyle.font
                lineHeight: card.priceStyle.lineHeight
                lineHeightMode: card.priceStyle.lineHeightMode
            }
        }
    }
}
