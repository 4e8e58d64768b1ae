#pragma once

#include <QProxyStyle>

namespace tempolift {

// Qt's Fusion style, with the message boxes' signs drawn for the size and
// scale they are shown at: Fusion's own are small pictures, blurred once a
// screen scales them up by 1.5 or 2.
class WindowStyle : public QProxyStyle {
    Q_OBJECT

public:
    WindowStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

}  // namespace tempolift
