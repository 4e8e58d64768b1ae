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
#define TEMPOLIFT_GUI_ABI_VERSION 1
#define TEMPOLIFT_GUI_ABI_VERSION_SYMBOL "tempolift_gui_abi_version"

/* Non-zero when a display can be reached: probed without creating any
   application object, so a named display with no server behind it says no. */
typedef int (*tempolift_gui_display_reachable_fn)(void);
#define TEMPOLIFT_GUI_DISPLAY_REACHABLE_SYMBOL "tempolift_gui_display_reachable"

/* Shows the window with the header image at image_path (UTF-8) and returns the
   exit status once the window is closed. */
typedef int (*tempolift_gui_run_fn)(const char* image_path);
#define TEMPOLIFT_GUI_RUN_SYMBOL "tempolift_gui_run"

#ifdef __cplusplus
}
#endif

#endif
