/*
 * Forwards the two QML haptic calls to the platform Haptics instance.
 */
#include "views/widgets/designed/haptic_feedback.h"

#include "platform/haptics.h"

void HapticFeedback::tapFeedback() {
    Haptics::instance().tapFeedback();
}

void HapticFeedback::heavyImpact() {
    Haptics::instance().heavyImpact();
}
