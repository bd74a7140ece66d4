#pragma once

// The design service. Until the design is built from the build configuration, a new configuration
// changes nothing here.
class ServiceZarvinDesign {
public:
    // Rebuilds the design from the current build configuration; posts no event.
    void onBuildConfigUpdate();
};
