#pragma once

#include <QImage>
#include <QLabel>

namespace tempolift {

// The strip at the top of the window that shows the header image, centred,
// or a placeholder text saying why it cannot.
class HeaderBanner : public QLabel {
    Q_OBJECT

public:
    explicit HeaderBanner(QWidget* parent = nullptr);

    // Shows the image at its natural size; a missing file or a directory shows
    // "(image introuvable)" and the path, an unreadable file the reader's error.
    void _load_header_image(const QString& path);

    QLabel* label() { return this; }

    // The picture to show for image on a screen of this scale. The image's
    // natural size is its pixels divided by its own scale: 3 for a file that
    // states 288 dots per inch (three times 96), 1 for one that states no
    // more than 96. The picture has that size in the window's units and a
    // pixel for each of the screen's, made from the image's own.
    static QPixmap picture_for_scale(const QImage& image, qreal scale);

    // The picture the banner shows on a screen of this scale. When the file
    // is the header image the program ships, a copy at three times its size
    // carried in the module stands in for it above a scale of 1, so that
    // the banner stays as sharp as the text beside it.
    QPixmap picture(qreal scale) const;

protected:
    bool event(QEvent* event) override;

private:
    void show_placeholder(const QString& first_line, const QString& second_line);
    void show_image();

    QImage image_;
    QString path_;
};

}  // namespace tempolift
