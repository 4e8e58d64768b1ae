/* What the Windows tests do inside wine as another program or a user would:
 *
 *   windows_test_tool hold FILE
 *       opens FILE for reading and lets others read it, nothing more (as a
 *       virus scanner or an indexer does), prints "held" once it has it, and
 *       keeps it until windows_test_tool release; status 1 if it cannot open it.
 *   windows_test_tool release
 *       ends the hold.
 *   windows_test_tool wait TITLE TEXT SECONDS
 *       waits until a window titled TITLE shows TEXT in one of its controls.
 *   windows_test_tool press TITLE CONTROL_ID SECONDS
 *       waits until a window titled TITLE has the button CONTROL_ID enabled
 *       (1 is a dialog's OK or Close, 6 a message box's Yes), then presses it.
 *   windows_test_tool clipboard FORMAT
 *       prints what a pasting program gets from the clipboard in that format:
 *       a registered one by its name ("HTML Format"), its bytes up to the
 *       first NUL; or "text", the Unicode text, in UTF-8. Status 1 when the
 *       clipboard holds none.
 *
 * A window's title matches when it begins with TITLE (an installer adds its
 * page's name). wait and press end with status 1 if that did not come within
 * SECONDS.
 */
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

struct search {
    const wchar_t* title;
    const wchar_t* text; /* a control's text to find, or NULL */
    int control_id;      /* a button to find enabled, or 0 */
    HWND window;
    HWND control;
};

static BOOL CALLBACK match_control(HWND control, LPARAM data)
{
    struct search* s = (struct search*)data;
    if (!IsWindowVisible(control)) {
        return TRUE;
    }
    if (s->text) {
        wchar_t text[256];
        GetWindowTextW(control, text, 256);
        if (wcscmp(text, s->text) == 0) {
            s->control = control;
            return FALSE;
        }
    } else if (GetDlgCtrlID(control) == s->control_id && IsWindowEnabled(control)) {
        s->control = control;
        return FALSE;
    }
    return TRUE;
}

static BOOL CALLBACK match_window(HWND window, LPARAM data)
{
    struct search* s = (struct search*)data;
    wchar_t title[256];
    if (!IsWindowVisible(window) || GetWindowTextW(window, title, 256) == 0 || wcsncmp(title, s->title, wcslen(s->title)) != 0) {
        return TRUE;
    }
    EnumChildWindows(window, match_control, data);
    if (s->control) {
        s->window = window;
        return FALSE;
    }
    return TRUE;
}

/* Looks every 50 ms, for at most SECONDS. */
static int find(struct search* s, int seconds)
{
    for (int tries = seconds * 20; tries > 0; --tries) {
        s->control = NULL;
        EnumWindows(match_window, (LPARAM)s);
        if (s->window) {
            return 1;
        }
        Sleep(50);
    }
    return 0;
}

/* The hold ends when this event is set. */
#define RELEASE_EVENT L"windows_test_tool-release"

static int hold(const wchar_t* path)
{
    HANDLE release = CreateEventW(NULL, TRUE, FALSE, RELEASE_EVENT);
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "cannot open %ls: error %lu\n", path, GetLastError());
        return 1;
    }
    printf("held\n");
    fflush(stdout);
    WaitForSingleObject(release, INFINITE);
    CloseHandle(file);
    return 0;
}

static int release_hold(void)
{
    HANDLE release = OpenEventW(EVENT_MODIFY_STATE, FALSE, RELEASE_EVENT);
    if (!release || !SetEvent(release)) {
        fprintf(stderr, "nothing held\n");
        return 1;
    }
    return 0;
}

static int print_clipboard(const wchar_t* format)
{
    const int text = wcscmp(format, L"text") == 0;
    const UINT id = text ? CF_UNICODETEXT : RegisterClipboardFormatW(format);
    /* Another program may hold the clipboard open for a moment. */
    int opened = 0;
    for (int tries = 100; tries > 0 && !(opened = OpenClipboard(NULL)); --tries) {
        Sleep(50);
    }
    if (!opened) {
        fprintf(stderr, "cannot open the clipboard: error %lu\n", GetLastError());
        return 1;
    }
    HANDLE data = GetClipboardData(id);
    const char* bytes = data ? GlobalLock(data) : NULL;
    if (!bytes) {
        fprintf(stderr, "the clipboard holds no %ls\n", format);
        CloseClipboard();
        return 1;
    }
    const SIZE_T size = GlobalSize(data);
    _setmode(_fileno(stdout), _O_BINARY);
    if (text) {
        const wchar_t* wide = (const wchar_t*)bytes;
        const int length = (int)wcsnlen(wide, size / sizeof(wchar_t));
        const int needed = WideCharToMultiByte(CP_UTF8, 0, wide, length, NULL, 0, NULL, NULL);
        char* utf8 = HeapAlloc(GetProcessHeap(), 0, (SIZE_T)needed + 1);
        WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8, needed, NULL, NULL);
        fwrite(utf8, 1, (size_t)needed, stdout);
        HeapFree(GetProcessHeap(), 0, utf8);
    } else {
        fwrite(bytes, 1, strnlen(bytes, size), stdout);
    }
    GlobalUnlock(data);
    CloseClipboard();
    return 0;
}

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && wcscmp(argv[1], L"hold") == 0) {
        return hold(argv[2]);
    }
    if (argc == 2 && wcscmp(argv[1], L"release") == 0) {
        return release_hold();
    }
    struct search s = {0};
    if (argc == 5 && wcscmp(argv[1], L"wait") == 0) {
        s.title = argv[2];
        s.text = argv[3];
        if (find(&s, _wtoi(argv[4]))) {
            return 0;
        }
        fprintf(stderr, "no window \"%ls\" showing \"%ls\"\n", argv[2], argv[3]);
        return 1;
    }
    if (argc == 5 && wcscmp(argv[1], L"press") == 0) {
        s.title = argv[2];
        s.control_id = _wtoi(argv[3]);
        if (find(&s, _wtoi(argv[4]))) {
            PostMessageW(s.window, WM_COMMAND, MAKEWPARAM(s.control_id, BN_CLICKED), (LPARAM)s.control);
            return 0;
        }
        fprintf(stderr, "no window \"%ls\" with button %d enabled\n", argv[2], s.control_id);
        return 1;
    }
    if (argc == 3 && wcscmp(argv[1], L"clipboard") == 0) {
        return print_clipboard(argv[2]);
    }
    fprintf(stderr, "usage: windows_test_tool hold FILE | release | wait TITLE TEXT SECONDS | press TITLE CONTROL_ID SECONDS"
                    " | clipboard FORMAT\n");
    return 2;
}
