// The gallery of raster images and rich-text boxes: a picture with transparency, a turned
// one, one whose file is missing, an opaque and a turned transparent text box; plain and
// selected, on white and on black, compared with the committed reference.
#include "CadTestSupport.h"
#include "EntityPanel.h"
#include "GalleryCompare.h"

#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/EntityDraw.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRichTextData.h"
#include "platform/gdi/PainterSink.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
VERTEX At(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

// A sky-to-ground gradient with a half-transparent sun and a fully transparent corner.
QImage Picture()
{
    QImage img(64, 48, QImage::Format_ARGB32);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // Rows 0 to 29 are sky. The brightest one, y = 29, gives red 206 and green 237, so no
            // channel runs past 255; the last ground row, y = 47, has green 89.
            const bool sky = y < 30;
            QRgb c = sky ? qRgb(90 + y * 4, 150 + y * 3, 255) : qRgb(60, 140 - (y - 30) * 3, 40);
            // A disc of radius 8 around (44, 14). The comparison is strict, so a pixel exactly 8
            // away, such as (52, 14), keeps its sky colour.
            if ((x - 44) * (x - 44) + (y - 14) * (y - 14) < 64)
                c = qRgba(255, 200, 0, 160);
            // Columns 0 to 9 of rows 39 to 47, where the panel's background has to show through.
            if (x < 10 && y > 38)
                c = qRgba(0, 0, 0, 0);
            img.setPixel(x, y, c);
        }
    return img;
}

// Appends a raster to v and returns a plain pointer to it; v keeps ownership. The id is the size
// before the append plus one, so the first entity gets id 1. The path names a missing file in both
// variants, so what sets them apart is the image handed over by SetImage.
CCadObject* Raster(std::vector<std::unique_ptr<CCadObject>>& v, double x, double y, double w, double h,
                   double rotation, bool withImage)
{
    v.push_back(std::make_unique<CCadObject>(static_cast<int>(v.size()) + 1));
    CCadObject* o = v.back().get();
    o->color = 1;
    o->lineweight = 0;
    o->linetype = -3;
    o->type = CAD_OBJ_RASTER;
    auto d = std::make_unique<CCadRasterData>();
    d->insertion = At(x, y);
    d->width = w;
    d->height = h;
    d->rotation = rotation;
    d->path = "missing/plan.png";
    if (withImage)
        d->SetImage(Picture());
    o->data = std::move(d);
    // The outline is made from the raster data, so the data has to be moved into the entity first.
    o->RebuildRasterOutline();
    return o;
}

// Positions are box centres in the 130 by 60 area that Render shows. The first two boxes, 32 by 24
// and 28 by 21, have the 4:3 ratio of the 64 by 48 picture, so it is not stretched.
std::vector<std::unique_ptr<CCadObject>> Entities()
{
    std::vector<std::unique_ptr<CCadObject>> v;
    Raster(v, 18, 45, 32, 24, 0.0, true);
    Raster(v, 55, 45, 28, 21, 0.45, true);
    Raster(v, 18, 15, 30, 18, 0.0, false);
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
        "{\\colortbl;\\red200\\green0\\blue0;\\red0\\green0\\blue160;}"
        "\\pard\\qc\\f0\\fs28\\b Former F3\\b0\\par"
        "\\pard\\ql\\fs20 Balsa \\i 3 mm\\i0 , \\ul two pieces\\ulnone\\par"
        "\\pard\\qr\\f1\\cf1 glue \\cf2\\u8364?5\\par}";
    // Both boxes get the same text, so they differ in place, size, rotation and the opaque flag
    // alone.
    auto add = [&](double x, double y, double w, double h, double rotation, int opaque)
    {
        v.push_back(std::make_unique<CCadObject>(static_cast<int>(v.size()) + 1));
        CCadObject* o = v.back().get();
        o->color = 5;
        o->lineweight = 0;
        o->linetype = -3;
        o->SetRichText(rtf, At(x, y), w, h, rotation, 1.0, 4.0, opaque);
    };
    add(100, 47, 52, 24, 0.0, 1);
    add(95, 15, 44, 20, -0.3, 0);
    return v;
}

// The entities are built anew for each panel, so a selection made for one cannot carry over into
// the next.
QImage Render(COLORREF background, bool selected)
{
    return RenderEntityPanel(Entities(), background, selected, CRectD({0, 0}, {130, 60}));
}

using GalleryRasterRichText = CadTest;

TEST_F(GalleryRasterRichText, PicturesAndTextBoxesPlainAndSelectedOnWhiteAndBlack)
{
    const QImage gallery = FourPanelGallery(
        480, 220, [&](COLORREF background, bool selected) { return Render(background, selected); });
    // Measured noise: 0 pixels.
    EXPECT_TRUE(GalleryMatchesReference(gallery, "drawgeom_gallery_raster_richtext.png", 50));
}
} // namespace
