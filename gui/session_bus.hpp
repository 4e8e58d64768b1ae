#pragma once

namespace tempolift {

// Settles, before Qt starts, which session bus the window process may use:
// Qt's accessibility bridge asks it where the screen readers' bus is, and
// waits without limit for its answer. A bus that accepts connections but
// does not answer within a second (a stopped daemon) would hold the window
// for ever; with no bus at all, libdbus and GLib would autolaunch one
// (dbus-launch), which outlives the window and writes ~/.dbus. Either way
// the window goes without: DBUS_SESSION_BUS_ADDRESS is set, in this
// process only, to an address that names no bus. No bus means no screen
// reader: none can be reached without one. A bus of another transport than
// a local socket is left to libdbus.
void keep_to_an_answering_session_bus();

}  // namespace tempolift
