/*
 * Holds the record of one former: it stores its parameters in an INI section, copies them between
 * records and works out its measures in millimetres. Three visitor templates list the stored
 * members once, and loading, saving and copying all go through them, so a member added there takes
 * part in all three. The measures build on each other: ComputeFromOutlines reads station, heights
 * and half width from the project's curves, ComputeCorners turns them into corners or semi-axes,
 * and RadiusFromPerc needs those results. PercFromRadius goes the other way, from radius to
 * fraction.
 */
#include "project/Ordinata.h"

#include "core/IniFile.h"
#include "project/FormerSettings.h"
#include "project/IniLists.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>

namespace
{
// LoadIni raises any thinner sheeting to this value, so a stored 0 or 0.2 becomes 0.5.
constexpr double kMinSheetingMM = 0.5;
constexpr double kSmall = 1e-7;

using formersettings::Reader;
using formersettings::Writer;

// Indexed("TipoRound", 1) gives "TipoRound1".
CString Indexed(const char* name, int i)
{
    return FormatString("%s%i", name, i);
}
} // namespace

// The keys in their stored order, split where the curves and the holes go.
template <class Self, class F> static void VisitHead(Self& o, const F& f)
{
    // Each call hands over the key, the member and its default. The default must have the member's
    // type (0 for a whole number, 0.0 for a double), because CopyParametersFrom picks its overload
    // by it.
    f("Id", o.Id, 0);
    f("PosPerc", o.PosPerc, 0.0);
    f("TipoOrdinata", o.TipoOrdinata, 0);
    for (int k = 0; k < 4; ++k)
        f(Indexed("m_RaggioPerc", k), o.m_RaggioPerc[k], 0.0);
    f("TipoRound0", o.TipoRound0, 0);
    f("TipoRound1", o.TipoRound1, 0);
    for (int k = 0; k < 4; ++k)
        f(Indexed("TipoInterpRaggio", k), o.TipoInterpRaggio[k], 0);
    f("SlantAngle", o.SlantAngle, 0.0);
    f("InterpSlantAngle", o.InterpSlantAngle, 1);
    f("InterpControlPoints", o.InterpControlPoints, 0);
}

template <class Self, class F> static void VisitMiddle(Self& o, const F& f)
{
    // Part 3 has a default of 1.0 where the other three have 3.0.
    static const double kSheetingLoad[4] = {3.0, 3.0, 3.0, 1.0};
    f("FORCE_TRUE_CIRCLE", o.FORCE_TRUE_CIRCLE, 0);
    f("FORCE_DIAMETER", o.FORCE_DIAMETER, 0);
    f("ForcedDiameterValueMM", o.ForcedDiameterValueMM, 60.0);
    f("OffsetYPuntoRaccordoPerc", o.OffsetYPuntoRaccordoPerc, 0.0);
    f("TipoInterpOffsetYPuntoRaccordo", o.TipoInterpOffsetYPuntoRaccordo, 0);
    for (int k = 0; k < 4; ++k)
        f(Indexed("TipoCoperturaParte", k), o.TipoCoperturaParte[k], 0);
    for (int k = 0; k < 4; ++k)
        f(Indexed("SpessoreCoperturaParteMM", k), o.SpessoreCoperturaParteMM[k], kSheetingLoad[k]);
    for (int k = 0; k < 4; ++k)
        f(Indexed("TimeStampSpessoreCoperturaParteAvanti", k), o.TimeStampSpessoreCoperturaParteAvanti[k], 1);
    for (int k = 0; k < 4; ++k)
        f(Indexed("TimeStampSpessoreCoperturaParteDietro", k), o.TimeStampSpessoreCoperturaParteDietro[k], 1);
    formersettings::VisitHoleSettings(o, f);
}

