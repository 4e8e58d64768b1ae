#include "window_style.hpp"

#include <QApplication>
#include <QIconEngine>
#include <QKeyEvent>
#include <QWidget>
#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>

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

}  // namespace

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
