#pragma once

// Whether this login has a D-Bus session bus, decided once from the environment: the address
// variable, or the per-user bus socket in $XDG_RUNTIME_DIR. Over SSH or in a bare X session there
// is often none, and then every library that asks for the bus (the secret service, desktop
// notifications, the accessibility bridge) would start `dbus-launch` and wait for it, on the
// interface thread, every time. Without a bus nothing asks.
namespace SessionBus {

bool exists();

}  // namespace SessionBus
