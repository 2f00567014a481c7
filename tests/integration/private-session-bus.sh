# Sourced by the wrappers that run a test on a session bus of its own.
# write_bus_config FILE DIR: a session bus configuration listening in DIR that starts no services
# of its own, so whatever the machine has installed (a notification daemon, a secret service, a
# portal) stays out of it and only what the test starts is there.
write_bus_config() {
    cat >"$1" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$2</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
}