template <class Self, class F> static void VisitTail(Self& o, const F& f)
{
    formersettings::VisitSplitSettings(o, f);
    // The key has a dot where the member has none. The key text is what stored files contain, so
    // it must stay as it is even if the member is renamed.
    f("PuntoUpperImmaginePixel.x", o.PuntoUpperImmaginePixelX, 0);
    f("PuntoUpperImmaginePixel.y", o.PuntoUpperImmaginePixelY, 0);
    f("PuntoLowerImmaginePixel.x", o.PuntoLowerImmaginePixelX, 0);
    f("PuntoLowerImmaginePixel.y", o.PuntoLowerImmaginePixelY, 0);
    f("ImageWidth", o.ImageWidth, 0);
    f("ImageHeight", o.ImageHeight, 0);
    f("iColorCurvaEsterna", o.iColorCurvaEsterna, 5);
    f("SpessoreMM", o.SpessoreMM, 3.0);
    f("SplittedByWingSlots", o.SplittedByWingSlots, 1);
    f("ApplicaSparSlots", o.ApplicaSparSlots, 1);
    f("ApplicaSideSlotsSingle", o.ApplicaSideSlotsSingle, 0);
    f("SideSlotsSingleLenPerc", o.SideSlotsSingleLenPerc, 0.3);
    f("ApplicaSideSlotsDouble", o.ApplicaSideSlotsDouble, 0);
    f("SideSlotsDoubleLenPerc", o.SideSlotsDoubleLenPerc, 0.2);
    f("SideSlotsDoubleDistancePerc", o.SideSlotsDoubleDistancePerc, 0.1);
    f("ApplicaSideSlotsOnlyToInternal", o.ApplicaSideSlotsOnlyToInternal, 0);
    for (int j = 0; j < 2; ++j)
        f(Indexed("ScalettoRefSparIdA_Local_", j), o.ScalettoRefSparIdA_Local[j], -2);
    for (int j = 0; j < 2; ++j)
        f(Indexed("ScalettoRefSparIdB_Local_", j), o.ScalettoRefSparIdB_Local[j], -2);
    // The default 2 is also the value KeepKindsInRange falls back on for these two members.
    for (int j = 0; j < 2; ++j)
        f(Indexed("ShapeScaletto_Local_", j), o.ShapeScaletto_Local[j], 2);
}

COrdinata::COrdinata() = default;
COrdinata::~COrdinata() = default;

// Index 3 gives "Ordinata_#3".
CString COrdinata::GetIniSection(int index)
{
    return FormatString("Ordinata_#%i", index);
}

// The points are written for type 0 with TipoRound0 at 2, unless both upper radii and the control
// points have a non-zero interpolation setting. With TipoInterpRaggio 1 and 1 and
// InterpControlPoints 1 they are left out; setting any of the three to 0 writes them.
bool COrdinata::WritesUpper() const
{
    return TipoOrdinata == 0 && TipoRound0 == 2 &&
           (TipoInterpRaggio[0] == 0 || TipoInterpRaggio[1] == 0 || InterpControlPoints == 0);
}

// The same rule for the lower half, with radii 2 and 3 and TipoRound1.
bool COrdinata::WritesLower() const
{
    return TipoOrdinata == 0 && TipoRound1 == 2 &&
           (TipoInterpRaggio[2] == 0 || TipoInterpRaggio[3] == 0 || InterpControlPoints == 0);
}

// The enum-like values the construction steps branch on or index with: one outside its
// range takes its load default.
static void KeepKindsInRange(COrdinata& o, std::vector<CString>* outOfRange)
{
    using formersettings::KeepInRange;
    // A stored 5, for example, becomes 0. The code below compares this value with 0 and 1, and the
    // mold sampling compares it with 0.
    KeepInRange("TipoOrdinata", o.TipoOrdinata, 0, 1, 0, outOfRange);
    KeepInRange("TipoRound0", o.TipoRound0, 0, 2, 0, outOfRange);
    KeepInRange("TipoRound1", o.TipoRound1, 0, 2, 0, outOfRange);
    for (int k = 0; k < 4; ++k)
        KeepInRange(Indexed("TipoInterpRaggio", k), o.TipoInterpRaggio[k], 0, 3, 0, outOfRange);
    KeepInRange("TipoInterpOffsetYPuntoRaccordo", o.TipoInterpOffsetYPuntoRaccordo, 0, 2, 0, outOfRange);
    for (int k = 0; k < 4; ++k)
        KeepInRange(Indexed("TipoCoperturaParte", k), o.TipoCoperturaParte[k], 0, 2, 0, outOfRange);
    formersettings::KeepHoleAndSplitKindsInRange(o, outOfRange);
    for (int j = 0; j < 2; ++j)
        KeepInRange(Indexed("ShapeScaletto_Local_", j), o.ShapeScaletto_Local[j], 0, 6, 2, outOfRange);
}

// Reads in the order in which SaveIni writes. The control points are asked for in every case,
// though SaveIni writes them only under WritesUpper and WritesLower. The limits are applied last,
// once all values are in.
void COrdinata::LoadIni(CIniFile& ini, int index, std::vector<CString>* outOfRange)
{
    const CString section = GetIniSection(index);
    const Reader r{ini, section};
    VisitHead(*this, r);
    Upper.LoadIni(ini, section, "Upper");
    Lower.LoadIni(ini, section, "Lower");
    VisitMiddle(*this, r);
    CustomAlleggs.LoadIni(ini, section, "CustomAlleggs");
    VisitTail(*this, r);
    Material.LoadIni(ini, 0, section);
    for (double& t : SpessoreCoperturaParteMM)
        if (t < kMinSheetingMM)
            t = kMinSheetingMM;
    KeepKindsInRange(*this, outOfRange);
}

