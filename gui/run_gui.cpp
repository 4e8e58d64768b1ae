#include "run_gui.hpp"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>

#include "main_window.hpp"

namespace tempolift {
namespace {

// While the application starts, Qt explains a platform it cannot open in
// several warnings and then aborts. Say it in one line and exit instead.
void startup_message_handler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        return;
    }
    const QString first_line = message.section(QLatin1Char('\n'), 0, 0);
    std::fprintf(stderr, "tempolift : impossible d’ouvrir la fenêtre (%s)\n", first_line.toLocal8Bit().constData());
    std::_Exit(1);
}

}  // namespace

int run_gui(const QString& image_path)
{
    // Qt keeps references to these for the application's whole life.
    static int argc = 1;
    static char name[] = "tempolift";
    static char* argv[] = {name, nullptr};

    const QtMessageHandler previous = qInstallMessageHandler(startup_message_handler);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QGuiApplication::setDesktopFileName(QStringLiteral(TEMPOLIFT_APP_ID));
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    MainWindow window(image_path);
    window.show();
    return QApplication::exec();
}

}  // namespace tempolift
