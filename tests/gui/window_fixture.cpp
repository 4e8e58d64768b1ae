#include "window_fixture.hpp"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <set>
#include <utility>

#include "gui/shift_table_model.hpp"
#include "gui/shift_table_panel.hpp"

namespace tempolift::testing {

namespace {

// Reads the open message box, if any, and closes it.
std::optional<ShownBox> read_and_close_box()
{
    // The cast gives null for a modal widget of another kind, which is then left open.
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
        return std::nullopt;
    }
    const auto buttons = box->buttons();
    const bool buttons_have_icons =
        std::any_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return !b->icon().isNull(); });
    const QStyle::StandardPixmap sign =
        box->icon() == QMessageBox::Critical ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxInformation;
    // Everything is copied before done() ends the box's loop, since its owner may destroy it after
    // that.
    ShownBox shown{box->icon(), box->windowTitle(), box->text(), buttons_have_icons,
                   box->style()->standardIcon(sign, nullptr, box)};
    box->done(QMessageBox::Ok);
    return shown;
}

}  // namespace

class BoxWatch::Watcher : public QObject {
public:
    explicit Watcher(std::optional<ShownBox>& last) : last_(last) {}

protected:
    void timerEvent(QTimerEvent*) override
    {
        if (auto shown = read_and_close_box()) {
            last_ = shown;
        }
    }

private:
    std::optional<ShownBox>& last_;
};

BoxWatch::BoxWatch() : watcher_(new Watcher(last_))
{
    timer_ = watcher_->startTimer(5);
}

BoxWatch::~BoxWatch()
{
    // The watcher writes through a reference to last_, so it must go before the members do.
    watcher_->killTimer(timer_);
    delete watcher_;
}

void expect_box(const std::optional<ShownBox>& box, QMessageBox::Icon icon, const char* title, const char* text)
{
    ASSERT_TRUE(box.has_value()) << "no message box";
    EXPECT_EQ(box->icon, icon);
    EXPECT_EQ(box->title, QString::fromUtf8(title));
    EXPECT_EQ(box->text, QString::fromUtf8(text));
}

std::optional<ShownBox> capture_message_box(const std::function<void()>& action)
{
    std::optional<ShownBox> shown;
    // Queued before the action, which would otherwise block in the box with nothing left to close
    // it. It fires once, so a second box in the same action stays open.
    QTimer::singleShot(0, [&shown] { shown = read_and_close_box(); });
    action();
    // With no box, the check above runs here and finds nothing.
    QApplication::processEvents();
    return shown;
}

QString row_reading(QAccessibleTableInterface& table, int row)
{
    QStringList cells;
    for (int column = 0; column < table.columnCount(); ++column) {
        cells.append(table.cellAt(row, column)->text(QAccessible::Name));
    }
    return cells.join(QStringLiteral(", "));
}

QStringList table_rows(const MainWindow& window)
{
    const ShiftTableModel& model = *window.table_panel()->table_model();
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            cells.append(model.data(model.index(row, column), Qt::DisplayRole).toString());
        }
        rows.append(cells.join(QLatin1Char(' ')));
    }
    return rows;
}

void expect_clipboard_holds(const TableCopy& copy)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    QStringList formats = data->formats();
    formats.sort();
    EXPECT_EQ(formats, (QStringList{"application/x-gnumeric", "text/html", "text/plain"}));
    EXPECT_EQ(data->text().toStdString(), copy.text);
    EXPECT_EQ(data->data("text/html").toStdString(), copy.html);
    EXPECT_EQ(data->data("application/x-gnumeric").toStdString(), copy.gnumeric);
}

QStringList accessibility_faults(QWidget* window)
{
    QStringList faults;
    std::set<std::pair<QAccessible::Role, QString>> seen;
    const std::function<void(QAccessibleInterface*, const QStringList&)> walk =
        [&](QAccessibleInterface* node, const QStringList& above) {
            const QString where = QStringLiteral(" under ") + above.join(QStringLiteral(" / "));
            for (int place = 0; place < node->childCount(); ++place) {
                QAccessibleInterface* child = node->child(place);
                if (child == nullptr) {
                    faults.append(QStringLiteral("no child %1").arg(place) + where);
                    continue;
                }
                const QString name = child->text(QAccessible::Name);
                const QString object = QStringLiteral("role %1 «%2»").arg(child->role()).arg(name);
                if (child->parent() != node || node->indexOfChild(child) != place) {
                    faults.append(object + QStringLiteral(" not found at its place") + where);
                }
                if (name.isEmpty()) {
                    faults.append(object + where);
                } else if (!seen.insert({child->role(), name}).second) {
                    faults.append(object + QStringLiteral(" twice"));
                } else if (above.contains(name)) {
                    faults.append(object + QStringLiteral(" named as an object above it"));
                }
                walk(child, above + QStringList{name});
            }
        };
    QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(window);
    if (frame == nullptr) {
        return {QStringLiteral("no accessible window")};
    }
    walk(frame, {frame->text(QAccessible::Name)});
    return faults;
}

void WindowTest::SetUp()
{
    make_window(QStringLiteral(TEMPOLIFT_TEST_IMAGE));
}

// The new window is built before the old one is destroyed, so both exist briefly, and references
// taken from the old window dangle afterwards.
void WindowTest::make_window(const QString& image_path)
{
    window_ = std::make_unique<MainWindow>(image_path);
    window_->show();
}

}  // namespace tempolift::testing
