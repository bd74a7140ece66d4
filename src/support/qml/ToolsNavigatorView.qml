pragma ComponentBehavior: Bound
import QtQuick
import Lumeno.Support

// Draws a ToolsNavigator: one host per route, bottom first. Only the top route is enabled and holds
// the focus, and every route swallows the input its page leaves, so nothing beneath it is reached.
// A page whose root is a FocusScope sets `focus: true` on it to take the keys.
FocusScope {
    id: view

    required property ToolsNavigator navigator

    Repeater {
        model: view.navigator

        delegate: FocusScope {
            id: host

            required property ToolsRoute route
            required property int index
            // Looked up by ToolsNavigator.of() from any item inside the route.
            readonly property ToolsRoute toolsRoute: route

            width: view.width
            height: view.height
            z: index
            visible: !route.covered
            enabled: route.current
            focus: route.current

            onEnabledChanged: if (enabled && view.activeFocus) forceActiveFocus()

            Keys.onEscapePressed: event => event.accepted = view.navigator.back(host.route)
            Keys.onBackPressed: event => event.accepted = view.navigator.back(host.route)

            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                preventStealing: true
                onWheel: wheel => wheel.accepted = true
            }

            Loader {
                id: page
                anchors.fill: parent
                focus: true
                Component.onCompleted: {
                    if (host.route.component)
                        sourceComponent = host.route.component
                    else
                        setSource(host.route.source, host.route.properties)
                }
                onLoaded: {
                    if (!host.route.component) return
                    const properties = host.route.properties
                    for (const key in properties) item[key] = properties[key]
                }
            }

            NumberAnimation {
                running: host.route.transition === ToolsRoute.Fade && host.route.duration > 0
                target: host; property: "opacity"; from: 0; to: 1
                duration: host.route.duration
            }
            NumberAnimation {
                running: host.route.transition === ToolsRoute.Slide && host.route.duration > 0
                target: host; property: "x"; from: view.width; to: 0
                duration: host.route.duration; easing.type: Easing.OutCubic
            }
        }
    }
}
