// What the window shows of itself beyond its own widgets: Qt's context menus,
// dark and in French, and message boxes with words on their buttons and
// signs that stay sharp on scaled screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "gui/comparison_panel.hpp"
#include "gui/header_banner.hpp"
#include "gui/result_area.hpp"
#include "gui/shift_table_panel.hpp"
#include "gui/shift_table_view.hpp"
#include "gui/span_box.hpp"
#include "pixels.hpp"
#include "window_fixture.hpp"

namespace tempolift::testing {
namespace {

struct ShownMenu {
    QStringList items;  // without their mnemonics and shortcuts
    QColor background;  // the colour most of the menu is
};

// Opens the widget's context menu as the menu key does, and reads it from
// inside its event loop.
std::optional<ShownMenu> context_menu_of(QWidget* widget)
{
    std::optional<ShownMenu> shown;
    QTimer::singleShot(0, [&shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        ShownMenu read;
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator()) {
                read.items.append(action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')));
            }
        }
        read.background = most_frequent_colour(menu->grab().toImage());
        shown = read;
        menu->close();
    });
    const QPoint inside(4, 4);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, inside, widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &event);
    QApplication::processEvents();
    return shown;
}

class LookTest : public WindowTest {};

TEST_F(LookTest, ContextMenusAreDarkAndInFrench)
{
    const QStringList entry_menu = {"Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer",
                                    "Tout sélectionner"};
    const QStringList span_menu = entry_menu + QStringList{"Augmenter", "Diminuer"};
    const QStringList report_menu = {"Copier", "Tout sélectionner"};
    const QStringList table_menu = {"Copier les lignes choisies", "Copier le tableau", "Tout choisir",
                                    "Voir la ligne entière…"};
    const struct {
        QWidget* widget;
        QStringList items;
    } cases[] = {{window().table_panel()->bpm_entry(), entry_menu},
                 {window().comparison_panel()->target_entry(), entry_menu},
                 {window().table_panel()->span_box(), span_menu},
                 {window().comparison_panel()->result_area(), report_menu},
                 {window().table_panel()->table_view(), table_menu}};
    for (const auto& c : cases) {
        const auto menu = context_menu_of(c.widget);
        ASSERT_TRUE(menu) << c.widget->metaObject()->className();
        EXPECT_EQ(menu->items, c.items) << c.widget->metaObject()->className();
        EXPECT_LT(relative_luminance(menu->background), 0.02) << "a light menu on a dark window";
    }
}

TEST_F(LookTest, ButtonsShowTheMouseOverThemAndThePress)
{
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    for (QPushButton* button : {window().table_panel()->calc_button(), window().comparison_panel()->calc_button()}) {
        QTest::mouseMove(window().banner());
        const QImage resting = button->grab().toImage();
        QTest::mouseMove(button);
        const QImage hovered = button->grab().toImage();
        button->setDown(true);
        const QImage pressed = button->grab().toImage();
        button->setDown(false);
        // Most of the button changes colour each time.
        const int area = button->width() * button->height();
        EXPECT_GT(change_between(resting, hovered).pixels, area / 2) << button->text().toStdString();
        EXPECT_GT(change_between(hovered, pressed).pixels, area / 2) << button->text().toStdString();
    }
}

TEST_F(LookTest, MessageBoxesHaveWordsOnTheirButtonsAndSharpSigns)
{
    window().table_panel()->bpm_entry()->setText("0");
    const auto error = capture_message_box([&] { window().table_panel()->calc_button()->click(); });
    const auto information = capture_message_box([&] { window().table_panel()->copy_button()->click(); });
    for (const auto& box : {error, information}) {
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->buttons_have_icons) << box->title.toStdString();
        // Asked for 32 by 32 on screens scaled by 1.5 and 2, the sign comes
        // with that many device pixels, not a small picture to enlarge.
        for (const qreal scale : {1.0, 1.5, 2.0}) {
            const QPixmap sign = box->sign.pixmap(QSize(32, 32), scale);
            EXPECT_EQ(sign.size(), QSize(32, 32) * scale) << box->title.toStdString() << " at " << scale;
            EXPECT_EQ(sign.deviceIndependentSize(), QSizeF(32, 32)) << box->title.toStdString() << " at " << scale;
        }
    }
}

}  // namespace
}  // namespace tempolift::testing
