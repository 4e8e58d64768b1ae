#include "instrument_dialog.hpp"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <exception>

#include "calc/texts.hpp"
#include "controls.hpp"
#include "instrument_table_model.hpp"
#include "main_window.hpp"
#include "message_box.hpp"
#include "palette.hpp"
#include "shift_table_view.hpp"

namespace tempolift {
namespace {

// Each column as wide as its widest text, heading included, with the margins
// a cell keeps around its text and a little air.
QList<int> natural_widths(const ShiftTableView& view, const InstrumentTableModel& model)
{
    const QFontMetrics metrics = view.fontMetrics();
    const int margins = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1) + 12;
    QList<int> widths;
    for (int column = 0; column < model.columnCount(); ++column) {
        int widest = metrics.horizontalAdvance(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        for (int row = 0; row < model.rowCount(); ++row) {
            widest = std::max(widest, metrics.horizontalAdvance(model.index(row, column).data().toString()));
        }
        widths.append(widest + margins);
    }
    return widths;
}

// The width the table keeps on the smallest screens.
constexpr int least_width = 320;

}  // namespace

InstrumentDialog::InstrumentDialog(const InstrumentComparison& answer, QWidget* parent)
    : QDialog(parent),
      heading_(new QLabel(QString::fromStdString(answer.heading), this)),
      table_view_(new ShiftTableView(this)),
      table_model_(new InstrumentTableModel(answer.table, this)),
      copy_button_(make_button(text_named("copy_table"), this)),
      close_button_(make_button(text_named("close"), this))
{
    setWindowTitle(QString::fromUtf8(text_named("instruments_title")));
    setPalette(palette::window_palette(palette()));
    setAutoFillBackground(true);
    heading_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    table_view_->setModel(table_model_);
    table_view_->setAccessibleName(QString::fromUtf8(text_named("instrument_table_name")));
    table_view_->set_shape(natural_widths(*table_view_, *table_model_), table_model_->rowCount());
    // Narrower than its columns where the screen is: they elide.
    table_view_->setMinimumWidth(least_width);
    // The keyboard comes in on the first row, which screen readers then read.
    table_view_->centre_on_row(0);
    close_button_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(copy_button_);
    buttons->addStretch(1);
    buttons->addWidget(close_button_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(0);
    layout->addWidget(heading_);
    layout->addSpacing(10);
    layout->addWidget(table_view_, 1);
    layout->addSpacing(10);
    layout->addLayout(buttons);

    connect(copy_button_, &QPushButton::clicked, this, &InstrumentDialog::copy_table);
    connect(close_button_, &QPushButton::clicked, this, &QDialog::accept);
    connect(table_view_, &ShiftTableView::copy_requested, this, [this] {
        showing_failures(this, text_named("copy_failure_title"), [this] { copy_selected_rows(); });
    });
    connect(table_view_, &ShiftTableView::copy_table_requested, this, &InstrumentDialog::copy_table);
    connect(table_view_, &ShiftTableView::whole_row_requested, this, [this](int row) {
        showing_failures(this, text_named("whole_row_failure_title"),
                         [this, row] { show_row_whole(this, *table_model_, row); });
    });

    // As wide as its table asks, where the screen has room; narrower, the
    // table's cells elide what does not fit and show it whole in a tooltip.
    if (const QScreen* shown_on = parent != nullptr ? parent->screen() : screen()) {
        const QSize room = shown_on->availableGeometry().marginsRemoved(MainWindow::assumed_frame).size();
        resize(sizeHint().boundedTo(room).expandedTo(minimumSizeHint()));
    }
    table_view_->setFocus(Qt::OtherFocusReason);
}

void InstrumentDialog::copy_table()
{
    try {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(table_model_->tab_separated_text());
    } catch (const std::exception& error) {
        show_message(this, QMessageBox::Critical, QString::fromUtf8(text_named("copy_failure_title")),
                     failure_text(error));
        return;
    }
    show_message(this, message_named("copied"));
}

void InstrumentDialog::copy_selected_rows()
{
    QGuiApplication::clipboard()->setText(table_model_->tab_separated_text(table_view_->selected_rows()));
}

}  // namespace tempolift
