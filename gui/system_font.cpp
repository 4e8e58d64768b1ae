#include "system_font.hpp"

#include <QApplication>
#include <QFontInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tempolift {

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

}  // namespace tempolift
