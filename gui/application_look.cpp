#include "application_look.hpp"

#include <QApplication>
#include <QFontInfo>
#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPixmap>
#include <QToolTip>
#include <QTranslator>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include "palette.hpp"
#include "window_style.hpp"

namespace tempolift {
namespace {

// Windows names its interface font ("Segoe UI", or the alias "MS Shell Dlg"
// in wine) and Qt asks for it by that name, but Qt matches names against
// its own list of installed families and does not follow the system's
// substitutes. Where the name is no installed face (wine without Windows'
// fonts: "MS Shell Dlg" stands for Tahoma, which is not there), Qt falls
// back to the first family it has, here a math font (DejaVu Math TeX Gyre)
// whose text the entries never show. This takes the face the system itself
// draws the name with. It does nothing elsewhere, or where the name resolves
// to itself.
void use_the_systems_own_font()
{
#ifdef Q_OS_WIN
    QFont font = QApplication::font();
    if (QFontInfo(font).family() == font.family()) {
        return;
    }
    // GDI's font mapper answers with an installed face for any name, aliases
    // and substitutes followed, as for the system's own windows.
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    const QString name = font.family().left(LF_FACESIZE - 1);
    name.toWCharArray(wanted.lfFaceName);
    HDC screen = GetDC(nullptr);
    HFONT mapped = CreateFontIndirectW(&wanted);
    HGDIOBJ previous = SelectObject(screen, mapped);
    wchar_t face[LF_FACESIZE] = {};
    const int length = GetTextFaceW(screen, LF_FACESIZE, face);
    SelectObject(screen, previous);
    DeleteObject(mapped);
    ReleaseDC(nullptr, screen);
    if (length > 1) {
        font.setFamily(QString::fromWCharArray(face));
        // Without a class name this also drops the per-class fonts (labels,
        // menus, item views), which named the same missing family.
        QApplication::setFont(font);
    }
#endif
}

}  // namespace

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
