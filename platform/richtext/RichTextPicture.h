#pragma once
// The picture of a rich text: the RTF laid out in a frame given in tenths of a millimetre
// and recorded as a QPicture in those units, to be replayed into any pixel rectangle.
#include <QByteArray>
#include <QPicture>
#include <QRect>

class QPainter;

// Lays the text out at the frame's width, font sizes in points at their size on paper.
// False (the picture left empty) for an empty frame or bytes that are not RTF.
bool RenderRichTextPicture(const QByteArray& rtf, int widthTenthsMm, int heightTenthsMm, QPicture* picture);

// Plays a picture made for a frame of widthTenthsMm x heightTenthsMm stretched into the
// target rectangle (device pixels of the painter's current transform).
void PlayRichTextPicture(QPainter& painter, const QPicture& picture, int widthTenthsMm, int heightTenthsMm,
                         const QRectF& target);
