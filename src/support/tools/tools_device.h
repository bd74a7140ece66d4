#pragma once

// The platform's screen flags. A desktop has neither a status bar nor an orientation lock, so both
// calls only check that the toolkit is up.
class ToolsDevice {
public:
    // Transparent status bar with dark brightness and light icons.
    static void setStatusBarDark();
    // Only the two landscape orientations.
    static void lockScreenLandscape();
};
