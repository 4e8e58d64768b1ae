#include "application_look.hpp"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPixmap>
#include <QToolTip>
#include <QTranslator>

#include "palette.hpp"
#include "system_font.hpp"
#include "window_style.hpp"

namespace tempolift {

void dress_application()
{
    QApplication::setStyle(new WindowStyle);
    QToolTip::setPalette(palette::tip_palette(QToolTip::palette()));
    use_the_systems_own_font();
    // From the icon file the packages install, carried inside the module: the
    // title bar, the task bar and Alt+Tab show it on X11 and Windows alike.
    // Read as the PNG it is: from a file name alone, Qt first loads every
    // image plugin (gif, ico, jpeg) to ask whether it reads PNG.
    QImageReader icon(QStringLiteral(":/tempolift/tempolift.png"), "png");
    icon.setAutoDetectImageFormat(false);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
    // Qt's French: on Windows carried inside the module, elsewhere the
    // system's own (Debian's qt6-translations-l10n). Without it, Qt's texts
    // stay English and nothing else changes.
#ifdef Q_OS_WIN
    const QString translations = QStringLiteral(":/tempolift/translations");
#else
    const QString translations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
    static QTranslator qt_french;
    if (qt_french.isEmpty() && qt_french.load(QStringLiteral("qtbase_fr"), translations)) {
        QCoreApplication::installTranslator(&qt_french);
    }
}

}  // namespace tempolift
