#pragma once

#include <memory>

#include "support/utils/async.h"

// The start of the home screen that does not depend on its views: created with the screen, it
// arms the log sender's timer and switches the debug overlay's icon off; after the first frame it
// checks the pairing, the token and the connection.
class ScreenHomeModel {
public:
    ScreenHomeModel();
    ~ScreenHomeModel();
    ScreenHomeModel(const ScreenHomeModel&) = delete;
    ScreenHomeModel& operator=(const ScreenHomeModel&) = delete;

    // Called once by the UI after the window's first frame: starts checkConfig.
    void onFirstFrame();

    // The connection check: the connect dialog without a pairing; otherwise a token when none is
    // held, connect, then subscribe. Never fails; its error alerts retry it.
    Task<void> checkConfig();

    bool isMounted() const { return *mounted_; }

private:
    std::shared_ptr<bool> mounted_ = std::make_shared<bool>(true);
};
