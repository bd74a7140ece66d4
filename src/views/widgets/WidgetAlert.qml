pragma ComponentBehavior: Bound

import QtQuick
import Lumeno.Views

// The alert's card: the header (error label and title, reversed in basic), the message, the main
// button with the countdown badge, and the secondary button. Texts from outside are plain text.
Rectangle {
    id: alertCard
    objectName: "widgetAlert"

    required property var alert
    readonly property alias viewModel: alertModel
    // The dialog frame offers the window's width.
    readonly property WidgetGeneralDialogContent host: parent as WidgetGeneralDialogContent
    readonly property real availableWidth: host ? host.availableWidth : 1024
    readonly property real columnWidth: Math.max(alertModel.messageWidth, buttons.implicitWidth,
                                                 Math.min(titleText.implicitWidth + 64, availableWidth * 0.8 - 60))

    width: columnWidth + 60
    height: column.height + 60
    color: alertModel.cardColor
    radius: 20

    WidgetAlertModel {
        id: alertModel
        alert: alertCard.alert
    }

    Column {
        id: column
        x: 30
        y: 30
        width: alertCard.columnWidth

        Text {
            id: errorAbove
            objectName: "alertErrorLabel"
            visible: alertModel.showsErrorLabel && alertModel.errorLabelFirst
            width: parent.width
            text: alertModel.errorLabel
            textFormat: Text.PlainText
            horizontalAlignment: alertModel.errorLabelCentred ? Text.AlignHCenter : Text.AlignLeft
            color: alertModel.errorLabelColor
            font: alertModel.errorLabelStyle.font
            lineHeight: alertModel.errorLabelStyle.lineHeight
            lineHeightMode: alertModel.errorLabelStyle.lineHeightMode
        }
        Item { width: 1; height: alertModel.headerGap; visible: errorAbove.visible }

        Text {
            id: titleText
            objectName: "alertTitle"
            x: 32
            width: parent.width - 64
            text: alertModel.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 8
            elide: Text.ElideRight
            color: alertModel.titleColor
            font: alertModel.titleStyle.font
            lineHeight: alertModel.titleStyle.lineHeight
            lineHeightMode: alertModel.titleStyle.lineHeightMode
        }

        Item { width: 1; height: alertModel.headerGap; visible: errorBelow.visible }
        Text {
            id: errorBelow
            objectName: "alertErrorLabelBelow"
            visible: alertModel.showsErrorLabel && !alertModel.errorLabelFirst
            width: parent.width
            text: alertModel.errorLabel
            textFormat: Text.PlainText
            horizontalAlignment: alertModel.errorLabelCentred ? Text.AlignHCenter : Text.AlignLeft
            color: alertModel.errorLabelColor
            font: alertModel.errorLabelStyle.font
            lineHeight: alertModel.errorLabelStyle.lineHeight
            lineHeightMode: alertModel.errorLabelStyle.lineHeightMode
        }

        Item { width: 1; height: 10; visible: alertModel.showsMessage }
        Text {
            objectName: "alertMessage"
            visible: alertModel.showsMessage
            anchors.horizontalCenter: parent.horizontalCenter
            width: alertModel.messageWidth
            text: alertModel.message
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: alertModel.messageColor
            font: alertModel.messageStyle.font
            lineHeight: alertModel.messageStyle.lineHeight
            lineHeightMode: alertModel.messageStyle.lineHeightMode
        }

        Item { width: 1; height: 30 }

        Column {
            id: buttons
            width: parent.width
            spacing: 10

            WidgetAppButton {
                id: mainButton
                objectName: "alertMainButton"
                width: parent.width
                height: alertModel.buttonHeight
                buttonHeight: alertModel.buttonHeight
                text: alertModel.buttonText
                tapAction: () => alertModel.pressMain()

                Rectangle {
                    objectName: "alertBadge"
                    visible: alertModel.showsBadge
                    anchors.right: parent.right
                    anchors.rightMargin: alertModel.badgeRight
                    anchors.verticalCenter: parent.verticalCenter
                    width: badgeText.implicitWidth + 2 * alertModel.badgePaddingH
                    height: badgeText.implicitHeight + 2 * alertModel.badgePaddingV
                    radius: 20
                    color: "transparent"
                    border.width: 1
                    border.color: alertModel.badgeBorderColor

                    Text {
                        id: badgeText
                        objectName: "alertBadgeText"
                        anchors.centerIn: parent
                        text: alertModel.badgeText
                        textFormat: Text.PlainText
                        color: alertModel.badgeTextColor
                        font: alertModel.badgeStyle.font
                    }
                }
            }

            // Zero or one secondary button: Qt 6.4's Loader cannot create a bound component.
            Repeater {
                objectName: "alertSecondary"
                model: alertModel.showsSecondary ? 1 : 0
                delegate: alertModel.secondaryOutlined ? outlined : primary
            }
        }
    }

    Component {
        id: outlined
        WidgetAppButtonSecondary {
            objectName: "alertSecondaryButton"
            width: buttons.width
            height: alertModel.buttonHeight
            buttonHeight: alertModel.buttonHeight
            text: alertModel.secondaryText
            borderColor: alertModel.secondaryColor
            textColor: alertModel.secondaryColor
            tapAction: () => alertModel.pressSecondary()
        }
    }
    Component {
        id: primary
        WidgetAppButton {
            objectName: "alertSecondaryButton"
            width: buttons.width
            height: alertModel.buttonHeight
            buttonHeight: alertModel.buttonHeight
            text: alertModel.secondaryText
            tapAction: () => alertModel.pressSecondary()
        }
    }
}
