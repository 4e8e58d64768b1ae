#include "header_banner.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

#include "palette.hpp"
#include "quiet_stderr.hpp"

namespace tempolift {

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
    QImageReader reader(path);
    QImage image;
    {
        // libpng prints its complaint about a damaged file on standard error
        // itself; the banner says it already.
        const QuietStderr quiet;
        image = reader.read();
    }
    if (image.isNull()) {
        show_placeholder(QStringLiteral("(impossible de lire l’image)"), reader.errorString());
        return;
    }
    label_->setStyleSheet(QString());
    label_->setPixmap(QPixmap::fromImage(image));
}

void HeaderBanner::show_placeholder(const QString& first_line, const QString& second_line)
{
    label_->setStyleSheet(QStringLiteral("color: %1; background: %2;")
                              .arg(QLatin1String(palette::placeholder), QLatin1String(palette::background)));
    label_->setText(first_line + QLatin1Char('\n') + second_line);
}

}  // namespace tempolift
