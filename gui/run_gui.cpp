#include "run_gui.hpp"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "application_look.hpp"
#include "main_window.hpp"

namespace tempolift {
namespace {

QtMessageHandler default_handler = nullptr;
bool starting = true;
QString first_platform_warning;

// Qt explains a platform it cannot open in a few warnings ("could not
// connect to display :9"), then a fatal message that only says no platform
// could be opened, and aborts; a platform that opens without a screen
// (linuxfb with no framebuffer) fails the same way when the window is shown.
// Until the window is up, warnings are held back and the platform's first
// is kept. A fatal message, then or later, ends the program with one French
// line and Qt's reason on the next, with status 1 and no core.
void message_handler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString first_line = message.section(QLatin1Char('\n'), 0, 0);
    if (type == QtFatalMsg) {
        const QString& reason = first_platform_warning.isEmpty() ? first_line : first_platform_warning;
        std::fprintf(stderr, "tempolift : impossible d’ouvrir la fenêtre\n%s\n", reason.toUtf8().constData());
        std::_Exit(1);
    }
    if (!starting) {
        default_handler(type, context, message);
    } else if (first_platform_warning.isEmpty() && context.category != nullptr &&
               QLatin1String(context.category).startsWith(QLatin1String("qt.qpa"))) {
        first_platform_warning = first_line;
    }
}

}  // namespace

int run_gui(const QString& image_path)
{
    // Qt keeps references to these for the application's whole life.
    static int argc = 1;
    static char name[] = "tempolift";
    static char* argv[] = {name, nullptr};

    default_handler = qInstallMessageHandler(message_handler);
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(TEMPOLIFT_APP_ID));
    dress_application();
    MainWindow window(image_path);
    window.show();
    starting = false;
    return QApplication::exec();
}

}  // namespace tempolift
