#pragma once

#include <QString>

#include <functional>

class KeptText;
class QFont;
class QPainter;

// Draws a one-line text whose parts between "<sub>" and "</sub>" (any letter case) are drawn as
// subscripts: lowered by the font's descent plus one pixel, and 2 points smaller when the font is
// 12 points or more. (x, y) is the start of the baseline. A "<sub>" without its "</sub>" makes the
// rest of the text the subscript; a "</sub>" without a "<sub>" before it is drawn as text.
void DrawSubscriptText(QPainter& g, const QString& text, int x, int y);

// The layout a painter keeps for a part of a text in a font, so that a part drawn again lays
// nothing out (KeptText).
using KeptTextOf = std::function<KeptText&(const QString& part, const QFont& font)>;
// As above, each part measured and drawn through the layout keptOf keeps for it: the same pixels.
void DrawSubscriptText(QPainter& g, const QString& text, int x, int y, const KeptTextOf& keptOf);
