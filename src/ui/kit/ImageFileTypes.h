#pragma once

#include "kit/FileType.h"

#include <QString>

#include <vector>

// The picture file types the program opens. Build makes them once at start-up; each accessor
// returns the same record for the whole run.
class ImageFileTypes {
public:
    static void Build();
    static const FileType& Jpeg();
    static const FileType& Tiff();
    static const FileType& Pict();
    static const FileType& Png();
    static const FileType& Bmp();
    static const FileType& Ps();
    static const FileType& Gif();
    // The filter text naming all seven types: "jpeg;tiff;pict;png;bmp;ps;gif".
    static QString All();
    static const std::vector<FileType>& Members();
};
