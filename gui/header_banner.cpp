#include "header_banner.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include "palette.hpp"
#include "quiet_stderr.hpp"

namespace tempolift {
namespace {

// Why the image reader gave up, in the window's language.
QString reading_failure(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::FileNotFoundError:
        return QStringLiteral("fichier introuvable");
    case QImageReader::DeviceError:
        return QStringLiteral("le fichier ne se lit pas");
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("format d’image non reconnu");
    case QImageReader::InvalidDataError:
        return QStringLiteral("image endommagée");
    default:
        return QStringLiteral("erreur inconnue");
    }
}

}  // namespace

HeaderBanner::HeaderBanner(QWidget* parent) : QFrame(parent), label_(new QLabel(this))
{
    label_->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(label_, 0, Qt::AlignHCenter);
}

void HeaderBanner::_load_header_image(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        show_placeholder(QStringLiteral("(image introuvable)"), path);
        return;
    }
    // As the PNG it is: left to find the format, Qt first loads every image
    // plugin (gif, ico, jpeg) to ask whether it reads PNG.
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    {
        // libpng prints its complaint about a damaged file on standard error
        // itself; the banner says it already.
        const QuietStderr quiet;
        image = reader.read();
    }
    if (image.isNull()) {
        show_placeholder(QStringLiteral("(impossible de lire l’image)"), reading_failure(reader.error()));
        return;
    }
    label_->setStyleSheet(QString());
    label_->setPixmap(QPixmap::fromImage(image));
    // A screen reader names the picture; a placeholder speaks for itself.
    label_->setAccessibleName(QStringLiteral("Bannière tempolift"));
}

void HeaderBanner::show_placeholder(const QString& first_line, const QString& second_line)
{
    label_->setStyleSheet(QStringLiteral("color: %1; background: %2;")
                              .arg(QLatin1String(palette::placeholder), QLatin1String(palette::background)));
    label_->setText(first_line + QLatin1Char('\n') + second_line);
    label_->setAccessibleName(QString());
}

}  // namespace tempolift
