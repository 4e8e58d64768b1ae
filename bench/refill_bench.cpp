// The window's refill of the largest table under Qt's offscreen platform,
// against computing and formatting the same rows with no view: what the
// model, the view and their strings add. Each refill is timed until the
// events it posted (layout, repaint) have been handled. Then the copy of
// that table in every format the clipboard offers, against its text alone:
// what the typed cells for spreadsheets add.
//
//   refill_bench [RUNS]     default 15
#include <QApplication>
#include <QMimeData>
#include <QStyleFactory>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "calc/semitones.hpp"
#include "calc/table_text.hpp"
#include "gui/main_window.hpp"
#include "gui/shift_table_model.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/span_box.hpp"
#include "largest_table.hpp"
#include "ratio_table.hpp"

namespace {

using Clock = std::chrono::steady_clock;

template <typename Work>
double milliseconds(Work work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times A and B alternately, runs times each, and prints their line.
template <typename A, typename B>
void print_interleaved(tempolift::bench::Comparison comparison, int runs, A a, B b)
{
    for (int i = 0; i < runs; ++i) {
        comparison.a_samples.push_back(milliseconds(a));
        comparison.b_samples.push_back(milliseconds(b));
    }
    tempolift::bench::print_comparison(comparison);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const int runs = argc > 1 ? std::stoi(argv[1]) : 15;

    tempolift::MainWindow window(QStringLiteral(TEMPOLIFT_BENCH_IMAGE));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "refill_bench: the window was not exposed\n");
        return 1;
    }
    tempolift::ShiftTablePanel& panel = *window.table_panel();
    const double base = 128;  // the window's default tempo, in the panel's entry
    panel.span_box()->set_text_value(QString::number(tempolift::bench::largest_span));

    std::size_t characters = 0;
    const auto refill = [&] {
        panel.do_calc_table();
        QApplication::processEvents();
    };
    const auto format_only = [&] {
        for (const auto& row : tempolift::compute_rows_in_order(base, tempolift::bench::largest_span)) {
            for (const std::string& cell : tempolift::fmt_shift_row(row)) {
                characters += cell.size();
            }
        }
    };
    refill();
    format_only();
    const std::string span = std::to_string(tempolift::bench::largest_span);
    print_interleaved({"window refill, span " + span, "compute + format, no view", "offscreen", {}, {}, "ms", 2.0},
                      runs, refill, format_only);

    std::vector<tempolift::TableCells> rows;
    for (const auto& row : tempolift::compute_rows_in_order(base, tempolift::bench::largest_span)) {
        rows.push_back(tempolift::fmt_shift_row(row));
    }
    const auto copy_all = [&] {
        characters += static_cast<std::size_t>(panel.table_model()->copy_data()->text().size());
    };
    // The text alone as the window holds it for the clipboard, a QString.
    const auto copy_text = [&] {
        characters += static_cast<std::size_t>(QString::fromStdString(tempolift::table_copy_text(rows)).size());
    };
    print_interleaved({"window copy, every format, span " + span, "the copy's text alone", "offscreen", {}, {}, "ms", 0},
                      runs, copy_all, copy_text);
    return characters > 0 ? 0 : 1;
}
