import QtQuick
import Lumeno.Views

// A QR code or barcode of the data in a square of the given side, drawn in black.
Item {
    id: root

    // Item has a "data" property of its own.
    required property string barcodeData
    // "qr", "ean13", "code128", ...; any other type draws a QR code.
    property string codeType: "qr"
    required property real size
    // A ground of its own for a code on a dark background.
    property color ground: "transparent"

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    WidgetBarcodeModel {
        id: vm
        data: root.barcodeData
        codeType: root.codeType
        size: root.size
        ground: root.ground
    }

    Rectangle {
        objectName: "barcodeGround"
        anchors.fill: parent
        color: vm.ground
        visible: vm.quietZone > 0
    }

    Image {
        objectName: "barcodeImage"
        anchors { fill: parent; margins: vm.quietZone }
        source: vm.source
        sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
        fillMode: Image.PreserveAspectFit
        smooth: false
        cache: false
        visible: vm.hasPicture
    }
}
