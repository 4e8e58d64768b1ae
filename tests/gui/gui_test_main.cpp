// The window's tests run under Qt's offscreen platform, with one application
// for the whole run, dressed as the program dresses its own.
#include <gtest/gtest.h>

#include <QApplication>

#include "gui/application_look.hpp"

namespace {

QtMessageHandler default_handler = nullptr;

// The offscreen platform cannot do all that X11 and Windows do with a window
// (pass its minimum size on, raise a menu, grab the keyboard for it), and
// says so each time.
void drop_offscreen_limits(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support "))) {
        default_handler(type, context, message);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The build lists the tests with no runtime folder set: Qt, started,
    // would make one in the temporary folder.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    default_handler = qInstallMessageHandler(drop_offscreen_limits);
    QApplication app(argc, argv);
    tempolift::dress_application();
    return RUN_ALL_TESTS();
}
