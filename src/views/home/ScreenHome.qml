import QtQuick
import QtQuick.Layouts
import Lumeno.App
import Lumeno.Support
import Lumeno.Views

// The home screen: the idle slideshow alone, or the card column, the order column and the payment
// overlay over both. The model decides; this file places.
Item {
    id: screen
    objectName: "screenHome"

    ScreenHomeModel {
        id: home
    }

    Loader {
        anchors.fill: parent
        active: home.showIdle
        sourceComponent: WidgetIdle {}
    }

    // Built only while shown: the slideshow comes alone, so the order view, the pager and the
    // payment overlay do not rebuild behind it on every context.
    Loader {
        objectName: "homeMainLayout"
        anchors.fill: parent
        active: !home.showIdle
        sourceComponent: mainLayout
    }

    Component {
        id: mainLayout

        ZarvinDebugOverlay {
            objectName: "homeDebugOverlay"
            debugTap: function() { return home.debugPayload() }

            WidgetAppScaffold {
                id: scaffold
                objectName: "HomeScreen_ScaffoldKey"
                anchors.fill: parent
                backgroundColor: home.scaffoldColor
                statusColor: home.systemBarColor
                systemBars: true

                RowLayout {
                    anchors.fill: parent
                    spacing: 0

                    Rectangle {
                        objectName: "homeLeftColumn"
                        Layout.fillHeight: true
                        Layout.fillWidth: true
                        Layout.preferredWidth: home.leftFlex
                        color: home.leftColumnColor

                        ColumnLayout {
                            anchors.fill: parent
                            anchors.topMargin: Design.h(20)
                            anchors.bottomMargin: Design.h(20)
                            spacing: Design.h(20)

                            Loader {
                                Layout.fillWidth: true
                                Layout.leftMargin: Design.w(20)
                                Layout.rightMargin: Design.w(20)
                                sourceComponent: home.hasClient ? clientCard : anonymCard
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
                                    // Made once the column has laid it out: the pager's pages are as
                                    // wide as the pager, and at width 0 it would build them without end.
                                    active: home.showPromoBar && width > 0 && height > 0
                                    sourceComponent: WidgetPromoBar {
                                        promotions: home.promotions
                                        recommendations: home.recommendations
                                    }
                                }
                            }
                        }
                    }

                    WidgetOrder {
                        Layout.fillHeight: true
                        Layout.fillWidth: true
                        Layout.preferredWidth: home.rightFlex
                        showServiceIcons: home.showServiceIcons
                        onSettingsTapped: home.onSettingsTap()
                        onDebugTapped: home.onDebugIconTap()
                    }
                }

                Loader {
                    anchors.fill: parent
                    active: home.showPayment
                    sourceComponent: DialogPayment {}
                }

                TapHandler {
                    onDoubleTapped: home.onDoubleTap()
                }
            }
        }
    }

    Component { id: anonymCard; WidgetAnonym {} }
    Component { id: clientCard; WidgetClient {} }
}
