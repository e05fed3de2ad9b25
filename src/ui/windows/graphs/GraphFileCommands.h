#pragma once

#include "state/GraphFiles.h"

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

// The picture file types the image reader of this system can read, as a dialog filter text.
QString ReadableImageFilter();
// Reads an image with the reader's allocation limit; a null image when it cannot be read.
QImage ReadPictureFile(const QString& path, QString* error = nullptr);
