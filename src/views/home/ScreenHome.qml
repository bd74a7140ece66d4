pragma ComponentBehavior: Bound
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
        id: home
    }

    // Repeaters of one item or none stand for Loaders: the Loader of Qt 6.4 cannot create the bound
    // components of this file. Sized as they are made, as a Loader sizes its item: a list laid out
    // at width 0 would build its pages without end.
    Repeater {
        model: home.showIdle ? 1 : 0
        delegate: WidgetIdle { width: screen.width; height: screen.height }
    }

    // Built only while shown: the slideshow comes alone, so the order view, the pager and the
    // payment overlay do not rebuild behind it on every context.
    Repeater {
        objectName: "homeMainLayout"
        model: home.showIdle ? 0 : 1

        delegate: ZarvinDebugOverlay {
            objectName: "homeDebugOverlay"
            width: screen.width
            height: screen.height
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

                            // The card's slot, sized as a Loader sizes its item: it keeps its place
                            // (and the spacing after it) in the column while the card is hidden.
                            Item {
                                id: card
                                property Item item: null
                                Layout.fillWidth: true
                                Layout.leftMargin: Design.w(20)
                                Layout.rightMargin: Design.w(20)
                                implicitHeight: item ? item.implicitHeight : 0
                                Repeater {
                                    model: home.hasClient ? 1 : 0
                                    delegate: WidgetClient { width: card.width; height: card.height }
                                    onItemAdded: (index, item) => card.item = item
                                }
                                Repeater {
                                    model: home.hasClient ? 0 : 1
                                    delegate: WidgetAnonym { width: card.width; height: card.height }
                                    onItemAdded: (index, item) => card.item = item
                                }
                            }
                            Item {
                                id: promoArea
                                objectName: "homePromoArea"
                                Layout.fillWidth: true
                                Layout.fillHeight: true

                                // Made once the column has laid it out: the pager's pages are as
                                // wide as the pager, and at width 0 it would build them without end.
                                // It fills the area, so it needs no anchors (the repeater takes the
                                // parent of an item it removes, and anchors to it would read a null).
                                Repeater {
                                    model: home.showPromoBar && promoArea.width > 0 && promoArea.height > 0 ? 1 : 0
                                    delegate: WidgetPromoBar {
                                        width: promoArea.width
                                        height: promoArea.height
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

                Repeater {
                    model: home.showPayment ? 1 : 0
                    delegate: DialogPayment { width: scaffold.width; height: scaffold.height }
                }

                TapHandler {
                    onDoubleTapped: home.onDoubleTap()
                }
            }
        }
    }
}
