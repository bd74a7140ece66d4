#pragma once

// What the views add to the application before it starts: their QML module, and the presenter that
// shows the services' alerts as real alerts.
void setupViews();
