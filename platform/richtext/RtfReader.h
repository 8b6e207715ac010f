#pragma once
// A reader of the RTF the rich-text editor writes: groups, the font and colour tables,
// font sizes, bold, italic, underline, paragraphs, alignment and \u characters, into a
// QTextDocument. Control words it does not know are skipped, as are the destinations it
// does not show (information, style sheet, pictures, "\*" groups).
#include <QByteArray>

class QTextDocument;

// The document is cleared and filled. False (and an empty document) when the bytes do not
// start an RTF group; unbalanced groups at the end are closed.
bool ReadRtf(const QByteArray& rtf, QTextDocument* document);
