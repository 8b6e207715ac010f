/*
 * Turns RTF into a QPicture and replays it into a rectangle of any size. RenderRichTextPicture has
 * ReadRtf fill a QTextDocument, lays it out in points and records each glyph run as a filled path
 * in tenths of a millimetre. PlayRichTextPicture maps that frame onto the target. Both need the
 * same frame size, since the picture's coordinates are those of the frame.
 */
#include "platform/richtext/RichTextPicture.h"

#include "platform/richtext/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace
{
// Points to tenths of a millimetre.
constexpr double kTenthsPerPoint = 254.0 / 72.0;
} // namespace

bool RenderRichTextPicture(const QByteArray& rtf, int widthTenthsMm, int heightTenthsMm, QPicture* picture)
{
    if (!picture)
        return false;
    *picture = QPicture();
    if (widthTenthsMm <= 0 || heightTenthsMm <= 0)
        return false;
    QTextDocument doc;
    // Laid out on a 72 dpi device, so that one layout unit is one point.
    QImage device(1, 1, QImage::Format_ARGB32);
    // 72 dots per inch are 72 / 0.0254 = 2834.6 dots per metre.
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    doc.documentLayout()->setPaintDevice(&device);
    doc.setDocumentMargin(0);
    if (!ReadRtf(rtf, &doc))
        return false;
    // Into points: a frame 2100 wide (210 mm) gives a text width of about 595.
    const double width = widthTenthsMm / kTenthsPerPoint;
    const double height = heightTenthsMm / kTenthsPerPoint;
    doc.setTextWidth(width);
    QPainter painter(picture);
    painter.scale(kTenthsPerPoint, kTenthsPerPoint);
    painter.setPen(Qt::NoPen);
    // Glyphs are recorded as outlines: a picture's text items would be scaled again by the
    // resolution of the device they are played on.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
    {
        const QPointF origin = doc.documentLayout()->blockBoundingRect(block).topLeft();
        // Later blocks lie lower still, so the first one starting below the frame ends the work.
        // One that starts inside may run over the edge; playing clips it.
        if (origin.y() > height)
            break;
        const QTextLayout* layout = block.layout();
        // Going range by range pairs each glyph run with its colour and font.
        for (const QTextLayout::FormatRange& range : block.textFormats())
        {
            const QColor colour = range.format.foreground().color();
            for (const QGlyphRun& run : layout->glyphRuns(range.start, range.length))
            {
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                QPainterPath path;
                for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
                    path.addPath(font.pathForGlyph(glyphs[i]).translated(positions[i] + origin));
                // The outlines carry no underline, so a thin rectangle is added at the underline's
                // distance from the baseline.
                if (run.underline() && !positions.isEmpty())
                {
                    const QFontMetricsF metrics(range.format.font(), &device);
                    const QRectF box = run.boundingRect();
                    const double y = positions.first().y() + origin.y() + metrics.underlinePos();
                    path.addRect(QRectF(box.left() + origin.x(), y, box.width(), metrics.lineWidth()));
                }
                // With the odd-even rule, overlapping glyphs would show holes where they cross.
                path.setFillRule(Qt::WindingFill);
                painter.fillPath(path, colour);
            }
        }
    }
    painter.end();
    // Set after end(), so that the frame and not the extent of the ink gives the picture's bounds.
    picture->setBoundingRect(QRect(0, 0, widthTenthsMm, heightTenthsMm));
    return true;
}

void PlayRichTextPicture(QPainter& painter, const QPicture& picture, int widthTenthsMm, int heightTenthsMm,
                         const QRectF& target)
{
    if (picture.isNull() || widthTenthsMm <= 0 || heightTenthsMm <= 0 || target.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    // A frame 1000 wide in a target of 200 pixels gives a factor of 0.2. The clip that follows is
    // therefore in frame units, and it narrows a clip the caller has set.
    painter.scale(target.width() / widthTenthsMm, target.height() / heightTenthsMm);
    painter.setClipRect(QRectF(0, 0, widthTenthsMm, heightTenthsMm), Qt::IntersectClip);
    // Playing scales a picture by the device's resolution over the picture's: undone here,
    // the frame alone decides the size.
    if (const QPaintDevice* device = painter.device())
        if (device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
            painter.scale(double(picture.logicalDpiX()) / device->logicalDpiX(),
                          double(picture.logicalDpiY()) / device->logicalDpiY());
    // For a picture of 96 dpi on a device of 192, the factor set above is 0.5 and cancels the
    // doubling done here.
    painter.drawPicture(0, 0, picture);
    painter.restore();
}
