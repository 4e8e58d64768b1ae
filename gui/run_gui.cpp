#include "run_gui.hpp"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>

#include "font_caches.hpp"
#endif

#include "application_look.hpp"
#include "main_window.hpp"
#include "platform_crash_guard.hpp"
#include "report_lines.hpp"

namespace tempolift {
namespace {

QtMessageHandler default_handler = nullptr;
int report_fd = 2;
bool starting = true;
bool failure_reported = false;
QString first_platform_warning;
std::unique_ptr<QApplication> application;

void write_report(const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const auto written = write(report_fd, text, static_cast<unsigned>(left));
        if (written <= 0) {
            return;
        }
        text += written;
        left -= static_cast<std::size_t>(written);
    }
}

// One French line of the window's reports, the program's name first.
void write_report_line(const char* text)
{
    write_report(report_prefix);
    write_report(text);
}

// What Qt 6.4 says just before it ends the program itself because the
// connection to the display broke: the xcb plugin, then (from Xlib's error
// handler) Xlib's own English lines and exit status 1; the Wayland plugin,
// status 255.
bool display_connection_broke(const QString& message)
{
    return message.startsWith(QLatin1String("The X11 connection broke")) ||
           message.startsWith(QLatin1String("The Wayland connection"));
}

// Qt 6.4 waits without end for a thread it could not make (its D-Bus
// thread, for one), which happens when memory runs out; it says so first.
bool thread_not_made(const QString& message)
{
    return message.startsWith(QLatin1String("QThread::start: Thread creation error"));
}

// Qt explains a platform it cannot open in a few warnings ("could not
// connect to display :9"), then a fatal message that only says no platform
// could be opened, and aborts; a platform that opens without a screen
// (linuxfb with no framebuffer) fails the same way when the window is shown.
// Until the window is up, warnings are held back and the platform's first
// is kept. A fatal message, then or later, ends the program with one French
// line and Qt's reason on the next, with status 1 and no core. A display
// that goes away ends it with status 1 too: the French line and Qt's reason
// while the window was still being made, the French line that the display
// was lost and Qt's own line once it was up.
void message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString first_line = message.section(QLatin1Char('\n'), 0, 0);
    if (thread_not_made(first_line)) {
        report_window_failure("mémoire insuffisante");
        std::_Exit(1);
    }
    if (type == QtFatalMsg || (starting && display_connection_broke(first_line))) {
        const QString& reason =
            type == QtFatalMsg && !first_platform_warning.isEmpty() ? first_platform_warning : first_line;
        report_window_failure(reason.toUtf8().constData());
        std::_Exit(1);
    }
    if (!starting) {
        if (display_connection_broke(first_line)) {
            write_report_line("la connexion à l’affichage est perdue\n");
            default_handler(type, context, message);
            std::_Exit(1);
        }
        default_handler(type, context, message);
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

// Qt's widgets cannot be unwound half-built, so until the window is up an
// allocation that fails ends the program at once, with its French line.
// Once it is up, the failure is thrown, and the handler that asked for the
// memory says so in the window.
[[noreturn]] void end_out_of_memory_while_starting()
{
    std::set_new_handler(nullptr);
    report_window_failure("mémoire insuffisante");
    std::_Exit(1);
}

// libxcb 1.15 marks its connection broken when it cannot allocate an event
// it has read, but its reader thread goes on waiting on the socket, and
// nothing wakes the event loop to see it: the window would stay up, deaf to
// every event, its close request included. Each wake-up makes Qt's xcb
// plugin look at the connection, and end the program as when the display
// is lost (message_handler above).
void look_at_the_display_regularly(QObject* owner)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return;
    }
    auto* const timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [] { QCoreApplication::eventDispatcher()->wakeUp(); });
    timer->start(1000);
}

}  // namespace

void report_window_failure(const char* reason)
{
    failure_reported = true;
    write_report_line(starting ? "impossible d’ouvrir la fenêtre\n" : "la fenêtre s’est arrêtée\n");
    if (*reason != '\0') {
        write_report(reason);
        write_report("\n");
    }
}

bool open_display(int fd)
{
    // Qt keeps references to these for the application's whole life.
    static int argc = 1;
    static char name[] = "tempolift";
    static char* argv[] = {name, nullptr};

    report_fd = fd;
#ifndef _WIN32
    if (!read_font_caches_only()) {
        return false;
    }
#endif
    std::set_new_handler(end_out_of_memory_while_starting);
    default_handler = qInstallMessageHandler(message_handler);
    std::atexit(exit_while_starting);
    {
        const PlatformCrashGuard guard(report_fd);
        application = std::make_unique<QApplication>(argc, argv);
    }
    return QGuiApplication::primaryScreen() != nullptr;
}

int run_gui(const QString& image_path, int watch_fd)
{
    QGuiApplication::setDesktopFileName(QStringLiteral(TEMPOLIFT_APP_ID));
    dress_application();
    int status = 0;
    {
        MainWindow window(image_path);
        window.show();
        look_at_the_display_regularly(&window);
        if (watch_fd >= 0) {
            QTimer::singleShot(0, [watch_fd] {
                const char up = 'u';
                [[maybe_unused]] const auto written = write(watch_fd, &up, 1);
            });
        }
        starting = false;
        std::set_new_handler(nullptr);
        status = QApplication::exec();
        if (watch_fd >= 0 && status == 0) {
            const char closed = '\0';
            [[maybe_unused]] const auto written = write(watch_fd, &closed, 1);
        }
    }
    application.reset();
    return status;
}

}  // namespace tempolift
