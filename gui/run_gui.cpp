#include "run_gui.hpp"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "application_look.hpp"
#include "main_window.hpp"
#include "platform_crash_guard.hpp"

namespace tempolift {
namespace {

QtMessageHandler default_handler = nullptr;
bool starting = true;
bool failure_reported = false;
QString first_platform_warning;

// What Qt 6.4 says just before it ends the program itself because the
// connection to the display broke: the xcb plugin, then (from Xlib's error
// handler) Xlib's own English lines and exit status 1; the Wayland plugin,
// status 255.
bool display_connection_broke(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection"));
}

// Qt explains a platform it cannot open in a few warnings ("could not
// connect to display :9"), then a fatal message that only says no platform
// could be opened, and aborts; a platform that opens without a screen
// (linuxfb with no framebuffer) fails the same way when the window is shown.
// Until the window is up, warnings are held back and the platform's first
// is kept. A fatal message, then or later, ends the program with one French
// line and Qt's reason on the next, with status 1 and no core. A display
// that goes away ends it with status 1 too, and nothing else on standard
// error: the French line while the window was still being made, Qt's own
// line once it was up.
void message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString first_line = message.section(QLatin1Char('\n'), 0, 0);
    if (type == QtFatalMsg || (starting && display_connection_broke(first_line))) {
        const QString& reason =
            type == QtFatalMsg && !first_platform_warning.isEmpty() ? first_platform_warning : first_line;
        report_window_failure(reason.toUtf8().constData());
        std::_Exit(1);
    }
    if (!starting) {
        default_handler(type, context, message);
        if (display_connection_broke(first_line)) {
            std::_Exit(1);
        }
    } else if (first_platform_warning.isEmpty() && context.category != nullptr &&
               QLatin1String(context.category).startsWith(QLatin1String("qt.qpa"))) {
        first_platform_warning = first_line;
    }
}

// Xlib ends the program itself, after its own English lines, when the X
// connection breaks before Qt has put its handler in place (inside
// XOpenDisplay): the French line then comes last.
void exit_while_starting()
{
    if (starting && !failure_reported) {
        report_window_failure(first_platform_warning.toUtf8().constData());
    }
}

}  // namespace

void report_window_failure(const char* reason)
{
    failure_reported = true;
    std::fputs("tempolift : impossible d’ouvrir la fenêtre\n", stderr);
    if (*reason != '\0') {
        std::fprintf(stderr, "%s\n", reason);
    }
}

int run_gui(const QString& image_path)
{
    // Qt keeps references to these for the application's whole life.
    static int argc = 1;
    static char name[] = "tempolift";
    static char* argv[] = {name, nullptr};

    default_handler = qInstallMessageHandler(message_handler);
    std::atexit(exit_while_starting);
    // Qt connects to the display and sets its screens up here.
    const auto app = [] {
        const PlatformCrashGuard guard;
        return std::make_unique<QApplication>(argc, argv);
    }();
    QGuiApplication::setDesktopFileName(QStringLiteral(TEMPOLIFT_APP_ID));
    dress_application();
    MainWindow window(image_path);
    window.show();
    starting = false;
    return QApplication::exec();
}

}  // namespace tempolift
