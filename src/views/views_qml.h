#pragma once

// Registers the QML module Lumeno.Views (screens, dialogs and widgets); call before the UI starts.
void registerViewsQml();
