import QtQuick
import Lumeno.App
import Lumeno.Views

// The connect dialog's content in the dialog frame: title, message, the code field and the button.
// While an attempt runs the whole content ignores input.
Item {
    id: dialog
    objectName: "dialogConnect"

    width: model.cardWidth
    height: column.height + 2 * Design.h(30)

    DialogConnectModel {
        id: model
        onFocusDropped: field.inputItem.focus = false
    }

    Column {
        id: column
        objectName: "dialogConnectCard"
        x: Design.w(30)
        y: Design.h(30)
        width: dialog.width - 2 * Design.w(30)
        spacing: Design.h(16)
        enabled: !model.isLoading

        Text {
            objectName: "dialogConnectTitle"
            // Clear of the close icon in the card's corner.
            x: 32
            width: parent.width - 64
            text: model.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 8
            elide: Text.ElideRight
            color: model.textColor
            font: model.titleStyle.font
            lineHeight: model.titleStyle.lineHeight
            lineHeightMode: model.titleStyle.lineHeightMode
        }
        Text {
            objectName: "dialogConnectMessage"
            width: parent.width
            text: model.message
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: model.textColor
            font: model.messageStyle.font
            lineHeight: model.messageStyle.lineHeight
            lineHeightMode: model.messageStyle.lineHeightMode
        }
        WidgetAppField {
            id: field
            objectName: "codeField"
            width: parent.width
            hintText: model.hintText
            errorText: model.errorText
            showError: model.isCodeError
            isError: model.isCodeError
            isEnabled: !model.isLoading
            textStyle: model.messageStyle
            textColor: model.textColor
            hintStyle: model.messageStyle
            hintColor: model.hintColor
            underlineColor: model.hintColor
            onEdited: text => model.code = text
            Component.onCompleted: inputItem.forceActiveFocus()
        }
        WidgetAppButton {
            objectName: "connectButton"
            width: parent.width
            height: Design.h(50)
            buttonHeight: Design.h(50)
            text: model.buttonText
            isEnabled: model.buttonEnabled
            tapAction: () => model.onButtonTap()
        }
    }
}
