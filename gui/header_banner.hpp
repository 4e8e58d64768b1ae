#pragma once

#include <QFrame>

class QLabel;

namespace tempolift {

// The strip at the top of the window that shows the header image, or a
// placeholder text saying why it cannot.
class HeaderBanner : public QFrame {
    Q_OBJECT

public:
    explicit HeaderBanner(QWidget* parent = nullptr);

    // Shows the image at its natural size; a missing file or a directory shows
    // "(image introuvable)" and the path, an unreadable file the reader's error.
    void _load_header_image(const QString& path);

    QLabel* label() const { return label_; }

private:
    void show_placeholder(const QString& first_line, const QString& second_line);

    QLabel* label_;
};

}  // namespace tempolift
