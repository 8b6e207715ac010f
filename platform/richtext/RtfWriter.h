#pragma once
// The RTF of a QTextDocument as the reader reads it back: the font and colour tables, then
// per paragraph its alignment and per run of equal format the font, size, bold, italic,
// underline and colour. Characters outside ASCII go as \u with a '?' fallback.
#include <QByteArray>

class QTextDocument;

// Point sizes are multiplied by sizeScale on the way out (a zoomed view writes its sizes
// back at 100 %).
QByteArray WriteRtf(const QTextDocument& document, double sizeScale = 1.0);
