#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextBlock>
#include <QScrollBar>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "gui/comparison_panel.hpp"
#include "gui/header_banner.hpp"
#include "gui/main_window.hpp"
#include "gui/result_area.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/shift_table_view.hpp"
#include "window_fixture.hpp"

namespace tempolift::testing {
namespace {

class WindowShellTest : public WindowTest {
protected:
    QLabel& banner_label() { return *window().banner()->label(); }
    QTemporaryDir scratch;
};

TEST_F(WindowShellTest, TitleInitialSizeAndIcon)
{
    EXPECT_EQ(window().windowTitle(), "BPM ↔ Demi-tons + Delta");
    EXPECT_EQ(window().size(), QSize(620, 700));
    // The program's own icon, at the size the packages ship it.
    EXPECT_EQ(window().windowIcon().availableSizes(), QList<QSize>{QSize(128, 128)});
}

TEST_F(WindowShellTest, NoControlOverlapsAnotherAndNoWordIsCutAtAnySize)
{
    // The window cannot be made smaller than its layout needs, and there
    // every control keeps the room its text asks for.
    EXPECT_EQ(window().minimumSize(), window().minimumSizeHint());
    QList<QWidget*> controls;
    for (QWidget* widget : window().findChildren<QWidget*>()) {
        if (qobject_cast<QLabel*>(widget) || qobject_cast<QAbstractButton*>(widget) ||
            qobject_cast<QLineEdit*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
            qobject_cast<QAbstractScrollArea*>(widget)) {
            // Parts of a control (a table's heading, a spin box's field) are not controls.
            bool part = false;
            for (QWidget* up = widget->parentWidget(); up != &window(); up = up->parentWidget()) {
                part = part || qobject_cast<QAbstractScrollArea*>(up) || qobject_cast<QLineEdit*>(up) ||
                       qobject_cast<QAbstractSpinBox*>(up);
            }
            if (!part) {
                controls.append(widget);
            }
        }
    }
    ASSERT_GE(controls.size(), 14);
    for (const QSize size : {QSize(300, 300), QSize(400, 500), QSize(1, 1), QSize(620, 700)}) {
        window().resize(size);
        QApplication::processEvents();
        const QSize shown = window().size();
        EXPECT_GE(shown.width(), window().minimumSizeHint().width());
        for (qsizetype i = 0; i < controls.size(); ++i) {
            const QWidget& control = *controls[i];
            const QRect place(control.mapTo(&window(), QPoint(0, 0)), control.size());
            EXPECT_TRUE(window().rect().contains(place)) << control.objectName().toStdString() << " at " << shown.width();
            if (qobject_cast<const QLabel*>(&control) || qobject_cast<const QAbstractButton*>(&control)) {
                EXPECT_GE(control.width(), control.sizeHint().width())
                    << control.metaObject()->className() << " cut at " << shown.width() << "x" << shown.height();
            }
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                const QRect other(controls[j]->mapTo(&window(), QPoint(0, 0)), controls[j]->size());
                EXPECT_FALSE(place.intersects(other))
                    << control.metaObject()->className() << " and " << controls[j]->metaObject()->className()
                    << " overlap at " << shown.width() << "x" << shown.height();
            }
        }
    }
}

TEST_F(WindowShellTest, TheWindowOpensWithinTheScreensAvailableArea)
{
    // A 1024x600 screen with a panel, the smallest laptops': the window and
    // its frame fit, the table giving up rows.
    const QRect small_screen(0, 0, 1024, 568);
    const QMargins frame = MainWindow::assumed_frame;
    const QSize opening = MainWindow::opening_size(QSize(620, 700), window().minimumSizeHint(), small_screen, frame);
    EXPECT_LE(opening.height() + frame.top() + frame.bottom(), small_screen.height());
    EXPECT_EQ(opening.width(), 620);
    window().resize(opening);
    QApplication::processEvents();
    const ResultArea& result = *window().comparison_panel()->result_area();
    EXPECT_GE(result.height(), result.minimumSizeHint().height()) << "the last line of the report in sight";

    const struct {
        QSize least;
        QRect available;
        QSize opened;
    } cases[] = {{{500, 400}, {0, 0, 1920, 1040}, {620, 700}},
                 {{500, 400}, {0, 0, 1024, 568}, {620, 520}},
                 {{500, 400}, {100, 30, 1024, 568}, {620, 520}},
                 {{500, 400}, {0, 0, 600, 400}, {584, 400}},
                 {{500, 400}, {0, 0, 320, 240}, {500, 400}}};
    for (const auto& c : cases) {
        EXPECT_EQ(MainWindow::opening_size(QSize(620, 700), c.least, c.available, QMargins(8, 40, 8, 8)), c.opened)
            << c.available.width() << "x" << c.available.height();
    }
}

TEST(WindowPlace, TheFrameIsCentredInTheAvailableAreaAndItsTitleBarInSight)
{
    const struct {
        QSize opening;
        QRect available;
        QPoint frame_top_left;
    } cases[] = {// 1280x1024 at 1 and at 1.5 (853x683 in the window's units).
                 {{620, 700}, {0, 0, 1280, 1024}, {322, 138}},
                 {{620, 635}, {0, 0, 853, 683}, {108, 0}},
                 // A panel above, a second screen to the right.
                 {{620, 700}, {0, 32, 1280, 992}, {322, 154}},
                 {{620, 700}, {1280, 0, 1920, 1080}, {1922, 166}},
                 // Larger than the area: its top left corner.
                 {{900, 700}, {100, 30, 800, 600}, {100, 30}}};
    for (const auto& c : cases) {
        EXPECT_EQ(MainWindow::opening_position(c.opening, c.available, QMargins(8, 40, 8, 8)), c.frame_top_left)
            << c.available.width() << "x" << c.available.height() << " at " << c.available.x() << "," << c.available.y();
    }
}

TEST_F(WindowShellTest, ShowsTheHeaderImage)
{
    EXPECT_FALSE(banner_label().pixmap().isNull());
    EXPECT_TRUE(banner_label().text().isEmpty());
}

TEST_F(WindowShellTest, TheHeaderImageIsDrawnForTheScreensScale)
{
    // The finer copy states three times the screen's resolution: its natural
    // size is a third of its pixels, and each scale gets a pixel for each of
    // its own, at that size.
    const QImage finer(QStringLiteral(":/tempolift/tempolift@3x.png"));
    ASSERT_EQ(finer.size(), QSize(1260, 96));
    for (const qreal scale : {1.0, 1.5, 2.0, 3.0}) {
        const QPixmap picture = HeaderBanner::picture_for_scale(finer, scale);
        EXPECT_EQ(picture.deviceIndependentSize(), QSizeF(420, 32)) << scale;
        EXPECT_EQ(picture.size(), QSize(qRound(420 * scale), qRound(32 * scale))) << scale;
    }
    // The shipped banner shows as it is at a scale of 1, and from the finer
    // copy above it.
    const QImage shipped(QStringLiteral(TEMPOLIFT_TEST_IMAGE));
    ASSERT_EQ(shipped.size(), QSize(420, 32));
    EXPECT_EQ(banner_label().pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              shipped.convertToFormat(QImage::Format_RGB32));
    for (const qreal scale : {1.5, 2.0}) {
        EXPECT_EQ(window().banner()->picture(scale).toImage(), HeaderBanner::picture_for_scale(finer, scale).toImage())
            << scale;
    }
    // Any other image shows at its own size, made larger by Qt above 1.
    QImage plain(300, 20, QImage::Format_RGB32);
    plain.fill(Qt::red);
    EXPECT_EQ(HeaderBanner::picture_for_scale(plain, 1.0).size(), QSize(300, 20));
    EXPECT_EQ(HeaderBanner::picture_for_scale(plain, 2.0).deviceIndependentSize(), QSizeF(300, 20));
    const QString other = scratch.filePath("tempolift.png");
    ASSERT_TRUE(plain.save(other));
    make_window(other);
    EXPECT_EQ(window().banner()->picture(2.0).toImage(), HeaderBanner::picture_for_scale(plain, 2.0).toImage());
}

TEST_F(WindowShellTest, MissingImageShowsThePlaceholderAndThePath)
{
    make_window(QStringLiteral("tempolift.png"));
    EXPECT_EQ(banner_label().text(), "(image introuvable)\ntempolift.png");
    EXPECT_TRUE(banner_label().pixmap().isNull());
}

TEST_F(WindowShellTest, ADirectoryIsNotAnImage)
{
    const QString path = scratch.filePath("tempolift.png");
    ASSERT_TRUE(QDir().mkpath(path));
    make_window(path);
    EXPECT_EQ(banner_label().text(), "(image introuvable)\n" + path);
}

TEST_F(WindowShellTest, ADamagedImageShowsTheReadersMessage)
{
    const QString path = scratch.filePath("tempolift.png");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\x89PNG\r\n\x1a\n but the rest is not a picture");
    file.close();
    // libpng would print its own complaint too; the banner says it already.
    ::testing::internal::CaptureStderr();
    make_window(path);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const QStringList lines = banner_label().text().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "(impossible de lire l’image)");
    EXPECT_EQ(lines[1], "image endommagée") << "the reason in the window's language";
    EXPECT_TRUE(banner_label().pixmap().isNull());
}

