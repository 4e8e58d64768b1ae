#include "window_fixture.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QStyle>
#include <QTimer>
#include <algorithm>

#include "gui/shift_table_model.hpp"
#include "gui/shift_table_panel.hpp"

namespace tempolift::testing {

std::optional<ShownBox> capture_message_box(const std::function<void()>& action)
{
    std::optional<ShownBox> shown;
    QTimer::singleShot(0, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            const auto buttons = box->buttons();
            const bool buttons_have_icons =
                std::any_of(buttons.begin(), buttons.end(), [](const QAbstractButton* b) { return !b->icon().isNull(); });
            const QStyle::StandardPixmap sign = box->icon() == QMessageBox::Critical ? QStyle::SP_MessageBoxCritical
                                                                                     : QStyle::SP_MessageBoxInformation;
            shown = ShownBox{box->icon(), box->windowTitle(), box->text(), buttons_have_icons,
                             box->style()->standardIcon(sign, nullptr, box)};
            box->done(QMessageBox::Ok);
        }
    });
    action();
    // With no box, the check above runs here and finds nothing.
    QApplication::processEvents();
    return shown;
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

void WindowTest::SetUp()
{
    make_window(QStringLiteral(TEMPOLIFT_TEST_IMAGE));
}

void WindowTest::make_window(const QString& image_path)
{
    window_ = std::make_unique<MainWindow>(image_path);
    window_->show();
}

}  // namespace tempolift::testing
