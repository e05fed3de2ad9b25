#pragma once

// The user guide's pages and the program's answers for their examples.
//
// Each page of data/VelquinUserGuide marks every number it quotes from the program as
//     <span class="value" data-check="key">text</span>
// A guide test builds the page's example in the real windows, records what the windows show
// under the same keys, and compares: every marked number must be one the program gives. The
// pictures of the windows go into the folder that VELQUIN_GUIDE_IMAGES names (the guide's
// images folder when the pictures are renewed) and into a scratch folder otherwise, so that a
// test run never writes into the source tree.

#include <QRect>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace guide {

// The guide's folder in the source tree.
QString GuideFolder();

// Every (key, text) that a page marks, in page order.
std::vector<std::pair<QString, QString>> MarkedValues(const QString& page);

// The pages of the guide (file names), sorted.
QStringList Pages();

// Writes the widget's picture as images/<name>.png of the chosen folder; false when it fails.
bool SavePicture(QWidget* widget, const QString& name);
// Writes the part of the widget's picture inside area (in the widget's coordinates).
bool SavePicture(QWidget* widget, const QRect& area, const QString& name);
// The rectangle of the controls, in window's coordinates, widened by margin on every side and
// kept inside window.
QRect AreaOf(QWidget* window, const std::vector<QWidget*>& controls, int margin = 8);
// The folder pictures go to: VELQUIN_GUIDE_IMAGES or a scratch folder.
QString PictureFolder();

// What the program showed for a page's example, by key.
using Values = std::map<QString, QString>;

// Compares every number the page marks with the program's value; a key the example did not
// record fails too, so that no number escapes the check. A part of a page can be an example of
// its own, with its own test: the marks inside <section class="example" id="name"> ...
// </section> are compared by ExpectSectionMatches, and ExpectPageMatches leaves them out.
void ExpectPageMatches(const QString& page, const Values& values);
// The same for the marks of the page's example section id alone.
void ExpectSectionMatches(const QString& page, const QString& id, const Values& values);

// The first number in a text ("Rx = 199.1 cGy" gives "199.1", "83.33  LQ" gives "83.33").
QString FirstNumber(const QString& text);

} // namespace guide
