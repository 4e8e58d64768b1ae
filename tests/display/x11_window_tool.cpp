// Looks at the top-level windows of an X server the way a user would: waits
// for a window by its title, reports its size, takes a screenshot, closes it
// as a window manager's close button does.
//
//   x11_window_tool wait TITLE SECONDS   print WIDTHxHEIGHT once it is shown
//   x11_window_tool count TITLE          print how many such windows exist
//   x11_window_tool shot FILE.png [TITLE] save the whole screen, or the part a
//                                        window covers (with any box over it)
//   x11_window_tool close TITLE          ask the window to close (WM_DELETE_WINDOW)
//   x11_window_tool wmclass TITLE        print its WM_CLASS: instance, then class, one a line
//   x11_window_tool icon TITLE [FILE.png]  print the sizes in its _NET_WM_ICON, one a line;
//                                        with FILE, fail unless its largest looks like that picture
//   x11_window_tool clipboard [TYPE]     print the clipboard's text, as a pasting program gets it,
//                                        or its data of that MIME type
//   x11_window_tool pixels FILE.png COLOUR  print how many pixels of the picture are #rrggbb
//   x11_window_tool rows FILE.png COLOUR    print how many of its rows are #rrggbb for half their width
#include <xcb/xcb.h>

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRect>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* raw)
{
    return Reply<T>(raw, &std::free);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    auto r = reply(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string window_title(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_atom_t net_wm_name = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    auto r = reply(xcb_get_property_reply(c, xcb_get_property(c, 0, window, net_wm_name, utf8, 0, 1024), nullptr));
    if (!r || xcb_get_property_value_length(r.get()) == 0) {
        return {};
    }
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}

bool viewable(xcb_connection_t* c, xcb_window_t window)
{
    auto attributes = reply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<xcb_window_t> children_of(xcb_connection_t* c, xcb_window_t window)
{
    auto tree = reply(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree) {
        return {};
    }
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

// The shown windows with that title: the top-level ones, or under a window
// manager, which puts each in a frame of its own, those in the frames.
std::vector<xcb_window_t> windows_titled(xcb_connection_t* c, const std::string& title)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    std::vector<xcb_window_t> found;
    for (const xcb_window_t top : children_of(c, screen->root)) {
        if (!viewable(c, top)) {
            continue;
        }
        if (window_title(c, top) == title) {
            found.push_back(top);
            continue;
        }
        for (const xcb_window_t framed : children_of(c, top)) {
            if (viewable(c, framed) && window_title(c, framed) == title) {
                found.push_back(framed);
            }
        }
    }
    return found;
}

int no_window(const std::string& title)
{
    std::fprintf(stderr, "no window titled '%s'\n", title.c_str());
    return 1;
}

int wait_for(xcb_connection_t* c, const std::string& title, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto found = windows_titled(c, title);
        if (!found.empty()) {
            auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, found.front()), nullptr));
            std::printf("%ux%u\n", geometry->width, geometry->height);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::fprintf(stderr, "no window titled '%s' within %d s\n", title.c_str(), seconds);
    return 1;
}

int screenshot(xcb_connection_t* c, const char* file, const char* title)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto image = reply(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, screen->width_in_pixels,
                         screen->height_in_pixels, ~0u),
        nullptr));
    if (!image || image->depth != 24) {
        std::fprintf(stderr, "cannot read the screen as 24-bit pixels\n");
        return 1;
    }
    const QImage pixels(xcb_get_image_data(image.get()), screen->width_in_pixels, screen->height_in_pixels,
                        QImage::Format_RGB32);
    QRect part = pixels.rect();
    if (title != nullptr) {
        const auto found = windows_titled(c, title);
        if (found.empty()) {
            std::fprintf(stderr, "no window titled '%s'\n", title);
            return 1;
        }
        auto geometry = reply(xcb_get_geometry_reply(c, xcb_get_geometry(c, found.front()), nullptr));
        auto origin = reply(xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, found.front(), screen->root, 0, 0), nullptr));
        if (!geometry || !origin) {
            std::fprintf(stderr, "cannot find where '%s' lies on the screen\n", title);
            return 1;
        }
        part = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height).intersected(pixels.rect());
    }
    return pixels.copy(part).save(QString::fromLocal8Bit(file), "PNG") ? 0 : 1;
}

int close_window(xcb_connection_t* c, const std::string& title)
{
    const auto found = windows_titled(c, title);
    if (found.empty()) {
        return no_window(title);
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = found.front();
    event.type = atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // A checked request waits for the server to handle it, so the message is
    // not lost when this program disconnects right after.
    auto error = reply(xcb_request_check(
        c, xcb_send_event_checked(c, 0, found.front(), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event))));
    if (error) {
        std::fprintf(stderr, "sending the close request failed: X error %d\n", error->error_code);
        return 1;
    }
    return 0;
}

// A property of the first window with this title; null when there is no
// such window or property, said on standard error.
Reply<xcb_get_property_reply_t> property_of(xcb_connection_t* c, const std::string& title, xcb_atom_t property,
                                            xcb_atom_t type, uint32_t longest)
{
    const auto found = windows_titled(c, title);
    if (found.empty()) {
        no_window(title);
        return reply<xcb_get_property_reply_t>(nullptr);
    }
    auto r = reply(xcb_get_property_reply(c, xcb_get_property(c, 0, found.front(), property, type, 0, longest), nullptr));
    if (!r || xcb_get_property_value_length(r.get()) == 0) {
        std::fprintf(stderr, "the window has no such property\n");
        return reply<xcb_get_property_reply_t>(nullptr);
    }
    return r;
}

