#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "calc/table_clipboard.hpp"
#include "gui/main_window.hpp"

namespace tempolift::testing {

// A message box the window showed, as the user saw it.
struct ShownBox {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    bool buttons_have_icons;
    QIcon sign;  // the picture of its icon, as the box's style draws it
};

// Runs an action that may open a modal message box, and closes the box from
// inside its event loop. Empty when no box opened.
std::optional<ShownBox> capture_message_box(const std::function<void()>& action);

// Checks that a box showed, with this sign, title and text.
void expect_box(const std::optional<ShownBox>& box, QMessageBox::Icon icon, const char* title, const char* text);

// While it lives, closes each message box as soon as it opens, and keeps
// the last one: for boxes that open at the end of another event loop (a menu's).
class BoxWatch {
public:
    BoxWatch();
    ~BoxWatch();
    const std::optional<ShownBox>& last() const { return last_; }

private:
    std::optional<ShownBox> last_;
    int timer_ = 0;
    class Watcher;
    Watcher* watcher_;
};

// The four texts of every row the table holds.
QStringList table_rows(const MainWindow& window);

// A row of an accessible table as a screen reader reads it, cell by cell.
QString row_reading(QAccessibleTableInterface& table, int row);

// Checks that the clipboard holds this copy, in each of its formats and in
// no other.
void expect_clipboard_holds(const TableCopy& copy);

// What keeps a screen reader from reading a window's tree: a screen reader
// walks it down from the window, and announces the names above what gains
// the focus as its context, so every object must have a name, no two of one
// role share one, none is named as an object above it, and each knows its
// parent and its place there, as a walk up the tree needs. Empty when none.
QStringList accessibility_faults(QWidget* window);

// A window built as at start-up, with the header image the test chooses.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void make_window(const QString& image_path);

    MainWindow& window() { return *window_; }

private:
    std::unique_ptr<MainWindow> window_;
};

}  // namespace tempolift::testing
