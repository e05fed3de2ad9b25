#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// Reading printed PDF files back with the poppler tools.
namespace PdfTools {

// The output of a tool, or an empty text when it could not run.
QString Run(const QString& program, const QStringList& arguments);
int PageCount(const QString& pdf);
// Width and height of page 1 in points.
QSizeF PageSizePoints(const QString& pdf);
// The text of one page (from 1), lines joined by '\n'.
QString PageText(const QString& pdf, int page);
// One page rendered at dpi dots per inch.
QImage RenderPage(const QString& pdf, int page, int dpi);

} // namespace PdfTools