TEST_F(WindowShellTest, TheWholeReportStaysInSightAndTheTableTakesTheExtraHeight)
{
    // At the initial size the table gives up rows so that the comparison's
    // twelve lines fit; a taller window gives its height to the table, and
    // the report keeps the height of its twelve lines, no blank below them.
    ShiftTableView& table = *window().table_panel()->table_view();
    const ResultArea& result = *window().comparison_panel()->result_area();
    const int twelve_lines = result.height_for_lines(ResultArea::report_lines);
    EXPECT_EQ(result.height(), twelve_lines);
    EXPECT_GE(table.height(), table.minimumSizeHint().height());
    // Each 22 pixels more is a row more: 11 rows at 700 pixels, 23 at 980
    // (once 16, with 190 pixels of blank below the report).
    const struct {
        int height;
        int rows;
    } cases[] = {{700, 11}, {980, 23}, {1100, 29}};
    for (const auto& c : cases) {
        window().resize(1200, c.height);
        QApplication::processEvents();
        EXPECT_EQ(result.height(), twelve_lines) << c.height;
        EXPECT_EQ(table.viewport()->height() / ShiftTableView::row_height, c.rows) << c.height;
    }
}

TEST_F(WindowShellTest, TheTableShowsWholeRowsAtAnyHeight)
{
    // The rows that do not fit whole leave their pixels empty below the table,
    // and the end of a scroll leaves no row half under the heading.
    ShiftTableView& table = *window().table_panel()->table_view();
    for (const int height : {700, 640, 655, 689, 711, 733, 760, 1000}) {
        window().resize(620, height);
        QApplication::processEvents();
        const int body = table.viewport()->height();
        EXPECT_EQ(body % ShiftTableView::row_height, 0) << height;
        EXPECT_GE(body, ShiftTableView::fewest_visible_rows * ShiftTableView::row_height) << height;
        // Between the table and the button below it: the layout's 8 pixels,
        // and less than a row.
        const int gap = window().table_panel()->copy_button()->y() - table.geometry().bottom() - 1;
        EXPECT_LT(gap - 8, ShiftTableView::row_height) << height;
        table.scrollToBottom();
        EXPECT_EQ(table.rowViewportPosition(table.rowAt(0)), 0) << height;
        EXPECT_EQ(table.rowViewportPosition(24) + ShiftTableView::row_height, body) << height;
        table.scrollToTop();
    }
    window().resize(620, 700);
    QApplication::processEvents();
    EXPECT_EQ(table.viewport()->height(), 11 * ShiftTableView::row_height);
}

