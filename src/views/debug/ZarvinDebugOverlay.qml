import QtQuick
import Lumeno.Support
import Lumeno.Views

// A screen wrapped in the debug overlay of the debug settings service: `debugTap` returns the
// screen's payload (or nothing); a long press opens the debug panel.
DebugOverlay {
    id: root

    ZarvinDebugOverlayModel { id: settings }

    isEnabled: settings.isEnabled
    iconBackgroundColor: settings.iconBackgroundColor
    iconColor: settings.iconColor
    iconSize: settings.iconSize
    iconOpacity: settings.iconOpacity
    debugLongTap: function() { settings.onDebugLongTap() }
}
