/*
 * Stores the CAM data of a drawing object as a versioned binary record, reads it back, and hands
 * unit settings to its three curve lists. The record carries no field tags or lengths, so Write
 * and Read have to name the same fields with the same widths in the same order. Write starts with
 * a byte of 1 that Read does not take: Read must be called with the file already past it, at the
 * version string.
 */
#include "core/FileString.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/BinaryIO.h"
#include "styles/StyleIO.h"
#include "toolpaths/CadObjectCam.h"

namespace
{
constexpr const char* kCamVersion = "v1.00";

// A list that exists is emptied in place, so a pointer to the list itself stays valid.
void EnsureCurves(std::unique_ptr<CGVKCurves>& c)
{
    if (c)
        c->DeleteContents();
    else
        c = std::make_unique<CGVKCurves>();
}
} // namespace

CCadObjectCam::CCadObjectCam()
    : CurvesA(std::make_unique<CGVKCurves>()), CurvesB(std::make_unique<CGVKCurves>()),
      CurvesC(std::make_unique<CGVKCurves>())
{
}

CCadObjectCam::~CCadObjectCam() = default;

void CCadObjectCam::SetListUnits(const CString& name, const CString& abbreviation, double factor,
                                 double second)
{
    for (CGVKCurves* c : {CurvesA.get(), CurvesB.get(), CurvesC.get()})
    {
        if (!c)
            continue;
        c->unitName = name;
        c->unitAbbreviation = abbreviation;
        c->unitFactor = factor;
        c->scaleDrawing = second;
    }
}

// Copies units only, yet empties the curve lists of this object first. A list missing in src is
// skipped, and nothing is copied to the matching one here.
void CCadObjectCam::CopyCurveUnits(const CCadObjectCam& src)
{
    EnsureCurves(CurvesA);
    EnsureCurves(CurvesB);
    EnsureCurves(CurvesC);
    const CGVKCurves* from[3] = {src.CurvesA.get(), src.CurvesB.get(), src.CurvesC.get()};
    CGVKCurves* to[3] = {CurvesA.get(), CurvesB.get(), CurvesC.get()};
    for (int i = 0; i < 3; ++i)
    {
        if (!from[i])
            continue;
        to[i]->unitName = from[i]->unitName;
        to[i]->unitAbbreviation = from[i]->unitAbbreviation;
        to[i]->unitFactor = from[i]->unitFactor;
        to[i]->scaleDrawing = from[i]->scaleDrawing;
    }
}

void CCadObjectCam::Write(CFile* f) const
{
    WriteByte(*f, 1);
    WriteCFileString(f, kCamVersion);
    WriteShort(*f, SavedLayer);
    WriteShort(*f, SavedLinetype);
    WriteShort(*f, SavedLineWeight);
    WriteShort(*f, SavedColor);
    WriteFloat(*f, SavedScale);
    WriteShort(*f, SavedFillColor);
    WriteByte(*f, SavedTransparency);
    WriteByte(*f, SavedFillMode);
    WriteShort(*f, SavedHatch);
    WriteDouble(*f, SavedHatchValue1);
    WriteDouble(*f, SavedHatchValue2);
    WriteInt32(*f, ArcFitted);
    WriteDouble(*f, ArcFitTolerance);
    // Three lists are put out in any case, an absent one as a default-built list, because Read
    // loads three without asking whether they are there.
    for (CGVKCurves* c : {CurvesA.get(), CurvesB.get(), CurvesC.get()})
    {
        if (c)
            c->Save(f, FALSE, FALSE);
        else
            CGVKCurves().Save(f, FALSE, FALSE);
    }
    Bridges.Write(f);
    WriteDouble(*f, MoveZ1);
    WriteDouble(*f, MoveZ2);
    WriteByte(*f, MoveRapid);
    WriteByte(*f, MoveForced);
    WriteByte(*f, MoveSet);
}

// A newer version is refused before a field changes. A failure further on leaves the fields read
// up to then overwritten, so after FALSE the object can hold a mix of old and new values.
BOOL CCadObjectCam::Read(CFile* f)
{
    const CString version = ReadCFileString(f);
    if (IsNewerStyleVersion(version, kCamVersion))
    {
        ReportNewerVersion(*f);
        return FALSE;
    }
    SavedLayer = ReadShort(*f);
    SavedLinetype = ReadShort(*f);
    SavedLineWeight = ReadShort(*f);
    SavedColor = ReadShort(*f);
    SavedScale = ReadFloat(*f);
    SavedFillColor = ReadShort(*f);
    SavedTransparency = ReadByte(*f);
    SavedFillMode = ReadByte(*f);
    SavedHatch = ReadShort(*f);
    SavedHatchValue1 = ReadDouble(*f);
    SavedHatchValue2 = ReadDouble(*f);
    ArcFitted = ReadInt32(*f);
    ArcFitTolerance = ReadDouble(*f);
    for (auto* c : {&CurvesA, &CurvesB, &CurvesC})
    {
        if (!*c)
            *c = std::make_unique<CGVKCurves>();
        if (!(*c)->Load(f, FALSE, TRUE, FALSE, FALSE))
            return FALSE;
    }
    if (!Bridges.Read(f))
        return FALSE;
    MoveZ1 = ReadDouble(*f);
    MoveZ2 = ReadDouble(*f);
    MoveRapid = ReadByte(*f);
    MoveForced = ReadByte(*f);
    MoveSet = ReadByte(*f);
    return TRUE;
}
