// The reference for the window's figures: the least a Qt Widgets program does
// to show a window of tempolift's size. With --until-painted it ends once the
// window is on the display and painted, so that its peak memory can be read.
// With --with-label it shows one line of text, and so loads the fonts first,
// as any window with text must. Built for Windows too, against the static
// Qt of make windows, which has no test library.
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <string_view>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const auto asked = [&](std::string_view option) {
        for (int i = 1; i < argc; ++i) {
            if (argv[i] == option) {
                return true;
            }
        }
        return false;
    };
    QWidget window;
    window.resize(620, 700);
    if (asked("--with-label")) {
        new QLabel(QStringLiteral("Base BPM"), &window);
    }
    window.show();
    if (asked("--until-painted")) {
        const QDeadlineTimer deadline(5000);
        while (!window.windowHandle()->isExposed()) {
            if (deadline.hasExpired()) {
                return 1;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(1);
        }
        window.repaint();
        return 0;
    }
    return QApplication::exec();
}
