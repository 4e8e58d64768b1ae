// The window as a user has it after asking for the largest table, which the
// view holds in full: it ends once the window is on the display and painted,
// so that its peak memory can be read.
#include <QApplication>
#include <QStyleFactory>
#include <QTest>

#include "gui/main_window.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/span_box.hpp"
#include "largest_table.hpp"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    tempolift::MainWindow window(QStringLiteral(TEMPOLIFT_BENCH_IMAGE));
    window.table_panel()->span_box()->set_text_value(QString::number(tempolift::bench::largest_span));
    window.table_panel()->do_calc_table();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    window.repaint();
    return 0;
}
