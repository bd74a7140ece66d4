#pragma once

class QQuickWindow;

// For the benchmarks: with LUMENO_FRAME_PROBE=1 in the environment, the first frame swapped after each
// EventAppContextChanged prints "CONTEXT_FRAME <steady clock in ns>" on standard output, so that a
// publisher in another process can time publish -> frame on screen. Does nothing otherwise.
namespace FrameProbe {
void install(QQuickWindow* window);
}
