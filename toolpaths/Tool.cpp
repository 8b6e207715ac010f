/*
 * Copies, compares, converts and stores the records of the tool database. A tool owns a list of
 * child tools, so copying, clearing the selection, reading and writing all recurse through
 * CToolList and back. CopyValues is the one place that transfers the plain fields; Copy and
 * ReadAtDepth add the children by a swap after it. Write and ReadAtDepth must keep the same field
 * order, since the record carries no field names.
 */
#include "toolpaths/Tool.h"

#include "core/FileString.h"
#include "platform/afx/BinaryIO.h"
#include "styles/StyleIO.h"

#include <cmath>

namespace
{
constexpr const char* kToolVersion = "v1.00";
constexpr double kInchPerMm = 0.03937007874015748;
} // namespace

int ToolKindNameId(int kind)
{
    // Kind 12 gives 64293, while a group, being -1, gives 0.
    return kind >= 0 && kind < kToolKindCount ? 64281 + kind : 0;
}

const char* RateUnitName(int rateUnits)
{
    static const char* const names[] = {"mm/sec", "mm/min", "m/min", "inch/sec", "inch/min", "ft/min"};
    return rateUnits >= 0 && rateUnits < 6 ? names[rateUnits] : "";
}

CTool::CTool() = default;
CTool::~CTool() = default;

CTool::CTool(const CTool& src)
{
    Copy(src);
}

CTool& CTool::operator=(const CTool& src)
{
    Copy(src);
    return *this;
}

// All fields except Children. A new field has to be added here as well as to the reading code,
// because ReadAtDepth hands its result over through this method.
void CTool::CopyValues(const CTool& src)
{
    Nome = src.Nome;
    Descrizione = src.Descrizione;
    Tipo = src.Tipo;
    Expanded = src.Expanded;
    Selected = src.Selected;
    Number = src.Number;
    Units = src.Units;
    RateUnits = src.RateUnits;
    StepOver_mm = src.StepOver_mm;
    SpindleSpeed = src.SpindleSpeed;
    FeedRate = src.FeedRate;
    PlungRate = src.PlungRate;
    StepDown_mm = src.StepDown_mm;
    DD_par_mm = src.DD_par_mm;
    R_par_mm = src.R_par_mm;
    A_par_mm = src.A_par_mm;
    C_par_mm = src.C_par_mm;
    F_par_mm = src.F_par_mm;
    d_par_mm = src.d_par_mm;
    s_par_mm = src.s_par_mm;
    HH_par_mm = src.HH_par_mm;
    h_par_mm = src.h_par_mm;
    Spare1 = src.Spare1;
    Spare2 = src.Spare2;
    Spare3 = src.Spare3;
}

void CTool::Copy(const CTool& src)
{
    if (&src == this)
        return;
    CopyValues(src);
    // The source may be a descendant of this tool: copy before replacing.
    CToolList children;
    children.CopyFrom(src.Children, false);
    // The former children now belong to the local list and are destroyed on return, after src has
    // been read for the last time.
    Children.Swap(children);
}

bool CTool::IsEqual(const CTool& o) const
{
    if (Nome != o.Nome || Descrizione != o.Descrizione || Tipo != o.Tipo || Number != o.Number ||
        Units != o.Units || RateUnits != o.RateUnits)
        return false;
    // Both arrays are compared by index, so they must name the same fields in the same order.
    const double a[] = {StepOver_mm, SpindleSpeed, FeedRate, PlungRate, StepDown_mm, DD_par_mm, R_par_mm,
                        A_par_mm,    C_par_mm,     F_par_mm, d_par_mm,  s_par_mm,    HH_par_mm, h_par_mm};
    const double b[] = {o.StepOver_mm, o.SpindleSpeed, o.FeedRate,  o.PlungRate, o.StepDown_mm,
                        o.DD_par_mm,   o.R_par_mm,     o.A_par_mm,  o.C_par_mm,  o.F_par_mm,
                        o.d_par_mm,    o.s_par_mm,     o.HH_par_mm, o.h_par_mm};
    for (size_t i = 0; i < std::size(a); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-7)
            return false;
    return true;
}

double CTool::ToToolUnits(double mm) const
{
    return Units == 1 ? mm * kInchPerMm : mm;
}

