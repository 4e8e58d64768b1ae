// Memory that runs out in a running window: the handler that asked for it
// says so in French, and the window goes on. Here under an address-space
// limit just above what the process holds, as a user's limit would be.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <new>

#include "gui/comparison_panel.hpp"
#include "gui/shift_table_model.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/shift_table_view.hpp"
#include "gui/span_box.hpp"
#include "window_fixture.hpp"

namespace tempolift::testing {
namespace {

// While it lives, the process may map little more than it has already.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t room)
    {
        getrlimit(RLIMIT_AS, &previous_);
        unsigned long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%lu", &pages) != 1) {
                pages = 0;
            }
            std::fclose(statm);
        }
        const rlimit limited{pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + room, previous_.rlim_max};
        setrlimit(RLIMIT_AS, &limited);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &previous_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

private:
    rlimit previous_{};
};

class OutOfMemoryInWindowTest : public WindowTest {};


TEST_F(OutOfMemoryInWindowTest, ALargeTableShowsTheFailureAndTheWindowGoesOn)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit here allows";
#else
    ShiftTablePanel& panel = *window().table_panel();
    panel.span_box()->set_text_value(QStringLiteral("12287"));
    std::optional<ShownBox> box;
    {
        const AddressSpaceLimit limit(2 << 20);
        box = capture_message_box([&] { QTest::keyClick(panel.span_box(), Qt::Key_Return); });
    }
    expect_box(box, QMessageBox::Critical, "Erreur calcul", "mémoire insuffisante");

    panel.span_box()->set_text_value(QStringLiteral("3"));
    QTest::keyClick(panel.span_box(), Qt::Key_Return);
    EXPECT_EQ(table_rows(window()).size(), 7);
#endif
}

// The whole table of 12287 semitones each way chosen (Ctrl+A), then copied
// by Ctrl+C or by the menu's "Copier les lignes choisies", with less and
// less room left: the copy is made, or the failure shown in a box, and the
// window goes on; with room again the same copy is made.
TEST_F(OutOfMemoryInWindowTest, CopyingAllOfALargeTableShowsTheFailureAndTheWindowGoesOn)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves far more address space than any limit here allows";
#else
    ShiftTablePanel& panel = *window().table_panel();
    ShiftTableView& view = *panel.table_view();
    panel.span_box()->set_text_value(QStringLiteral("12287"));
    QTest::keyClick(panel.span_box(), Qt::Key_Return);
    ASSERT_EQ(panel.table_model()->rowCount(), 24575);
    view.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(view.selected_rows().size(), 24575);
    const QString whole = panel.table_model()->copy_data(view.selected_rows())->text();

    const auto by_keys = [&] { QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier); };
    const auto by_menu = [&] {
        QTimer::singleShot(0, [] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                menu->setActiveAction(menu->actions().first());
                QTest::keyClick(menu, Qt::Key_Return);
            }
        });
        const QPoint inside = view.viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, inside, view.viewport()->mapToGlobal(inside));
        QApplication::sendEvent(&view, &event);
    };
    const struct {
        const char* way;
        std::function<void()> copy;
    } ways[] = {{"Ctrl+C", by_keys}, {"the menu", by_menu}};
    for (const auto& way : ways) {
        for (const rlim_t room : {rlim_t{4} << 20, rlim_t{1} << 20, rlim_t{256} << 10, rlim_t{0}}) {
            SCOPED_TRACE(::testing::Message() << way.way << ", " << (room >> 10) << " KiB of room");
            QGuiApplication::clipboard()->clear();
            std::optional<ShownBox> box;
            {
                const BoxWatch watch;
                {
                    const AddressSpaceLimit limit(room);
                    way.copy();
                    QApplication::processEvents();
                }
                QApplication::processEvents();
                box = watch.last();
            }
            if (box) {
                expect_box(box, QMessageBox::Critical, "Erreur copie", "mémoire insuffisante");
            } else {
                EXPECT_EQ(QGuiApplication::clipboard()->text(), whole);
            }
            way.copy();
            QApplication::processEvents();
            EXPECT_EQ(QGuiApplication::clipboard()->text(), whole);
        }
    }
#endif
}

// Memory that runs out while the start field follows "Base BPM" (here, in
// what the new text sets off): the box names that failure, not a copy, and
// the window goes on.
TEST_F(OutOfMemoryInWindowTest, FollowingTheTablesTempoShowsTheFailureAndTheWindowGoesOn)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the failure passes through Qt's line edit, which then never frees the text it was replacing: "
                    "LeakSanitizer would count Qt's leak";
#else
    QLineEdit& start = *window().comparison_panel()->start_entry();
    bool fail = true;
    QObject::connect(&start, &QLineEdit::textChanged, &start, [&fail] {
        if (fail) {
            throw std::bad_alloc();
        }
    });
    const auto box = capture_message_box([&] { window().table_panel()->bpm_entry()->setText(QStringLiteral("140")); });
    expect_box(box, QMessageBox::Critical, "Erreur de mise à jour", "mémoire insuffisante");
    fail = false;
    window().table_panel()->bpm_entry()->setText(QStringLiteral("150"));
    EXPECT_EQ(start.text(), QStringLiteral("150"));
#endif
}

}  // namespace
}  // namespace tempolift::testing
