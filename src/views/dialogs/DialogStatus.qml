import QtQuick
import Lumeno.Views

// The status dialog: an alert with the pairing and the button that unbinds the display.
WidgetAlertStandIn {
    id: dialog
    objectName: "dialogStatus"

    DialogStatusModel { id: model }

    title: model.title
    message: model.message
    mainButton: model.buttonText
    onMainTapped: model.onMainButton()
}
