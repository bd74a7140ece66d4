import QtQuick
import Lumeno.Views

// The dialog page: the barrier, the card centred with its content scrolling inside, and the close
// icon of a cancellable dialog.
Item {
    id: page

    required property string routeName
    required property url contentSource
    required property var contentProperties
    required property bool isCancelable

    WidgetGeneralDialogModel {
        id: model
        isCancelable: page.isCancelable
    }

    // No debug data of its own: the icon's long press still opens the debug panel.
    ZarvinDebugOverlay {
        objectName: "dialogDebugOverlay"
        anchors.fill: parent

        Rectangle {
            objectName: "dialogBarrier"
            anchors.fill: parent
            color: model.barrierColor
            Accessible.name: page.routeName
        }

        MouseArea {
            objectName: "WidgetGeneralDialog_background"
            anchors.fill: parent
            onClicked: model.dismiss()
        }

        Rectangle {
            id: card
            objectName: "dialogCard"
            anchors.centerIn: parent
            width: Math.min(content.width, page.width)
            height: Math.min(content.height, page.height - model.heightReserve)
            radius: 20
            color: model.cardColor
            clip: true

            // Taps on the card stay on it.
            MouseArea { anchors.fill: parent }

            Flickable {
                objectName: "dialogScroll"
                anchors.fill: parent
                contentWidth: content.width
                contentHeight: content.height
                boundsBehavior: Flickable.StopAtBounds
                flickableDirection: Flickable.VerticalFlick

                WidgetGeneralDialogContent {
                    id: content
                    availableWidth: page.width
                    Component.onCompleted: setSource(page.contentSource, page.contentProperties)
                }
            }
        }

        WidgetAppIcon {
            objectName: "WidgetGeneralDialog_Close"
            visible: page.isCancelable
            enabled: page.isCancelable
            anchors.top: card.top
            anchors.right: card.right
            anchors.topMargin: 20
            anchors.rightMargin: 20
            assetPath: model.closeIcon
            size: 32
            onTapped: model.dismiss()
        }
    }
}