// WM_CLASS holds the instance name and the class name, each ended by a NUL.
int print_wm_class(xcb_connection_t* c, const std::string& title)
{
    const auto r = property_of(c, title, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256);
    if (!r) {
        return 1;
    }
    const std::string value(static_cast<const char*>(xcb_get_property_value(r.get())),
                            static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
    const std::size_t end_of_instance = value.find('\0');
    if (end_of_instance == std::string::npos) {
        std::fprintf(stderr, "the window's WM_CLASS has no class\n");
        return 1;
    }
    std::printf("%s\n%s\n", value.substr(0, end_of_instance).c_str(), value.substr(end_of_instance + 1).c_str());
    return 0;
}

// How far two pictures of one size are apart: the mean difference of their
// premultiplied channels, from 0 (the same) to 255.
double mean_difference(const QImage& one, const QImage& other)
{
    const QImage a = one.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = other.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) +
                     std::abs(qAlpha(p) - qAlpha(q));
        }
    }
    return total / (4.0 * a.width() * a.height());
}

// _NET_WM_ICON holds each picture as its width, its height, then its pixels
// (ARGB, one 32-bit value each).
int print_icon_sizes(xcb_connection_t* c, const std::string& title, const char* expected_file)
{
    const auto r = property_of(c, title, atom(c, "_NET_WM_ICON"), XCB_ATOM_CARDINAL, 1u << 22);
    if (!r || r->format != 32) {
        return 1;
    }
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    const std::size_t count = static_cast<std::size_t>(xcb_get_property_value_length(r.get())) / 4;
    QImage largest;
    for (std::size_t at = 0; at + 2 <= count;) {
        const int width = static_cast<int>(values[at]);
        const int height = static_cast<int>(values[at + 1]);
        std::printf("%dx%d\n", width, height);
        if (at + 2 + std::size_t(width) * height > count) {
            break;
        }
        if (width > largest.width()) {
            largest = QImage(width, height, QImage::Format_ARGB32);
            for (int y = 0; y < height; ++y) {
                std::memcpy(largest.scanLine(y), values + at + 2 + std::size_t(y) * width, std::size_t(width) * 4);
            }
        }
        at += 2 + std::size_t(width) * height;
    }
    if (expected_file == nullptr) {
        return 0;
    }
    const QImage expected = QImage(QString::fromLocal8Bit(expected_file))
                                .scaled(largest.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double difference = mean_difference(largest, expected);
    if (largest.isNull() || difference > 24) {
        std::fprintf(stderr, "the window's icon is not %s (mean difference %.1f)\n", expected_file, difference);
        return 1;
    }
    return 0;
}

int print_clipboard(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    const QByteArray data = argc == 3 ? QGuiApplication::clipboard()->mimeData()->data(QString::fromLocal8Bit(argv[2]))
                                      : QGuiApplication::clipboard()->text().toUtf8();
    std::fwrite(data.constData(), 1, static_cast<std::size_t>(data.size()), stdout);
    return 0;
}

int count_pixels(const char* file, const char* colour)
{
    const QImage picture = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = QColor(QString::fromLatin1(colour)).rgb();
    long count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            count += picture.pixel(x, y) == wanted ? 1 : 0;
        }
    }
    std::printf("%ld\n", count);
    return picture.isNull() ? 1 : 0;
}

// A row that is that colour for at least half its width: a horizontal line
// across a wide control, such as its focus line.
int count_rows(const char* file, const char* colour)
{
    const QImage picture = QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
    const QRgb wanted = QColor(QString::fromLatin1(colour)).rgb();
    int rows = 0;
    for (int y = 0; y < picture.height(); ++y) {
        int count = 0;
        for (int x = 0; x < picture.width(); ++x) {
            count += picture.pixel(x, y) == wanted ? 1 : 0;
        }
        rows += 2 * count >= picture.width() ? 1 : 0;
    }
    std::printf("%d\n", rows);
    return picture.isNull() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "clipboard") == 0) {
        return print_clipboard(argc, argv);
    }
    if (argc == 4 && std::strcmp(argv[1], "pixels") == 0) {
        return count_pixels(argv[2], argv[3]);
    }
    if (argc == 4 && std::strcmp(argv[1], "rows") == 0) {
        return count_rows(argv[2], argv[3]);
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s wait|count|shot|close|wmclass|icon|clipboard|pixels|rows ARG [SECONDS|TITLE|COLOUR]\n",
                     argv[0]);
        return 2;
    }
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 2;
    }
    const std::string command = argv[1];
    int status = 2;
    if (command == "wait" && argc >= 4) {
        status = wait_for(c, argv[2], std::atoi(argv[3]));
    } else if (command == "count") {
        std::printf("%zu\n", windows_titled(c, argv[2]).size());
        status = 0;
    } else if (command == "shot") {
        status = screenshot(c, argv[2], argc >= 4 ? argv[3] : nullptr);
    } else if (command == "close") {
        status = close_window(c, argv[2]);
    } else if (command == "wmclass") {
        status = print_wm_class(c, argv[2]);
    } else if (command == "icon") {
        status = print_icon_sizes(c, argv[2], argc >= 4 ? argv[3] : nullptr);
    }
    xcb_disconnect(c);
    return status;
}
