/*
 * Turns a set of entities into files and reports whether all of them were written.
 * WriteEntityFiles copies the entities into a drawing, works out a square frame around them, and
 * saves the drawing, the optional DXF and a picture, which SavePicture puts in place.
 */
#include "DriverFiles.h"

#include "FormerFixture.h"

#include "core/RectD.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadDrawing.h"
#include "dxf/DxfExport.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

bool SavePicture(const QImage& img, const std::string& path)
{
    const std::string tmp = path + ".tmp";
    // The temporary name ends in .tmp, so the format is given explicitly instead of being taken
    // from the extension.
    if (img.isNull() || !img.save(QString::fromStdString(tmp), "PNG"))
    {
        std::error_code ec;
        fs::remove(tmp, ec);
        return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec)
        fs::remove(tmp, ec);
    return !ec;
}

bool WriteEntityFiles(const std::vector<const CCadObject*>& parts, const std::string& name, bool dxf)
{
    CCadDrawing d;
    d.SetCurves("", std::make_unique<CGVKCurves>());
    CRectD frame;
    bool first = true;
    for (const CCadObject* o : parts)
    {
        // The drawing gets copies, so the caller's entities are left alone.
        CCadObject* copy = d.curves->GetAt(d.curves->AddCopy(o, nullptr, kCurrentLayer));
        CRectD e;
        copy->GetExtents(&e);
        if (first)
            frame = e;
        else
            frame.UnionRect(frame, e);
        first = false;
    }
    // Extents of 74 x 94 give a margin of 19.1. The constant 5 leaves room even around a single
    // point.
    const double margin = 0.15 * std::max(frame.Width(), frame.Height()) + 5;
    frame.InflateRect(margin, margin);
    // Square, so that the parts keep their proportions.
    const double side = std::max(frame.Width(), frame.Height());
    const VERTEX c = frame.CenterPoint();
    frame.SetRect(c.x - side / 2, c.y - side / 2, c.x + side / 2, c.y + side / 2);

    CCadDrawing back;
    // Saving is not enough: the file must load again with the same number of entities.
    const bool tn1 = d.SaveFile((name + ".tn1").c_str(), FALSE) &&
                     back.LoadFile((name + ".tn1").c_str(), TRUE, 0) && back.curves &&
                     back.curves->GetSize() == d.curves->GetSize();
    CCadDC dc;
    const bool dxfWritten = !dxf || ExportToDxf(d.curves.get(), (name + ".dxf").c_str(), &dc) != FALSE;
    const bool png =
        SavePicture(RenderFormerDrawings({{d.curves.get(), 0, 0}}, frame, 400, 400), name + ".png");
    return tn1 && dxfWritten && png;
}
