// The reference for the window's figures: the least a Qt Widgets program does
// to show a window of tempolift's size. With --until-painted it ends once the
// window is on the display and painted, so that its peak memory can be read.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <string_view>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(620, 700);
    window.show();
    if (argc > 1 && std::string_view(argv[1]) == "--until-painted") {
        if (!QTest::qWaitForWindowExposed(&window)) {
            return 1;
        }
        window.repaint();
        return 0;
    }
    return QApplication::exec();
}
