#pragma once

#include <QImage>

// The background picture of the dose-response, iso-effect and NTCP graphs.
class Picture {
public:
    Picture() = default;
    explicit Picture(QImage image) : image_(std::move(image)) {}
    const QImage& Image() const { return image_; }

private:
    QImage image_;
};