void COrdinata::SaveIni(CIniFile& ini, int index) const
{
    const CString section = GetIniSection(index);
    const Writer w{ini, section};
    VisitHead(*this, w);
    if (WritesUpper())
        Upper.SaveIni(ini, section, "Upper");
    if (WritesLower())
        Lower.SaveIni(ini, section, "Lower");
    VisitMiddle(*this, w);
    CustomAlleggs.SaveIni(ini, section, "CustomAlleggs");
    VisitTail(*this, w);
    Material.SaveIni(ini, 0, section);
}

// Walks both records with the same visitors, collects the addresses of their members and copies
// them pair by pair. Shape, OutlinePart and the mold sample runs are not copied.
void COrdinata::CopyParametersFrom(const COrdinata& src)
{
    if (&src == this)
        return;
    // Members pair up by visiting both records in the same order.
    std::vector<const void*> from;
    std::vector<void*> to;
    std::vector<int> kind;
    struct Collect
    {
        std::vector<const void*>* list;
        std::vector<int>* kinds;
        // The address kept must be that of the member itself. A new combination of key and member
        // type needs its own overload, otherwise a conversion could hand over a temporary whose
        // address is dead after the call.
        void operator()(const CString&, const int& v, int) const { Add(&v, 0); }
        void operator()(const char*, const int& v, int) const { Add(&v, 0); }
        void operator()(const char*, const short& v, int) const { Add(&v, 1); }
        void operator()(const CString&, const double& v, double) const { Add(&v, 2); }
        void operator()(const char*, const double& v, double) const { Add(&v, 2); }
        void Add(const void* p, int k) const
        {
            list->push_back(p);
            if (kinds)
                kinds->push_back(k);
        }
    };
    std::vector<const void*> toConst;
    const Collect a{&from, &kind};
    // The kinds are taken from the source walk alone. That works as long as the visitors do not
    // branch on member values: if they did, the two lists could differ in length or order and
    // values would land in the wrong members.
    const Collect b{&toConst, nullptr};
    VisitHead(src, a);
    VisitMiddle(src, a);
    VisitTail(src, a);
    VisitHead(static_cast<const COrdinata&>(*this), b);
    VisitMiddle(static_cast<const COrdinata&>(*this), b);
    VisitTail(static_cast<const COrdinata&>(*this), b);
    for (size_t i = 0; i < from.size(); ++i)
    {
        // Casting const away is allowed here because the address belongs to *this, which is not
        // const in this method.
        void* dst = const_cast<void*>(toConst[i]);
        if (kind[i] == 0)
            *static_cast<int*>(dst) = *static_cast<const int*>(from[i]);
        else if (kind[i] == 1)
            *static_cast<short*>(dst) = *static_cast<const short*>(from[i]);
        else
            *static_cast<double*>(dst) = *static_cast<const double*>(from[i]);
    }
    // The visitors do not hand these four over, so each is copied by its own call.
    Upper.CopyFrom(src.Upper);
    Lower.CopyFrom(src.Lower);
    CustomAlleggs.CopyFrom(src.CustomAlleggs);
    Material.CopyFrom(src.Material);

    // These measures are derived and not stored in the INI section. Without these lines the copy
    // would keep its old ones until they are computed again.
    PosMM = src.PosMM;
    YUpperMM = src.YUpperMM;
    YLowerMM = src.YLowerMM;
    HeightMM = src.HeightMM;
    HalfWidthMM = src.HalfWidthMM;
    HalfWidthUpperMM = src.HalfWidthUpperMM;
    HalfWidthLowerMM = src.HalfWidthLowerMM;
    for (int k = 0; k < 4; ++k)
    {
        RadiusMM[k] = src.RadiusMM[k];
        SheetThicknessMM[k] = src.SheetThicknessMM[k];
    }
    CornerPoints.Copy(src.CornerPoints);
    YJointMM = src.YJointMM;
    SemiAxisXMM = src.SemiAxisXMM;
    SemiAxisUpperMM = src.SemiAxisUpperMM;
    SemiAxisLowerMM = src.SemiAxisLowerMM;
}

// A length of 1200 mm and a PosPerc of 0.25 put the former at 300 mm.
void COrdinata::UpdatePosMM(const CProgetto& project)
{
    PosMM = project.LunghezzaMM * PosPerc;
}

// Gives 0 when the curves have no point at x, which the caller cannot tell from a point at height
// 0.
static double YAt(CGVKCurves& curves, double x)
{
    VERTEX v;
    return curves.GetPointAtX(x, &v) ? v.y : 0.0;
}

// The station comes first, since all three outlines are read at PosMM. The y of the top view
// outline is the half width. CheckJoint runs last, when the heights are known.
void COrdinata::ComputeFromOutlines(CProgetto& project, int index)
{
    UpdatePosMM(project);
    YUpperMM = YAt(project.SideUpperCurves, PosMM);
    YLowerMM = YAt(project.SideLowerCurves, PosMM);
    HalfWidthMM = YAt(project.TopRightCurves, PosMM);
    HeightMM = YUpperMM - YLowerMM;
    if (TipoInterpOffsetYPuntoRaccordo == 0)
        CheckJoint(project, index);
}

