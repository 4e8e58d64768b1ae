#include "window_style.hpp"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QIconEngine>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "palette.hpp"

namespace tempolift {
namespace {

// A round sign, white on a colour, painted at whatever size is asked for.
class SignIconEngine : public QIconEngine {
public:
    enum class Sign { error, information };

    explicit SignIconEngine(Sign sign) : sign_(sign) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const QRectF disc = QRectF(rect).adjusted(1, 1, -1, -1);
        const qreal unit = disc.width() / 16.0;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(QLatin1String(sign_ == Sign::error ? palette::error_sign
                                                                     : palette::information_sign)));
        painter->drawEllipse(disc);
        const QPointF centre = disc.center();
        if (sign_ == Sign::error) {
            QPen cross(Qt::white, 1.8 * unit, Qt::SolidLine, Qt::RoundCap);
            painter->setPen(cross);
            const qreal arm = 3.6 * unit;
            painter->drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
            painter->drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
        } else {
            painter->setBrush(Qt::white);
            painter->drawEllipse(centre + QPointF(0, -4.2 * unit), 1.2 * unit, 1.2 * unit);
            painter->drawRoundedRect(QRectF(centre.x() - 1.0 * unit, centre.y() - 1.6 * unit, 2.0 * unit, 7.0 * unit),
                                     0.6 * unit, 0.6 * unit);
        }
        painter->restore();
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // Asked for device pixels at a scale: paint that many, never enlarge.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return pixmap(size, mode, state);
    }

    QIconEngine* clone() const override { return new SignIconEngine(sign_); }

private:
    Sign sign_;
};

// The window's own widgets; those under a style sheet (menus, message
// boxes) are drawn by the sheet, over Fusion.
bool own_look(const QWidget* widget)
{
    return widget != nullptr && !widget->testAttribute(Qt::WA_StyleSheet);
}

// An entry of its own, not the text field inside a spin box (which paints itself).
bool is_entry(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) != nullptr &&
           qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()) == nullptr;
}

bool is_framed_area(const QStyleOption* option, const QWidget* widget)
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    return qobject_cast<const QAbstractScrollArea*>(widget) != nullptr && frame != nullptr &&
           frame->frameShape != QFrame::NoFrame;
}

// Entries, the table and the report: a border as wide as the focus line,
// then a pixel of their own colour between it and the text or a selection.
constexpr int field_inset = palette::focus_line + 1;
// The spin box's arrows, beside its text.
constexpr int spin_arrows_width = 16;
// Buttons: the same border, then room around their words.
constexpr int button_padding_x = 8;
constexpr int button_padding_y = 3;
// Radio buttons: the focus line, and a pixel more, around the mark and the words.
constexpr int choice_inset = palette::focus_line + 1;
// Group boxes: a one-pixel border, and the title 10 pixels in from the left
// with 4 pixels on either side of it, over a gap in the border.
constexpr int title_left = 10;
constexpr int title_padding = 4;
// Scroll bars: thin, a handle at least this long, no arrow buttons.
constexpr int scroll_bar_width = 8;
constexpr int handle_least = 20;
// Around a heading's words.
constexpr int heading_padding = 3;

constexpr Qt::Edges every_edge = Qt::TopEdge | Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge;

// A border inside the rectangle along these edges, edge after edge as Qt
// draws a style sheet's: smoothed, so that at a scale of 1.5 a one-pixel
// line covers one device pixel and a half.
void fill_ring(QPainter* painter, const QRect& rect, int width, const QColor& colour, Qt::Edges edges = every_edge)
{
    const QRectF box(rect);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    if (edges & Qt::BottomEdge) {
        painter->drawRect(QRectF(box.left(), box.bottom() - width, box.width(), width));
    }
    if (edges & Qt::RightEdge) {
        painter->drawRect(QRectF(box.right() - width, box.top(), width, box.height()));
    }
    if (edges & Qt::LeftEdge) {
        painter->drawRect(QRectF(box.left(), box.top(), width, box.height()));
    }
    if (edges & Qt::TopEdge) {
        painter->drawRect(QRectF(box.left(), box.top(), box.width(), width));
    }
    painter->restore();
}

