// The gallery of block inserts and an external reference, plain and selected, on white
// and on black, compared with the committed reference.
#include "CadTestSupport.h"
#include "EntityPanel.h"
#include "GalleryCompare.h"
#include "TempDir.h"

#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/PainterSink.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <filesystem>
#include <memory>

namespace
{
// Draws block inserts, an insert of a block that itself holds inserts, and an external drawing,
// then compares four panels with a stored image. The order matters: SaveReferenced writes the
// outside file first, DefineBlocks creates the blocks, and Fill places the inserts and loads the
// file. Unlike a scene rebuilt for each picture, one drawing serves the four panels, so Render
// sets the selection afresh on each call. The test checks that the file was loaded before it
// compares pictures.
constexpr double kPi = 3.14159265358979323846;

VERTEX At(double x, double y)
{
    VERTEX v;
    v.x = x;
    v.y = y;
    return v;
}

CTextStyle Style(float height)
{
    CTextStyle s;
    s.name = "Standard";
    s.fontName = "Arial";
    s.height = height;
    return s;
}

CCadObject* Line(CGVKCurves& c, double x0, double y0, double x1, double y1, short color)
{
    CCadObject* o = c.AddNew();
    o->type = CAD_OBJ_LINE;
    o->SetLineSegment(x0, y0, x1, y1);
    o->color = color;
    o->lineweight = 0;
    o->linetype = -3;
    return o;
}

// A rib: a frame in ByBlock colour, a red lightening hole, a tag attribute; and a spar
// block that holds a rib and a blue line.
void DefineBlocks(CGVKCurves& d)
{
    // Has to exist before "Spar", whose inserts are made from it.
    CCadBlock* rib = d.GetBlocks()->AddNew(&d, "Rib");
    CCadObject* frame = rib->objects->AddNew();
    MakePolyline(frame, {{0, 0}, {16, 0}, {16, 8}, {0, 8}, {0, 0}});
    frame->color = -2;
    CCadObject* hole = rib->objects->AddNew();
    hole->SetCircle({5, 4}, 2.5);
    hole->color = 1;
    CCadObject* tag = rib->attributes->AddNew();
    tag->SetAttribute("NO", "Rib number", "R1", 0, 0, 0, 0, 0, At(9, 2.5), 0, 0, 2, 3, Style(3));
    tag->GetAttributeData()->useValue = 1;
    tag->color = -2;

    CCadBlock* spar = d.GetBlocks()->AddNew(&d, "Spar");
    Line(*spar->objects, 0, -2, 40, -2, 5);
    CCadObject* inner = spar->objects->AddNew();
    inner->SetBlockInsert(*rib, spar->objects.get(), At(2, 0), At(0, 0), 1, 1, 0);
    // ByBlock is passed on: the frame takes the colour of this insert, which in turn takes that of
    // the spar's insert. With the spar placed in colour 1, this rib's frame is drawn in 1. The
    // second rib has its own colour 3 and ends the chain there.
    inner->color = -2;
    CCadObject* inner2 = spar->objects->AddNew();
    inner2->SetBlockInsert(*rib, spar->objects.get(), At(22, 0), At(0, 0), 1, 1, 0);
    inner2->color = 3;
}

void Fill(CGVKCurves& d, const std::string& xrefPath)
{
    DefineBlocks(d);
    // The blocks are looked up by name, so DefineBlocks must have run on this same drawing.
    const CCadBlock* rib = d.GetBlocks()->Find("Rib");
    const CCadBlock* spar = d.GetBlocks()->Find("Spar");
    CCadObject* plain = d.AddNew();
    plain->SetBlockInsert(*rib, &d, At(2, 44), At(0, 0), 1, 1, 0);
    plain->color = 7;
    CCadObject* turned = d.AddNew();
    // Scaled 1.5 in x and 1 in y, the rib is 24 by 8 before it turns by 30 degrees. The unequal
    // factors should make its round hole an ellipse.
    turned->SetBlockInsert(*rib, &d, At(40, 40), At(0, 0), 1.5, 1, kPi / 6);
    turned->color = 6;
    CCadObject* mirrored = d.AddNew();
    // A scale of -1 in x mirrors the rib, which then reaches from x = 90 back to x = 74.
    mirrored->SetBlockInsert(*rib, &d, At(90, 44), At(0, 0), -1, 1, 0);
    mirrored->color = 2;
    CCadObject* nested = d.AddNew();
    nested->SetBlockInsert(*spar, &d, At(4, 20), At(0, 0), 1, 1, 0);
    nested->color = 1;
    CCadObject* x = d.AddNew();
    x->type = CAD_OBJ_XREF;
    auto data = std::make_unique<CCadXRefData>();
    data->path = xrefPath.c_str();
    // Turning and moving do not commute, so swapping these two calls would put the star in another
    // place.
    data->transform.Rotate(-kPi / 12);
    data->transform.Translate(96, 14);
    x->data = std::move(data);
    x->color = 7;
    // Reads the file named in the data, so path and transform are set beforehand and the file must
    // already be on disk.
    x->ReloadXRef(CString());
}

// The referenced drawing: a star of coloured lines and a circle.
void SaveReferenced(const std::string& path)
{
    CCadDrawing r;
    r.SetCurves("", nullptr);
    // Each line is a full diameter through (20, 12), turned 30 degrees from the one before. Six of
    // them make a star of twelve rays in colours 1 to 6, and the circle below is the seventh
    // object.
    for (int i = 0; i < 6; ++i)
    {
        const double a = i * kPi / 6;
        Line(*r.curves, 20 - 12 * std::cos(a), 12 - 12 * std::sin(a), 20 + 12 * std::cos(a),
             12 + 12 * std::sin(a), static_cast<short>(i + 1));
    }
    CCadObject* c = r.curves->AddNew();
    c->SetCircle({20, 12}, 12);
    c->color = 7;
    // A failed ASSERT leaves just this helper, not the test that called it. The count of loaded
    // objects checked later stops the test in that case.
    ASSERT_TRUE(r.SaveFile(path.c_str(), FALSE));
}

QImage Render(CGVKCurves& d, COLORREF background, bool selected)
{
    QImage img(480, 220, QImage::Format_RGB32);
    img.fill(QColorFromRef(background));
    // Sets the state in both directions, because the same drawing is reused and a plain panel must
    // clear the selection left by an earlier one.
    for (CCadObject* o : d)
        o->Select(selected, 0);
    CCadColorTable colors;
    // On black the foreground colour has to turn white, or entities drawn in it would vanish into
    // the background.
    colors.SetForegroundWhite(background == 0 ? TRUE : FALSE);
    CPainterSink sink(&img);
    CViewMapping m;
    m.ZoomToRect(CRect(0, 0, 480, 220), CRectD({0, 0}, {140, 64}), 1, 0);
    CCadDC dc;
    dc.target = &sink;
    dc.mapping = &m;
    dc.backgroundColor = background;
    dc.darkBackground = background == 0;
    dc.colorTable = &colors;
    dc.BeginDraw();
    d.Draw(&dc);
    dc.EndDraw();
    return img;
}

using GalleryInserts = CadTest;

TEST_F(GalleryInserts, InsertsNestedInsertsAndAReferencePlainAndSelectedOnWhiteAndBlack)
{
    TempDir dir;
    const std::string ref = (std::filesystem::path(dir.path()) / "star.tn1").string();
    SaveReferenced(ref);
    CGVKCurves d;
    Fill(d, ref);
    // The reference is the last entity that Fill adds. Seven is six lines and one circle; any
    // other count ends the test here with a clear reason instead of an unexplained picture
    // difference.
    ASSERT_EQ(d.GetAt(d.GetSize() - 1)->GetXRefContainer()->GetSize(), 7) << "the reference loaded";
    const QImage gallery = FourPanelGallery(
        480, 220, [&](COLORREF background, bool selected) { return Render(d, background, selected); });
    // Measured noise: 72 pixels.
    EXPECT_TRUE(GalleryMatchesReference(gallery, "drawgeom_gallery_inserts.png", 150));
}
} // namespace
