pragma ComponentBehavior: Bound
import QtQuick
import Lumeno.App
import Lumeno.Views

// A promotion card: the picture, the tag chips and the fitted name, laid out for the active variant.
Item {
    id: root
    required property var promotion
    required property bool isSinglePromotion

    WidgetPromoModel {
        id: promo
        promotion: root.promotion
        isSinglePromotion: root.isSinglePromotion
    }

    // Background picture: the placeholder without an address or after a failure, a shimmer while loading.
    Item {
        id: picture
        anchors.fill: parent
        // Unscaled: the design gives every modern size as a fixed one.
        anchors.margins: promo.variant === "modern" ? 10 : 0

        Rectangle {
            anchors.fill: parent
            color: promo.pictureBackground
            radius: promo.cornerRadius
        }
        Image {
            id: networkPicture
            objectName: "promoPicture"
            anchors.fill: parent
            visible: !promo.showStub && status === Image.Ready
            source: promo.pictureSource
            // Rounded to whole pixels, not truncated: the picture is requested at its drawn size.
            sourceSize.width: Math.round(width)
            sourceSize.height: Math.round(height)
            asynchronous: true
            cache: false
            onStatusChanged: if (status === Image.Error) promo.imageViewFailed("cannot show " + promo.imageSource)
        }
        Repeater {
            model: promo.showStub ? 1 : 0
            delegate: WidgetPromoStub {
                anchors.fill: parent
                radius: promo.cornerRadius
            }
        }
        WidgetShimmerPlaceholder {
            objectName: "promoShimmer"
            anchors.fill: parent
            placeholderHeight: height
            visible: promo.loading || (!promo.showStub && networkPicture.status === Image.Loading)
        }
    }

    component Chip: Rectangle {
        id: chip
        required property promoTag tag
        required property font textFont
        // Defaults only: each layout sets its own (scaled or fixed) height and padding.
        property real chipHeight: 20
        property real padding: 8
        property bool ellipsis: false
        height: chipHeight
        implicitWidth: chipText.implicitWidth + 2 * padding
        width: implicitWidth
        color: tag.fill
        border.color: tag.border
        Text {
            id: chipText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, chip.width - 2 * chip.padding)
            text: chip.tag.text
            textFormat: Text.PlainText
            color: chip.tag.textColor
            font: chip.textFont
            elide: chip.ellipsis ? Text.ElideRight : Text.ElideNone
            maximumLineCount: 1
        }
    }

    // The active variant's layout. Here and above, a Repeater of one item or none stands for a Loader:
    // the Loader of Qt 6.4 cannot create the bound components of this file.
    Repeater {
        model: promo.variant === "basic" ? 1 : 0
        delegate: Item {
            anchors.fill: parent
            Item {
                anchors.fill: parent
                anchors.leftMargin: Design.w(20)
                anchors.rightMargin: Design.w(20)
                anchors.topMargin: Design.h(20)
                anchors.bottomMargin: promo.bottomRoom
                Flow {
                    id: basicChips
                    width: parent.width
                    spacing: Design.w(5)
                    Repeater {
                        model: promo.tags
                        delegate: Chip {
                            required property promoTag modelData
                            tag: modelData
                            textFont: promo.tagStyle.font
                            radius: 4  // fixed corners, as the name's highlight boxes have
                            chipHeight: Design.h(20)
                            padding: Design.w(8)
                        }
                    }
                }
                WidgetPromoName {
                    anchors.top: basicChips.bottom
                    anchors.topMargin: promo.tags.length > 0 ? Design.h(10) : 0
                    anchors.bottom: parent.bottom
                    width: parent.width
                    name: promo.name
                    maxLines: 3
                }
            }
        }
    }

    Repeater {
        model: promo.variant === "classic" ? 1 : 0
        delegate: Item {
            anchors.fill: parent
            WidgetPromoImageToneClassic {
                anchors.fill: parent
                baseColor: promo.toneBase
                gradientBottomColor: promo.toneGradientBottom
                gradientTopColor: promo.toneGradientTop
                radius: promo.cornerRadius
            }
            // The frame: the top, both sides, and a 100-long piece at each bottom corner.
            Item {
                id: frame
                readonly property real sideWidth: Design.w(1.5)
                readonly property real lineHeight: Design.h(1.5)
                readonly property real cornerLength: Math.min(Design.w(100), width / 2)
                anchors.fill: parent
                anchors.leftMargin: Design.w(10)
                anchors.rightMargin: Design.w(10)
                anchors.topMargin: Design.h(10)
                anchors.bottomMargin: Design.h(10)
                Rectangle {
                    objectName: "classicFrameTop"
                    width: frame.width; height: frame.lineHeight; color: promo.frameColor
                }
                Rectangle {
                    objectName: "classicFrameLeft"
                    width: frame.sideWidth; height: frame.height; color: promo.frameColor
                }
                Rectangle {
                    objectName: "classicFrameRight"
                    x: frame.width - width; width: frame.sideWidth; height: frame.height; color: promo.frameColor
                }
                Rectangle {
                    objectName: "classicFrameBottomLeft"
                    y: frame.height - height; width: frame.cornerLength; height: frame.lineHeight
                    color: promo.frameColor
                }
                Rectangle {
                    objectName: "classicFrameBottomRight"
                    x: frame.width - width; y: frame.height - height
                    width: frame.cornerLength; height: frame.lineHeight; color: promo.frameColor
                }
            }
            Row {
                id: classicChips
                anchors.right: frame.right
                // Unscaled: the design fixes the classic chips (15 from the edge, 20 high).
                anchors.rightMargin: 15
                anchors.top: frame.top
                anchors.topMargin: Design.h(15)
                spacing: Design.w(5)
                Repeater {
                    model: promo.tags
                    delegate: Chip {
                        required property promoTag modelData
                        tag: modelData
                        textFont: promo.tagStyle.font
                        chipHeight: 20
                        padding: 8
                    }
                }
            }
            // Unscaled: the design fixes the classic name's spacing.
            WidgetPromoName {
                anchors.top: classicChips.bottom
                anchors.topMargin: 10
                anchors.bottom: frame.bottom
                anchors.bottomMargin: 10
                anchors.left: frame.left
                anchors.right: frame.right
                anchors.leftMargin: 15
                anchors.rightMargin: 15
                name: promo.name
                maxLines: 3
            }
        }
    }

    Repeater {
        model: promo.variant === "modern" ? 1 : 0
        // Unscaled throughout: the design gives every modern size as a fixed one.
        delegate: Item {
            anchors.fill: parent
            Item {
                id: inset
                anchors.fill: parent
                anchors.margins: 10
                // Transparent at the bottom to opaque black at the top, over the upper part.
                Rectangle {
                    width: parent.width
                    height: parent.height * 0.5727272727272728
                    gradient: Gradient {
                        GradientStop { position: 0; color: promo.topShadeTop }
                        GradientStop { position: 1; color: promo.topShadeBottom }
                    }
                }
            }
            // Marks at the corners and full-height side lines.
            Item {
                anchors.fill: parent
                Rectangle { width: 2; height: parent.height; color: promo.frameColor }
                Rectangle { x: parent.width - 2; width: 2; height: parent.height; color: promo.frameColor }
                Rectangle { width: 45; height: 2; color: promo.frameColor }
                Rectangle { x: parent.width - 45; width: 45; height: 2; color: promo.frameColor }
                Rectangle { y: parent.height - 2; width: 20; height: 2; color: promo.frameColor }
                Rectangle { x: parent.width - 20; y: parent.height - 2; width: 20; height: 2; color: promo.frameColor }
            }
            WidgetPromoName {
                anchors.top: parent.top
                anchors.topMargin: 35
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: 35
                anchors.rightMargin: 35
                anchors.bottom: modernChips.top
                anchors.bottomMargin: 10
                name: promo.name
                maxLines: 2
            }
            Column {
                id: modernChips
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 30
                width: parent.width - 70
                spacing: 10
                Repeater {
                    model: promo.tags
                    delegate: Chip {
                        required property promoTag modelData
                        tag: modelData
                        textFont: promo.tagStyle.font
                        chipHeight: 30
                        padding: 12
                        ellipsis: true
                        border.width: 2
                        // Centred by its own x: an anchor to the parent would read a null once the
                        // repeater takes the parent of a chip it removes.
                        x: (modernChips.width - width) / 2
                        width: Math.min(implicitWidth, modernChips.width)
                    }
                }
            }
        }
    }
}
