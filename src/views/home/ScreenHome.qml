import QtQuick
import QtQuick.Layouts
import Lumeno.App
import Lumeno.Views

// The home screen: the idle slideshow alone, or the card column, the order column and the payment
// overlay over both. The model decides; this file places.
Item {
    id: screen
    objectName: "screenHome"

    ScreenHomeModel {
        id: model
    }

    Loader {
        anchors.fill: parent
        active: model.showIdle
        sourceComponent: WidgetIdle {}
    }

    WidgetAppScaffold {
        id: scaffold
        objectName: "HomeScreen_ScaffoldKey"
        anchors.fill: parent
        visible: !model.showIdle
        backgroundColor: model.scaffoldColor
        statusColor: model.systemBarColor
        systemBars: true

        RowLayout {
            anchors.fill: parent
            spacing: 0

            Rectangle {
                objectName: "homeLeftColumn"
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: model.leftFlex
                color: model.leftColumnColor

                ColumnLayout {
                    anchors.fill: parent
                    anchors.topMargin: Design.h(20)
                    anchors.bottomMargin: Design.h(20)
                    spacing: Design.h(20)

                    Loader {
                        Layout.fillWidth: true
                        Layout.leftMargin: Design.w(20)
                        Layout.rightMargin: Design.w(20)
                        sourceComponent: model.hasClient ? clientCard : anonymCard
                    }
                    Item {
                        objectName: "homePromoArea"
                        Layout.fillWidth: true
                        Layout.fillHeight: true

                        Loader {
                            anchors.horizontalCenter: parent.horizontalCenter
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: parent.height
                            active: model.showPromoBar
                            sourceComponent: WidgetPromoBar {
                                promotions: model.promotions
                                recommendations: model.recommendations
                            }
                        }
                    }
                }
            }

            WidgetOrder {
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: model.rightFlex
                showServiceIcons: model.showServiceIcons
                onSettingsTapped: model.onSettingsTap()
            }
        }

        Loader {
            anchors.fill: parent
            active: model.showPayment
            sourceComponent: DialogPayment {}
        }

        TapHandler {
            onDoubleTapped: model.onDoubleTap()
        }
    }

    Component { id: anonymCard; WidgetAnonym {} }
    Component { id: clientCard; WidgetClient {} }
}
