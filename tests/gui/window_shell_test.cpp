#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "gui/comparison_panel.hpp"
#include "gui/header_banner.hpp"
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

TEST_F(WindowShellTest, TitleAndInitialSize)
{
    EXPECT_EQ(window().windowTitle(), "BPM ↔ Demi-tons + Delta");
    EXPECT_EQ(window().size(), QSize(620, 700));
    EXPECT_EQ(window().minimumSize(), QSize(0, 0));
}

TEST_F(WindowShellTest, ShowsTheHeaderImage)
{
    EXPECT_FALSE(banner_label().pixmap().isNull());
    EXPECT_TRUE(banner_label().text().isEmpty());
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
    EXPECT_FALSE(lines[1].isEmpty());
    EXPECT_TRUE(banner_label().pixmap().isNull());
}

TEST_F(WindowShellTest, TheWholeReportStaysInSightAndTheTableKeepsItsRows)
{
    // At the initial size the table gives up rows so that the comparison's
    // twelve lines fit; a taller window gives the table its sixteen rows.
    ShiftTableView& table = *window().table_panel()->table_view();
    const ResultArea& result = *window().comparison_panel()->result_area();
    EXPECT_GE(result.height(), result.minimumSizeHint().height());
    EXPECT_GE(table.height(), table.minimumSizeHint().height());
    window().resize(620, 1000);
    QApplication::processEvents();
    EXPECT_EQ(table.height(), table.sizeHint().height());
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
        EXPECT_LT(table.parentWidget()->height() - table.height(), ShiftTableView::row_height) << height;
        EXPECT_EQ(table.y(), 0) << height;
        table.scrollToBottom();
        EXPECT_EQ(table.rowViewportPosition(table.rowAt(0)), 0) << height;
        EXPECT_EQ(table.rowViewportPosition(24) + ShiftTableView::row_height, body) << height;
        table.scrollToTop();
    }
    window().resize(620, 700);
    QApplication::processEvents();
    EXPECT_EQ(table.viewport()->height(), 11 * ShiftTableView::row_height);
}

}  // namespace
}  // namespace tempolift::testing
