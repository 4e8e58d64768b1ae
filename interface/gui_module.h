/* The contract between the executable and the window module it loads at run
   time: the C entry points that the module exports and the executable calls.
   Both sides include this one header. */
#ifndef TEMPOLIFT_INTERFACE_GUI_MODULE_H
#define TEMPOLIFT_INTERFACE_GUI_MODULE_H

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface, exported by the module as a const int. The
   executable calls nothing in a module that lacks it or exports another
   number: such a module counts as no window at all. Raise it whenever an
   entry point changes. */
#define TEMPOLIFT_GUI_ABI_VERSION 3
#define TEMPOLIFT_GUI_ABI_VERSION_SYMBOL "tempolift_gui_abi_version"

/* Non-zero when a display can be reached: probed without creating any
   application object, so a named display with no server behind it says no. */
typedef int (*tempolift_gui_display_reachable_fn)(void);
#define TEMPOLIFT_GUI_DISPLAY_REACHABLE_SYMBOL "tempolift_gui_display_reachable"

/* Makes the application object, which connects to the display and sets its
   screens up; non-zero when there is a screen to show the window on. The
   French lines of a window that cannot be made or that fails later go to
   the descriptor report_fd. Called once, after a display was found. */
typedef int (*tempolift_gui_open_display_fn)(int report_fd);
#define TEMPOLIFT_GUI_OPEN_DISPLAY_SYMBOL "tempolift_gui_open_display"

/* Shows the window with the header image at image_path (UTF-8) and returns the
   exit status once the window is closed. Unless watch_fd is negative, writes
   the byte 'u' to it once the window is shown and its events run, and a
   zero byte once the window is closed and its event loop ended with status
   0: who watches the process knows when the window is at rest. Only after
   open_display said yes. */
typedef int (*tempolift_gui_run_fn)(const char* image_path, int watch_fd);
#define TEMPOLIFT_GUI_RUN_SYMBOL "tempolift_gui_run"

#ifdef __cplusplus
}
#endif

#endif