// A flat panel in its colour, ringed by the focus line while the keyboard is in it.
void draw_panel(QPainter* painter, const QStyleOption& option, const QColor& colour)
{
    painter->fillRect(option.rect, colour);
    if (option.state & QStyle::State_HasFocus) {
        draw_focus_ring(painter, option.rect);
    }
}

// The group box's border runs this far below its top, through the title.
int frame_top(const QStyleOption& option)
{
    return option.fontMetrics.xHeight();
}

QRect scroll_bar_part(const QStyleOptionSlider& bar, QStyle::SubControl part)
{
    const bool across = bar.orientation == Qt::Horizontal;
    const int length = across ? bar.rect.width() : bar.rect.height();
    int handle = length;
    if (bar.maximum != bar.minimum) {
        const qint64 range = qint64(bar.maximum) - bar.minimum;
        handle = static_cast<int>(qint64(bar.pageStep) * length / (range + bar.pageStep));
        if (handle < handle_least || range > INT_MAX / 2) {
            handle = handle_least;
        }
        handle = std::min(handle, length);
    }
    const int start = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - handle,
                                                      bar.upsideDown);
    int from = 0;
    int to = 0;
    switch (part) {
    case QStyle::SC_ScrollBarSlider:
        from = start;
        to = start + handle;
        break;
    case QStyle::SC_ScrollBarSubPage:
        to = start;
        break;
    case QStyle::SC_ScrollBarAddPage:
        from = start + handle;
        to = length;
        break;
    case QStyle::SC_ScrollBarGroove:
        to = length;
        break;
    default:
        return {};
    }
    const QRect along = across ? QRect(bar.rect.left() + from, bar.rect.top(), to - from, bar.rect.height())
                               : QRect(bar.rect.left(), bar.rect.top() + from, bar.rect.width(), to - from);
    return QStyle::visualRect(bar.direction, bar.rect, along);
}

}  // namespace

void draw_focus_ring(QPainter* painter, const QRect& rect, const QColor& colour, Qt::Edges edges)
{
    fill_ring(painter, rect, palette::focus_line, colour, edges);
}

WindowStyle::WindowStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

QIcon WindowStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    switch (icon) {
    case SP_MessageBoxCritical:
        return QIcon(new SignIconEngine(SignIconEngine::Sign::error));
    case SP_MessageBoxInformation:
        return QIcon(new SignIconEngine(SignIconEngine::Sign::information));
    default:
        return QProxyStyle::standardIcon(icon, option, widget);
    }
}

void WindowStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    if (element == PE_PanelLineEdit && is_entry(widget) && own_look(widget)) {
        draw_panel(painter, *option, option->palette.color(QPalette::Base));
        return;
    }
    if (element == PE_IndicatorRadioButton && own_look(widget)) {
        // A ring in its own colour around the field's dark, a dot of the text's in it when chosen.
        const QRectF ring = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(QColor(QLatin1String(palette::choice_ring)), 1.0));
        painter->setBrush(option->palette.color(QPalette::Base));
        painter->drawEllipse(ring);
        if (option->state & State_On) {
            const qreal inset = ring.width() / 4.0;
            painter->setPen(Qt::NoPen);
            painter->setBrush(option->palette.color(QPalette::Text));
            painter->drawEllipse(ring.adjusted(inset, inset, -inset, -inset));
        }
        painter->restore();
        return;
    }
    if (element == PE_PanelTipLabel && own_look(widget)) {
        painter->fillRect(option->rect, option->palette.color(QPalette::ToolTipBase));
        fill_ring(painter, option->rect, 1, QColor(QLatin1String(palette::button_hover)));
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void WindowStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    if (!own_look(widget)) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    switch (element) {
    case CE_PushButton:
        // Its panel, ringed by the focus line while it has the keyboard, and
        // its words: no other mark of the keyboard (Fusion's faint box
        // around the words made a second one).
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            proxy()->drawControl(CE_PushButtonBevel, button, painter, widget);
            QStyleOptionButton label = *button;
            label.rect = subElementRect(SE_PushButtonContents, button, widget);
            proxy()->drawControl(CE_PushButtonLabel, &label, painter, widget);
            return;
        }
        break;
    case CE_PushButtonBevel: {
        // Pressed, then under the mouse, then at rest.
        const char* colour = (option->state & State_Sunken)      ? palette::field
                             : (option->state & State_MouseOver) ? palette::button_hover
                                                                  : nullptr;
        draw_panel(painter, *option,
                   colour != nullptr ? QColor(QLatin1String(colour)) : option->palette.color(QPalette::Button));
        return;
    }
    case CE_RadioButton:
        // Fusion's mark and words, inside the room of the focus line that goes round them both.
        if (const auto* choice = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton inside = *choice;
            inside.rect = option->rect.adjusted(choice_inset, choice_inset, -choice_inset, -choice_inset);
            inside.state &= ~State_HasFocus;
            QProxyStyle::drawControl(element, &inside, painter, widget);
            if (option->state & State_HasFocus) {
                draw_focus_ring(painter, option->rect);
            }
            return;
        }
        break;
    case CE_ShapedFrame:
        // The border alone: the area fills its own background, and the
        // corner between two scroll bars inside it is painted already.
        if (is_framed_area(option, widget)) {
            draw_focus_ring(painter, option->rect,
                            (option->state & State_HasFocus) ? QColor(QLatin1String(palette::focus))
                                                             : option->palette.color(QPalette::Base));
            return;
        }
        break;
    case CE_Header:
        if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
            painter->save();
            painter->setClipRect(option->rect);
            proxy()->drawControl(CE_HeaderSection, header, painter, widget);
            QStyleOptionHeader label = *header;
            label.rect = subElementRect(SE_HeaderLabel, header, widget);
            if (label.rect.isValid()) {
                proxy()->drawControl(CE_HeaderLabel, &label, painter, widget);
            }
            painter->restore();
            return;
        }
        break;
    case CE_HeaderSection:
        painter->fillRect(option->rect, option->palette.color(QPalette::Button));
        return;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void WindowStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const
{
    if (own_look(widget)) {
        if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option); box && control == CC_GroupBox) {
            const QRect label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
            const QRect title = label.adjusted(-title_padding, 0, title_padding, 0);
            painter->save();
            painter->setClipRegion(QRegion(option->rect).subtracted(title));
            const QRect frame = subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget);
            fill_ring(painter, frame, 1, option->palette.color(QPalette::Button));
            painter->restore();
            int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
            if (!proxy()->styleHint(SH_UnderlineShortcut, option, widget)) {
                flags |= Qt::TextHideMnemonic;
            }
            proxy()->drawItemText(painter, label, flags,
                                  box->palette, box->state & State_Enabled, box->text, QPalette::WindowText);
            return;
        }
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option); bar && control == CC_ScrollBar) {
            painter->fillRect(option->rect, QColor(QLatin1String(palette::body)));
            painter->fillRect(scroll_bar_part(*bar, SC_ScrollBarSlider), QColor(QLatin1String(palette::button_hover)));
            return;
        }
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

int WindowStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (own_look(widget)) {
        switch (metric) {
        case PM_ScrollBarExtent:
            return scroll_bar_width;
        case PM_ScrollBarSliderMin:
            return handle_least;
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

QSize WindowStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const
{
    if (own_look(widget)) {
        switch (type) {
        case CT_LineEdit:
            // The spin box sizes its text field itself.
            return is_entry(widget) ? size + QSize(2 * field_inset, 2 * field_inset) : size;
        case CT_SpinBox:
            // Framed as the entries, with room for the arrows.
            return size + QSize(spin_arrows_width + 2 * field_inset, 2 * field_inset);
        case CT_PushButton:
            return size + 2 * QSize(palette::focus_line + button_padding_x, palette::focus_line + button_padding_y);
        case CT_RadioButton:
            return QProxyStyle::sizeFromContents(type, option, size, widget) + 2 * QSize(choice_inset, choice_inset);
        case CT_GroupBox:
            return size + QSize(2, frame_top(*option) + 2);
        case CT_ScrollBar:
            // As thin as wide: the area's layout stretches a bar along its side.
            return {scroll_bar_width, scroll_bar_width};
        case CT_HeaderSection:
            if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
                // A margin after the words, and one before them when there are any.
                const QSize text = header->fontMetrics.size(0, header->text);
                const int margin = proxy()->pixelMetric(PM_HeaderMargin, option, widget);
                const int before = header->text.isNull() ? 0 : margin;
                return QSize(before + text.width() + margin, text.height() + 2 * margin) +
                       2 * QSize(heading_padding, heading_padding);
            }
            break;
        default:
            break;
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect WindowStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    if (own_look(widget)) {
        switch (element) {
        case SE_LineEditContents:
            if (is_entry(widget)) {
                return option->rect.adjusted(field_inset, field_inset, -field_inset, -field_inset);
            }
            break;
        case SE_PushButtonContents: {
            const int x = palette::focus_line + button_padding_x;
            const int y = palette::focus_line + button_padding_y;
            return option->rect.adjusted(x, y, -x, -y);
        }
        case SE_FrameContents:
        case SE_ShapedFrameContents:
            if (is_framed_area(option, widget)) {
                return option->rect.adjusted(field_inset, field_inset, -field_inset, -field_inset);
            }
            break;
        case SE_HeaderLabel:
            return option->rect.adjusted(heading_padding, heading_padding, -heading_padding, -heading_padding);
        default:
            break;
        }
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect WindowStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                                  const QWidget* widget) const
{
    if (own_look(widget)) {
        if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option); box && control == CC_GroupBox) {
            switch (part) {
            case SC_GroupBoxFrame:
                return option->rect.adjusted(0, frame_top(*option), 0, 0);
            case SC_GroupBoxContents:
                return option->rect.adjusted(1, frame_top(*option) + 1, -1, -1);
            case SC_GroupBoxLabel: {
                // Room for the text and a space after it, the text centred in it.
                const QFontMetrics& metrics = box->fontMetrics;
                return {option->rect.topLeft() + QPoint(title_left + title_padding, 0),
                        QSize(metrics.size(Qt::TextShowMnemonic, box->text + QLatin1Char(' ')).width(),
                              metrics.height())};
            }
            default:
                return {};
            }
        }
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option); bar && control == CC_ScrollBar) {
            return scroll_bar_part(*bar, part);
        }
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}

int WindowStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returned) const
{
    if (hint == SH_UnderlineShortcut) {
        return alt_held_ ? 1 : 0;
    }
    // Qt draws the caret by inverting what is under it, which on a selection
    // is an orange line on the blue: the caret hides while text is selected.
    if (hint == SH_BlinkCursorWhenTextSelected) {
        return 0;
    }

    return QProxyStyle::styleHint(hint, option, widget, returned);
}

void WindowStyle::polish(QApplication* application)
{
    QProxyStyle::polish(application);
    application->installEventFilter(this);
}

void WindowStyle::unpolish(QApplication* application)
{
    application->removeEventFilter(this);
    QProxyStyle::unpolish(application);
}

bool WindowStyle::eventFilter(QObject* watched, QEvent* event)
{
    // Each key event reaches this once per widget it passes through; only a
    // change of state repaints.
    switch (event->type()) {
    case QEvent::Polish:
        // Menus, Qt's own among them, wear the sheet: given before the menu
        // polishes itself, so that the sheet's style does.
        if (auto* menu = qobject_cast<QMenu*>(watched); menu != nullptr && menu->styleSheet().isEmpty()) {
            menu->setStyleSheet(palette::popup_style_sheet());
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->key() == Qt::Key_Alt) {
            show_access_keys(event->type() == QEvent::KeyPress);
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
    case QEvent::WindowDeactivate:
        // Alt released in another window.
        show_access_keys(false);
        break;
    default:
        break;
    }
    return QProxyStyle::eventFilter(watched, event);
}

void WindowStyle::show_access_keys(bool shown)
{
    if (alt_held_ == shown) {
        return;
    }
    alt_held_ = shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            window->update();
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                widget->update();
            }
        }
    }
}

}  // namespace tempolift
