// Memory that runs out in a running window: the handler that asked for it
// says so in French, and the window goes on. Here under an address-space
// limit just above what the process holds, as a user's limit would be.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QTest>
#include <cstdio>

#include "gui/shift_table_panel.hpp"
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
    ASSERT_TRUE(box.has_value()) << "no message box";
    EXPECT_EQ(box->icon, QMessageBox::Critical);
    EXPECT_EQ(box->title, QStringLiteral("Erreur calcul"));
    EXPECT_EQ(box->text, QStringLiteral("mémoire insuffisante"));

    panel.span_box()->set_text_value(QStringLiteral("3"));
    QTest::keyClick(panel.span_box(), Qt::Key_Return);
    EXPECT_EQ(table_rows(window()).size(), 7);
#endif
}

}  // namespace
}  // namespace tempolift::testing