double CTool::FromToolUnits(double value) const
{
    return Units == 1 ? value * 25.4 : value;
}

// The stored rate is in mm per second. 25.4 of it shows as 1524 mm/min, 1.524 m/min, 1 inch/sec,
// 60 inch/min or 5 ft/min; an unknown unit leaves the value as it is.
double CTool::ToRateUnits(double v) const
{
    switch (RateUnits)
    {
    case 1:
        return v * 60.0;
    case 2:
        return v * 0.06;
    case 3:
        return v * kInchPerMm;
    case 4:
        return v * 2.3622047244094486;
    case 5:
        return v * 0.19685039370078738;
    default:
        return v;
    }
}

// The factors are the reciprocals of those in ToRateUnits and have to change together with them:
// 60 inch/min times 0.42333 is 25.4 again.
double CTool::FromRateUnits(double v) const
{
    switch (RateUnits)
    {
    case 1:
        return v * 0.016666666666666666;
    case 2:
        return v * 16.666666666666668;
    case 3:
        return v * 25.4;
    case 4:
        return v * 0.4233333333333333;
    case 5:
        return v * 5.08;
    default:
        return v;
    }
}

void CTool::ClearSelected()
{
    Selected = 0;
    Children.ClearSelected();
}

BOOL CTool::Write(CFile* f) const
{
    WriteCFileString(f, kToolVersion);
    WriteCFileString(f, Nome);
    WriteCFileString(f, Descrizione);
    WriteInt32(*f, Tipo);
    WriteByte(*f, Expanded);
    WriteByte(*f, Selected);
    // The child list is embedded in the middle of the record, before Number, so a reader cannot
    // reach the numbers without going through all descendants.
    Children.Write(f);
    WriteInt32(*f, Number);
    WriteInt32(*f, Units);
    WriteInt32(*f, RateUnits);
    for (double v : {StepOver_mm, SpindleSpeed, FeedRate, PlungRate, StepDown_mm, DD_par_mm, R_par_mm,
                     A_par_mm, C_par_mm, F_par_mm, d_par_mm, s_par_mm, HH_par_mm, h_par_mm, Spare1})
        WriteDouble(*f, v);
    WriteInt32(*f, Spare2);
    WriteDouble(*f, Spare3);
    return TRUE;
}

BOOL CTool::Read(CFile* f)
{
    return ReadAtDepth(f, 0);
}

BOOL CTool::ReadAtDepth(CFile* f, int depth)
{
    // Tested before anything is read, which bounds the recursion between tools and lists: depth 32
    // is still accepted, 33 throws.
    if (depth > kMaxToolNesting)
        throw CFileException(CFileException::invalidFile, 0, f->GetFilePath());
    const CString version = ReadCFileString(f);
    if (IsNewerStyleVersion(version, kToolVersion))
    {
        ReportNewerVersion(*f);
        return FALSE;
    }
    // Into a fresh record, so that a failure leaves this one as it was.
    CTool t;
    t.Nome = ReadCFileString(f);
    t.Descrizione = ReadCFileString(f);
    t.Tipo = ReadInt32(*f);
    t.Expanded = ReadByte(*f);
    t.Selected = ReadByte(*f);
    // A refusal by a nested list refuses this record too; the fields read so far vanish with t.
    if (!t.Children.ReadAtDepth(f, depth + 1))
        return FALSE;
    t.Number = ReadInt32(*f);
    t.Units = ReadInt32(*f);
    t.RateUnits = ReadInt32(*f);
    for (double* v : {&t.StepOver_mm, &t.SpindleSpeed, &t.FeedRate, &t.PlungRate, &t.StepDown_mm,
                      &t.DD_par_mm, &t.R_par_mm, &t.A_par_mm, &t.C_par_mm, &t.F_par_mm, &t.d_par_mm,
                      &t.s_par_mm, &t.HH_par_mm, &t.h_par_mm, &t.Spare1})
        *v = ReadDouble(*f);
    t.Spare2 = ReadInt32(*f);
    t.Spare3 = ReadDouble(*f);
    // The values are taken over once the last field has been read. The swap moves the new children
    // in without copying them, and the old ones are freed with t.
    CopyValues(t);
    Children.Swap(t.Children);
    return TRUE;
}
