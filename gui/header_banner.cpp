#include "header_banner.hpp"

#include <QCryptographicHash>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <cmath>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>  // mingw-w64's too, over io.h

#include "calc/texts.hpp"
#include "palette.hpp"

namespace tempolift {
namespace {

// While it lives, what the process writes to standard error goes nowhere:
// libpng prints its complaint about a damaged file there itself, and the
// banner says it already.
class QuietStderr {
public:
    QuietStderr()
    {
        std::fflush(stderr);
        const int null_fd = open(null_device, O_WRONLY);
        if (null_fd < 0) {
            return;
        }
        saved_ = dup(standard_error);
        if (saved_ >= 0) {
            dup2(null_fd, standard_error);
        }
        close(null_fd);
    }
    ~QuietStderr()
    {
        if (saved_ < 0) {
            return;
        }
        std::fflush(stderr);
        dup2(saved_, standard_error);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    static constexpr int standard_error = 2;
#ifdef _WIN32
    static constexpr const char* null_device = "NUL";
#else
    static constexpr const char* null_device = "/dev/null";
#endif
    int saved_ = -1;  // the real standard error; -1 when nothing was hidden
};

// Why the image reader gave up, in the window's language.
QString reading_failure(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError:
        return QString::fromUtf8(text_named("image_file_missing"));
    case QImageReader::DeviceError:
        return QString::fromUtf8(text_named("image_file_unreadable"));
    case QImageReader::UnsupportedFormatError:
        return QString::fromUtf8(text_named("image_format_unknown"));
    case QImageReader::InvalidDataError:
        return QString::fromUtf8(text_named("image_damaged"));
    default:
        return QString::fromUtf8(text_named("image_error_unknown"));
    }
}

}  // namespace

HeaderBanner::HeaderBanner(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

QPixmap HeaderBanner::picture_for_scale(const QImage& image, qreal scale)
{
    // Dots per metre at 96 dots per inch; a file states its resolution in these.
    constexpr qreal screen_dots_per_metre = 96 / 0.0254;
    const qreal stated = image.dotsPerMeterX() / screen_dots_per_metre;
    // Resolutions near the screen's (Qt gives an image without one the
    // screen's own) mean an image of natural size.
    const qreal own_scale = stated >= 1.75 ? std::round(stated) : 1.0;
    const QSize natural(qRound(image.width() / own_scale), qRound(image.height() / own_scale));
    const QSize pixels(qRound(natural.width() * scale), qRound(natural.height() * scale));
    QPixmap picture = QPixmap::fromImage(
        pixels == image.size() ? image : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(scale);
    return picture;
}

void HeaderBanner::_load_header_image(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        show_placeholder(QString::fromUtf8(text_named("image_missing")), path);
        return;
    }
    // As the PNG it is: left to find the format, Qt first loads every image
    // plugin (gif, ico, jpeg) to ask whether it reads PNG.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    {
        const QuietStderr quiet;
        image = reader.read();
    }
    if (image.isNull()) {
        show_placeholder(QString::fromUtf8(text_named("image_unreadable")), reading_failure(reader.error()));
        return;
    }
    image_ = image;
    path_ = path;
    setStyleSheet(QString());
    show_image();
    // A screen reader names the picture; a placeholder speaks for itself.
    setAccessibleName(QString::fromUtf8(text_named("banner_name")));
}

QPixmap HeaderBanner::picture(qreal scale) const
{
    if (scale > 1) {
        QFile file(path_);
        if (file.open(QIODevice::ReadOnly) &&
            QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex() ==
                QByteArrayLiteral(TEMPOLIFT_HEADER_IMAGE_SHA256)) {
            const QImage finer(QStringLiteral(":/tempolift/tempolift@3x.png"));
            if (!finer.isNull()) {
                return picture_for_scale(finer, scale);
            }
        }
    }
    return picture_for_scale(image_, scale);
}

void HeaderBanner::show_image()
{
    if (!image_.isNull()) {
        setPixmap(picture(devicePixelRatioF()));
    }
}

bool HeaderBanner::event(QEvent* event)
{
    // On a screen of another scale, the picture is made again for it.
    if (event->type() == QEvent::ScreenChangeInternal && !image_.isNull() &&
        !qFuzzyCompare(pixmap().devicePixelRatio(), devicePixelRatioF())) {
        show_image();
    }
    return QLabel::event(event);
}

void HeaderBanner::show_placeholder(const QString& first_line, const QString& second_line)
{
    image_ = QImage();
    setStyleSheet(QStringLiteral("color: %1; background: %2;")
                      .arg(QLatin1String(palette::placeholder), QLatin1String(palette::background)));
    setText(first_line + QLatin1Char('\n') + second_line);
    setAccessibleName(QString());
}

}  // namespace tempolift