TEST_F(WindowShellTest, TheReportShowsWholeLinesAtAnyHeight)
{
    // Made shorter than its twelve lines, at every height the report shows
    // whole lines, and nothing of the line after the last one in sight, its
    // own scroll at the start and at the end.
    ResultArea& report = *window().comparison_panel()->result_area();
    report.set_fewest_lines(ResultArea::fewest_lines);
    for (int pass = 0; pass < 3; ++pass) {
        QApplication::processEvents();  // the panels' layouts, then the window's
    }
    const int least = window().minimumSizeHint().height();
    QTextDocument& text = *report.document();
    const int full = report.height_for_lines(ResultArea::report_lines);
    int heights = 0;
    for (int height = least; height < least + 400; height += 7) {
        window().resize(620, height);
        QApplication::processEvents();
        if (report.height() >= full) {
            break;
        }
        ++heights;
        for (const bool at_end : {false, true}) {
            report.verticalScrollBar()->setValue(at_end ? report.verticalScrollBar()->maximum() : 0);
            const int bottom = report.viewport()->height();
            int whole = 0;
            for (QTextBlock line = text.firstBlock(); line.isValid(); line = line.next()) {
                const QRect place = report.cursorRect(QTextCursor(line));
                const QRect whole_line(place.left(), place.top(), 1, report.fontMetrics().height());
                if (whole_line.top() < bottom && whole_line.bottom() >= bottom) {
                    ADD_FAILURE() << "line " << line.blockNumber() << " cut at " << height << (at_end ? ", at the end" : "");
                }
                whole += whole_line.top() >= 0 && whole_line.bottom() < bottom ? 1 : 0;
            }
            EXPECT_GE(whole, ResultArea::fewest_lines) << height;
        }
    }
    EXPECT_GT(heights, 10) << "the report was shorter than its twelve lines at so many window heights";
    report.set_fewest_lines(ResultArea::report_lines);
}

}  // namespace
}  // namespace tempolift::testing
