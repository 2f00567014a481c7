#pragma once

// Without a session bus (SessionBus::exists()), QtDBus would start `dbus-launch` the first time
// anything asks for the bus (the accessibility bridge does, while the window is built) and make
// the interface thread wait for it. For the toolkit's start this points the bus address at nothing,
// then asks QtDBus once, which keeps its answer ("no bus") for the run, and puts the environment
// back, so that programs started from the window find it as it was.
class NoSessionBusGuard {
public:
    // Before the application object (the platform may ask for the bus while it starts) and before
    // any other thread runs: the environment is not safe to change while another thread reads it.
    NoSessionBusGuard();
    // After the application object, before the window, with no other thread running.
    void settle();
    ~NoSessionBusGuard() { settle(); }

    NoSessionBusGuard(const NoSessionBusGuard&) = delete;
    NoSessionBusGuard& operator=(const NoSessionBusGuard&) = delete;

private:
    bool m_active = false;
};
