#pragma once

// The platform's tap feedback and vibration. The display runs on desktops without either, so the
// default instance does nothing; a device build may install its own.
class Haptics {
public:
    virtual ~Haptics() = default;
    // The platform's standard feedback for a tap.
    virtual void tapFeedback() {}
    virtual void heavyImpact() {}

    static Haptics& instance();
    // Replaces the process instance (tests); nullptr restores the no-op one.
    static void setInstance(Haptics* haptics);
};
