#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "app/app_ui.h"
#include "app/models/payload.h"
#include "configs/config.h"
#include "support/libs/json_models/json_serializable_model.h"
#include "support/utils/async.h"

// The start of the application: timed boot steps, registrations, the start payload and the UI.
class App {
public:
    // Fails with the error of a step that may not fail; then no user interface is shown.
    static Task<void> start(std::shared_ptr<Config> config, QStringList args);
    static Task<void> init(std::shared_ptr<Config> config);
    // Runs the event loop for a start begun with `start` and returns the process status: 1 when the
    // start fails, also when it fails before the loop runs (then there is no window to wait for).
    static int exec(Task<void> start);

    // The pairing payload's data part from the process arguments joined with blanks, or none.
    static std::optional<PayloadData> tryParsePayloadData(const QStringList& args);

    // Set once by "parse_payload".
    static inline std::optional<PayloadData> startPayloadData;

    // What starting the user interface means; tests count the starts instead.
    static inline std::function<void()> startUi = AppUi::start;
};
