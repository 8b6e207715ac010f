/*
 * Turns a symbol's objects into pixels, path strokes and library files. GetSymbolContainer gives
 * the drawing or null, and on null the functions here leave the drawing out. A size in pixels
 * becomes a scale when it is divided by the larger side of the extents; DrawScaled then maps the
 * symbol's origin to the wanted pixel for the length of one call. The merge compares previews
 * through GetSymbolSignature, saves what differs and at the end reloads the library from the
 * folder.
 */
#include "styles/SymbolDrawing.h"

#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/CadDC.h"
#include "drawgeom/DrawStateSaver.h"
#include "drawgeom/LineTypePath.h"
#include "drawing/GVKCurves.h"
#include "drawing/SymbolObjects.h"
#include "platform/gdi/PainterSink.h"
#include "platform/ui/MessageBox.h"
#include "styles/StyleIO.h"
#include "styles/Symbol.h"

#include <cmath>
#include <cstring>

namespace
{
double LargerSide(CGVKCurves& d)
{
    CRectD r;
    d.GetExtents(&r, FALSE);
    return std::max(r.Width(), r.Height());
}

// Draws through dc with a mapping of size / d pixels per unit and (0, 0) at (px, py).
void DrawScaled(CGVKCurves& d, CCadDC* dc, int px, int py, double pixelsPerUnit, double angle)
{
    // The y scale is negative because symbol y grows upwards and pixel y downwards. With px = 100
    // and 2 pixels per unit originX is -50, so x = 0 lands on (0 + 50) * 2 = 100.
    CViewMapping m;
    m.scaleX = pixelsPerUnit;
    m.scaleY = -pixelsPerUnit;
    m.originX = -px / pixelsPerUnit;
    m.originY = py / pixelsPerUnit;
    // Declared after m, so it is destroyed first: the dc must not be left pointing at the local
    // mapping.
    CDrawStateSaver saver(dc, CDrawStateSaver::kMapping);
    dc->mapping = &m;
    dc->clipRect = nullptr;
    if (std::fabs(angle) > 1e-7)
        d.DrawRotated(dc, angle);
    else
        d.Draw(dc);
}

void RedCross(CDrawSink* sink, int x, int y)
{
    sink->SetPen(PS_SOLID, 0, RGB(255, 0, 0));
    // Lines leave out their last point: each arm covers 4 pixels.
    CDrawPoint v[2] = {{x, y - 4}, {x, y + 5}};
    CDrawPoint h[2] = {{x - 4, y}, {x + 5, y}};
    sink->Polyline(v, 2);
    sink->Polyline(h, 2);
}
} // namespace

CGVKCurves* GetSymbolContainer(const CSymbol& symbol)
{
    auto* objects = dynamic_cast<CContainerSymbolObjects*>(symbol.GetObjects());
    return objects ? objects->GetContainer() : nullptr;
}

bool SymbolHasDrawing(const CSymbol& symbol)
{
    return GetSymbolContainer(symbol) != nullptr;
}

void DrawSymbolAt(const CSymbol& symbol, CDrawSink* sink, int px, int py, int size, double angle, BOOL cross)
{
    CGVKCurves* d = GetSymbolContainer(symbol);
    // Size 0 draws nothing, not even the cross. A missing drawing, or one with extents below 1e-7,
    // still gets its cross further down.
    if (!sink || size == 0)
        return;
    double side = d ? LargerSide(*d) : 0.0;
    if (d && side >= 1e-7)
    {
        CCadDC dc;
        CViewMapping m;
        dc.target = sink;
        dc.mapping = &m;
        dc.colorTable = CurrentColorTable();
        dc.BeginDraw();
        // A side of 8 units drawn at size 40 gives 5 pixels per unit.
        DrawScaled(*d, &dc, px, py, size / side, angle);
        dc.EndDraw();
    }
    if (cross)
        RedCross(sink, px, py);
}

void DrawSymbolWithContext(const CSymbol& symbol, CCadDC* dc, int px, int py, int size, double angle)
{
    // Draws inside the caller's dc, with its target and colour table; there is no BeginDraw or
    // EndDraw here, unlike in DrawSymbolAt.
    CGVKCurves* d = GetSymbolContainer(symbol);
    if (!dc || !d || size == 0)
        return;
    double side = LargerSide(*d);
    if (side < 1e-7)
        return;
    DrawScaled(*d, dc, px, py, size / side, angle);
}

void AddSymbolToPathRotated(const CSymbol& symbol, CLineTypePath* path, double x, double y, double size,
                            double angle)
{
    CGVKCurves* d = GetSymbolContainer(symbol);
    if (!d || std::fabs(size) < 1e-7)
        return;
    double side = LargerSide(*d);
    if (side < 1e-7)
        return;
    d->AddToPath(path, x, y, size / side, std::cos(angle), std::sin(angle), 0, 0, 0);
}

void AddSymbolToPathScaled(const CSymbol& symbol, CLineTypePath* path, double x, double y, double scale,
                           double angle)
{
    // The scale is used as given, so the extents are not asked for and a drawing without any size
    // is added too.
    CGVKCurves* d = GetSymbolContainer(symbol);
    if (!d || std::fabs(scale) < 1e-7)
        return;
    d->AddToPath(path, x, y, scale, std::cos(angle), std::sin(angle), 0, 0, 0);
}

