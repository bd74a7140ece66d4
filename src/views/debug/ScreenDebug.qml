pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Lumeno.App
import Lumeno.Support
import Lumeno.Views

// The debug panel: the log viewer button and four sections, on one scrolling page.
Rectangle {
    id: page
    objectName: "screenDebug"
    color: vm.pageColor

    ScreenDebugModel { id: vm }
    readonly property alias viewModel: vm
    readonly property var t: vm.texts
    readonly property real gap: Design.w(16)
    readonly property real labelSize: Design.f(16)

    component Label_: Text {
        color: vm.labelColor
        // Rounded as before: a compiled binding would cut the fraction off.
        font.pixelSize: Math.round(page.labelSize)
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    component Line_: Rectangle {
        width: parent ? parent.width : 0
        height: 1
        color: vm.labelColor
    }

    component Section_: Column {
        id: section
        property string title
        default property alias content: body.data
        width: parent ? parent.width : 0
        spacing: 0
        Label_ {
            text: section.title
            font.pixelSize: Design.f(20)
            font.bold: true
            bottomPadding: Design.h(6)
        }
        Line_ {}
        Rectangle {
            width: section.width
            height: body.height + 2 * page.gap
            color: vm.sectionColor
            Column {
                id: body
                x: page.gap; y: page.gap
                width: section.width - 2 * page.gap
                spacing: page.gap
            }
        }
        Line_ {}
    }

    component Chip_: Rectangle {
        id: chip
        property string label
        property bool selected
        signal tapped()
        width: chipText.implicitWidth + Design.w(24)
        height: chipText.implicitHeight + Design.h(12)
        radius: height / 2
        color: selected ? vm.accentColor : vm.chipColor
        Label_ { id: chipText; anchors.centerIn: parent; text: chip.label; wrapMode: Text.NoWrap }
        TapHandler { onTapped: chip.tapped() }
    }

    // Its action as the kit's buttons take it: a thenable it returns keeps the button busy, and
    // taps meanwhile are dropped.
    component Button_: Rectangle {
        id: button
        property string label
        property bool filled: false
        property var tapAction
        readonly property bool isBusy: guard.isBusy
        width: buttonText.implicitWidth + Design.w(32)
        height: buttonText.implicitHeight + Design.h(16)
        radius: Design.w(6)
        color: filled ? vm.accentColor : vm.chipColor
        Label_ {
            id: buttonText
            anchors.centerIn: parent
            text: button.label
            wrapMode: Text.NoWrap
            color: button.filled ? vm.labelColor : vm.accentColor
            font.bold: true
        }
        // `secondary`: no disabled state, as these buttons have none.
        WidgetAppButtonModel { id: guard; secondary: true; tapAction: button.tapAction }
        TapHandler { onTapped: guard.handleTap() }
    }

    component Switch_: Item {
        id: row
        property string label
        property bool checked
        signal toggled(bool value)
        width: parent ? parent.width : 0
        height: Math.max(switchLabel.implicitHeight, track.height)
        Label_ {
            id: switchLabel
            anchors { left: parent.left; right: track.left; rightMargin: page.gap; verticalCenter: parent.verticalCenter }
            text: row.label
        }
        Rectangle {
            id: track
            objectName: "debugSwitchTrack"
            anchors { right: parent.right; verticalCenter: parent.verticalCenter }
            width: Design.w(48); height: Design.w(24); radius: height / 2
            color: vm.chipColor
            Rectangle {
                width: parent.height - 4; height: width; radius: width / 2
                y: 2
                x: row.checked ? parent.width - width - 2 : 2
                color: row.checked ? vm.accentColor : vm.hintColor
            }
        }
        TapHandler { onTapped: row.toggled(!row.checked) }
    }

    component Field_: TextArea {
        property string hint
        width: parent ? parent.width : 0
        color: vm.labelColor
        placeholderText: hint
        placeholderTextColor: vm.hintColor
        font.pixelSize: Math.round(page.labelSize)
        wrapMode: TextEdit.Wrap
        background: Rectangle { color: vm.fieldColor; radius: Design.w(4) }
    }

    Flickable {
        id: scroll
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 2 * page.gap
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: page.gap; y: page.gap
            width: scroll.width - 2 * page.gap
            spacing: page.gap

            Rectangle {
                objectName: "screenDebugBack"
                width: Design.w(44); height: width; radius: width / 2
                color: vm.chipColor
                // The icon's own tap area covers the whole circle: one tap pops one route.
                WidgetAppIcon {
                    anchors.fill: parent
                    assetPath: "assets/icons/arrow_back.svg"
                    color: vm.labelColor
                    size: Design.w(28)
                    onTapped: Navigation.pop(page)
                }
            }

            Button_ {
                objectName: "screenDebugLogs"
                label: page.t.logs
                filled: true
                tapAction: () => vm.onLogsTap(page)
            }

            Section_ {
                title: page.t.config
                Label_ { objectName: "currentPreset"; width: parent.width; text: vm.currentPresetText }
                Flow {
                    width: parent.width
                    spacing: Design.w(8)
                    Repeater {
                        model: vm.presetChips
                        delegate: Chip_ {
                            required property var modelData
                            required property int index
                            objectName: "presetChip_" + modelData.label
                            label: modelData.label
                            selected: modelData.selected
                            onTapped: vm.tapPreset(index)
                        }
                    }
                }
                Label_ { width: parent.width; text: vm.currentThemeText }
                Flow {
                    width: parent.width
                    spacing: Design.w(8)
                    Repeater {
                        model: vm.themeChips
                        delegate: Chip_ {
                            required property var modelData
                            required property int index
                            objectName: "themeChip_" + modelData.label
                            label: modelData.label
                            selected: modelData.selected
                            onTapped: vm.tapTheme(index)
                        }
                    }
                }
                Switch_ {
                    objectName: "switchUseDefaultConfig"
                    label: page.t.useDefaultConfig
                    checked: vm.useDefaultConfig
                    onToggled: (value) => vm.setUseDefaultConfig(value)
                }
                Column {
                    objectName: "debugEndpoint"
                    visible: vm.showEndpoint
                    width: parent.width
                    spacing: page.gap
                    Field_ {
                        objectName: "fieldDebugUrl"
                        hint: page.t.url
                        text: vm.url
                        onTextChanged: vm.url = text
                        // one to five lines
                        height: Math.min(Math.max(implicitHeight, contentHeight + topPadding + bottomPadding),
                                         5 * font.pixelSize * 1.4 + topPadding + bottomPadding)
                    }
                    TextField {
                        objectName: "fieldDebugSecret"
                        width: parent.width
                        echoMode: TextInput.Password
                        color: vm.labelColor
                        placeholderText: page.t.secret
                        placeholderTextColor: vm.hintColor
                        font.pixelSize: page.labelSize
                        text: vm.secret
                        onTextEdited: vm.secret = text
                        background: Rectangle { color: vm.fieldColor; radius: Design.w(4) }
                    }
                    Button_ {
                        objectName: "buttonLoadConfig"
                        label: page.t.load
                        tapAction: () => vm.onTapLoadBuildConfig()
                    }
                    Button_ {
                        objectName: "buttonBuiltInConfig"
                        visible: vm.showBuiltInButton
                        label: page.t.builtIn
                        tapAction: () => vm.onTapUseBuiltInConfig()
                    }
                }
            }

            Section_ {
                title: page.t.figma
                WidgetDebugFigma {
                    objectName: "debugFigma"
                    width: parent.width
                    textSize: page.labelSize
                }
            }

            Section_ {
                title: page.t.slowDown
                Switch_ {
                    objectName: "switchSlowRequests"
                    label: page.t.slowRequests
                    checked: vm.slowRequests
                    onToggled: (value) => vm.setSlowRequests(value)
                }
                TextField {
                    objectName: "fieldSlowUrl"
                    width: parent.width
                    color: vm.labelColor
                    placeholderText: page.t.slowUrl
                    placeholderTextColor: vm.hintColor
                    font.pixelSize: page.labelSize
                    text: vm.slowUrl
                    onTextEdited: vm.slowUrl = text
                    background: Rectangle { color: vm.fieldColor; radius: Design.w(4) }
                }
                TextField {
                    objectName: "fieldSlowMs"
                    width: parent.width
                    color: vm.labelColor
                    placeholderText: page.t.slowMs
                    placeholderTextColor: vm.hintColor
                    font.pixelSize: page.labelSize
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: vm.slowMs
                    onTextEdited: vm.slowMs = text
                    background: Rectangle { color: vm.fieldColor; radius: Design.w(4) }
                }
            }

            Section_ {
                title: page.t.misc
                Switch_ {
                    objectName: "switchLogsInFile"
                    label: page.t.logsInFile
                    checked: vm.savedLogsInFile
                    onToggled: vm.switchSavedLogsInFile()
                }
                Button_ {
                    objectName: "buttonReset"
                    label: page.t.reset
                    tapAction: () => vm.onResetTap()
                }
            }
        }
    }
}
