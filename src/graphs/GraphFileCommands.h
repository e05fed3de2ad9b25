#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <string>

// The file commands of the graph settings: the background picture, its placement file and the
// survival data points. Each shows its own dialog (through the installed file dialog hooks)
// and messages; a cancelled dialog changes nothing and says nothing.
void LoadPicture();
void SavePictureSettings();
void LoadPictureSettings();
void LoadDataPoints();

// Reads a picture settings file's text whole: the header line "VelquinPictureSettings", the
// picture's name, then eight numbers (source left, top, width, height as whole numbers within
// 32 bits; destination width, height, left, top as finite numbers). False, with why set and
// settings untouched, for a file that is not one or is damaged.
struct PictureSettings;
bool ParseCheckedPictureSettings(const std::string& text, PictureSettings& settings,
                                 std::string& why);

// The picture file types the image reader of this system can read, as a dialog filter text.
QString ReadableImageFilter();
// Reads an image with the reader's allocation limit; a null image when it cannot be read.
QImage ReadPictureFile(const QString& path, QString* error = nullptr);