QImage MakeSymbolPreview(const CSymbol& symbol, int cx, int cy, int margin)
{
    QImage image(std::max(cx, 1), std::max(cy, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the sink, and with it the painting on the image, before the image
        // is returned.
        CPainterSink sink(&image);
        CGVKCurves* d = GetSymbolContainer(symbol);
        double b = 0;
        if (d)
        {
            CRectD r;
            d->GetExtents(&r, FALSE);
            // The farthest reach of the extents from the origin, not their size, because the
            // origin goes to the middle of the image. Left -2, right 6, bottom -1, top 3 give b =
            // 6; with cx = 32 and margin 4 the scale is 24 / 12 = 2, so the right side ends 12
            // pixels from the middle, 4 from the edge.
            b = std::max({r.top > 0 ? r.top : 0.0, r.right > 0 ? r.right : 0.0, r.left < 0 ? -r.left : 0.0,
                          r.bottom < 0 ? -r.bottom : 0.0});
        }
        if (d && b > 0)
        {
            CCadDC dc;
            CViewMapping m;
            dc.target = &sink;
            dc.mapping = &m;
            dc.colorTable = CurrentColorTable();
            dc.BeginDraw();
            DrawScaled(*d, &dc, cx / 2, cy / 2, (cx - 2.0 * margin) / (2 * b), 0.0);
            dc.EndDraw();
        }
        RedCross(&sink, cx / 2, cy / 2);
    }
    return image;
}

std::uint32_t GetSymbolSignature(const CSymbol& symbol)
{
    QImage preview = MakeSymbolPreview(symbol, 32, 32, 4).convertToFormat(QImage::Format_RGB32);
    // 32 x 32 pixels of 4 bytes: the whole preview fits inside the buffer.
    unsigned char buffer[32 * 32 * 4] = {};
    for (int y = 0; y < 32; ++y)
        std::memcpy(buffer + y * 32 * 4, preview.constScanLine(y), 32 * 4);
    // The weight runs from 2 to 17 with the byte's position, so moved strokes can change the sum
    // where a plain total would not. The largest sum, 4096 * 17 * 255, fits in 32 bits.
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < sizeof buffer; ++i)
        sum += (i % 9 + i % 8 + 2) * buffer[i];
    return sum;
}

BOOL RenderSymbolForStamping(const CSymbol& symbol, CCadDC* dc, int s, double angle, BOOL searchDown,
                             CStampingResult* out)
{
    if (!out)
        return FALSE;
    out->factor = 1;
    // Halves the size until it is at most 500: 1300 becomes 325 with factor 4, and the image is
    // 650 pixels wide. The halving is in integers, so 1001 becomes 500 with factor 2.
    while (s > 500)
    {
        out->factor *= 2;
        s /= 2;
    }
    if (s <= 0)
        return FALSE;
    // Twice s leaves s pixels on either side of the origin, which sits at (s, s).
    out->image = QImage(2 * s, 2 * s, QImage::Format_RGB32);
    if (out->image.isNull())
        return FALSE;
    out->size = 2 * s;
    out->centre = s;
    const CCadColorTable* table = dc && dc->colorTable ? dc->colorTable : CurrentColorTable();
    COLORREF key = searchDown ? 16711679 : 65536;
    // Steps to a colour the table does not hold, so that no table colour is taken for the
    // transparent one. Without a table the start value is used.
    while (table && table->ContainsRGB(key))
        key = searchDown ? key - 1 : key + 1;
    out->key = key;
    out->image.fill(QColorFromRef(key));
    // Without a dc the result is still TRUE, with an image of the key colour alone.
    if (dc)
    {
        CPainterSink sink(&out->image);
        CDrawStateSaver saver(dc, CDrawStateSaver::kTarget);
        dc->SetTarget(&sink);
        DrawSymbolWithContext(symbol, dc, s, s, s, angle);
    }
    return TRUE;
}

int MergeSymbolsIntoLibrary(const CSymbolTable& drawing, CSymbolTable& library, const CString& folder,
                            const std::function<bool()>& ask)
{
    int count = 0;
    bool goOn = true;
    for (auto it = drawing.begin(); it != drawing.end() && goOn; ++it)
    {
        const CSymbol& symbol = **it;
        CSymbol* known = library.Find(symbol.name);
        if (known && GetSymbolSignature(*known) == GetSymbolSignature(symbol))
            continue;
        // The question comes once, at the first symbol that differs. After a No the count is 1 and
        // nothing is saved or reloaded.
        if (count == 0)
            goOn = ask ? ask() : AfxMessageBox(63168, MB_YESNO | MB_ICONQUESTION) != IDNO;
        ++count;
        if (!goOn)
            break;
        // A changed symbol gets a path that does not exist yet, so the library's file under the
        // old name stays; a new one takes its own name as file title.
        CString path = known ? symbol.GetFilePath(folder)
                             : JoinStylePath(folder, StyleFileTitle(symbol.name) + kSymbolFileExt);
        symbol.SaveToFile(path);
    }
    // Reloaded only after the loop, which compares against the library as it was at the start.
    if (count > 0 && goOn)
        library.LoadLibraryFolder(folder);
    return count;
}
