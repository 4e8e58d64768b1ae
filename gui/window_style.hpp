#pragma once

#include <QColor>
#include <QProxyStyle>

#include "palette.hpp"

namespace tempolift {

// The line around the control the keyboard is in, palette::focus_line pixels
// wide inside rect: every control's is drawn by this. A table row's goes
// round the whole row, cell by cell (edges), dark on a chosen row (colour); a
// framed area's border is the same line in the area's own colour while the
// keyboard is elsewhere.
void draw_focus_ring(QPainter* painter, const QRect& rect,
                     const QColor& colour = QColor(QLatin1String(palette::focus)),
                     Qt::Edges edges = Qt::TopEdge | Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

// Qt's Fusion style, with the window's flat dark look drawn over it: frames,
// fields, buttons, the rings of the units to choose, the table's headings
// and thin scroll bars in the colours of the widgets' palettes, each control
// the keyboard is in ringed by the focus line (drawn here rather than by a
// style sheet, which Qt would have answer every size and paint of every
// widget). The menus and message boxes
// the window opens wear a style sheet of their own, given as they are made.
// The message boxes' signs are drawn for the size and scale they are shown
// at: Fusion's own are small pictures, blurred once a
// screen scales them up by 1.5 or 2. The letters of the access keys are
// underlined only while Alt is held, as on Windows: the texts read as they
// are written the rest of the time. The caret hides while text is selected.
class WindowStyle : public QProxyStyle {
    Q_OBJECT

public:
    WindowStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returned = nullptr) const override;
    void polish(QApplication* application) override;
    void unpolish(QApplication* application) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void show_access_keys(bool shown);

    bool alt_held_ = false;
};

}  // namespace tempolift
