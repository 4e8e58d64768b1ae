#pragma once

#include <QProxyStyle>

namespace tempolift {

// Qt's Fusion style, with the message boxes' signs drawn for the size and
// scale they are shown at: Fusion's own are small pictures, blurred once a
// screen scales them up by 1.5 or 2. The letters of the access keys are
// underlined only while Alt is held, as on Windows: the texts read as they
// are written the rest of the time. The caret hides while text is selected.
class WindowStyle : public QProxyStyle {
    Q_OBJECT

public:
    WindowStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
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