void COrdinata::ComputeCorners(CProgetto& project, int index)
{
    (void)project;
    (void)index;
    // The half width read from the outline holds at y = 0, and the slant adds tan(angle) for each
    // millimetre of height. With 45 degrees, half width 50, YUpperMM 30 and YLowerMM -20, the
    // upper half width is 80 and the lower one 30.
    if (TipoOrdinata == 0)
    {
        const double t = std::tan(SlantAngle * M_PI / 180.0);
        HalfWidthUpperMM = HalfWidthMM + t * YUpperMM;
        HalfWidthLowerMM = HalfWidthMM + t * YLowerMM;
        CornerPoints.RemoveAll();
        // The corners go round from the lower one at -x to the lower and upper ones at +x and back
        // to the upper one at -x.
        const VERTEX corners[4] = {{-HalfWidthLowerMM, YLowerMM, 1, 0, 0},
                                   {HalfWidthLowerMM, YLowerMM, 1, 0, 0},
                                   {HalfWidthUpperMM, YUpperMM, 1, 0, 0},
                                   {-HalfWidthUpperMM, YUpperMM, 1, 0, 0}};
        for (const VERTEX& c : corners)
            CornerPoints.AddCopy(&c);
        return;
    }
    // A forced circle keeps the middle height and replaces the measures read from the outlines.
    // From 40 and -10 come centre 15 and radius 25; a forced diameter of 60 gives radius 30, so
    // the top is 45 and the bottom -15. FORCE_DIAMETER has no effect without FORCE_TRUE_CIRCLE.
    if (FORCE_TRUE_CIRCLE)
    {
        const double r = FORCE_DIAMETER ? ForcedDiameterValueMM / 2.0 : (YUpperMM - YLowerMM) / 2.0;
        const double c = (YUpperMM + YLowerMM) / 2.0;
        HalfWidthMM = r;
        YUpperMM = c + r;
        YLowerMM = c - r;
        YJointMM = c;
    }
    // Has to follow the circle block, which may have changed the width, both heights and the
    // joint. For a circle all three semi-axes come out equal to the radius.
    SemiAxisXMM = HalfWidthMM;
    HalfWidthUpperMM = HalfWidthMM;
    HalfWidthLowerMM = HalfWidthMM;
    SemiAxisUpperMM = YUpperMM - YJointMM;
    SemiAxisLowerMM = YJointMM - YLowerMM;
}

// Radii 0 and 2 are measured against the upper and lower half width, 1 and 3 against the full
// height. Any other k gives 0.
double COrdinata::GetRadiusReference(int k) const
{
    switch (k)
    {
    case 0:
        return HalfWidthUpperMM;
    case 2:
        return HalfWidthLowerMM;
    case 1:
    case 3:
        return HeightMM;
    default:
        return 0.0;
    }
}

// For type 0 a fraction of 0.2 and a reference of 50 give a radius of 10. Other types ignore the
// fractions and take the semi-axes, so ComputeCorners must have run first.
void COrdinata::RadiusFromPerc(const CProgetto& project, int k)
{
    (void)project;
    if (k < 0 || k > 3)
        return;
    if (TipoOrdinata == 0)
    {
        RadiusMM[k] = m_RaggioPerc[k] * GetRadiusReference(k);
        return;
    }
    const double elliptic[4] = {SemiAxisXMM, SemiAxisUpperMM, SemiAxisXMM, SemiAxisLowerMM};
    RadiusMM[k] = elliptic[k];
}

// Turns a radius back into the stored fraction for type 0: 10 against 50 gives 0.2. A reference
// below 1e-7 gives 0 instead of a division by almost nothing.
void COrdinata::PercFromRadius(const CProgetto& project, int k)
{
    (void)project;
    if (k < 0 || k > 3)
        return;
    if (TipoOrdinata == 0)
    {
        const double l = GetRadiusReference(k);
        m_RaggioPerc[k] = l >= kSmall ? RadiusMM[k] / l : 0.0;
        return;
    }
    if (TipoOrdinata != 1)
        return;
    // A null height leaves the side fractions as they were.
    const double h = std::fabs(HeightMM) >= kSmall ? HeightMM : 0.0;
    // For type 1 the horizontal fractions are fixed at 1, and the vertical ones are shares of the
    // height: a semi-axis of 30 in a height of 50 gives 0.6.
    if (k == 0 || k == 2)
        m_RaggioPerc[k] = 1.0;
    else if (h != 0.0)
        m_RaggioPerc[k] = (k == 1 ? SemiAxisUpperMM : SemiAxisLowerMM) / h;
}
