/*
 * Loads and saves the tilted formers and their list, and derives the few values that follow
 * directly from the stored parameters. The list writes its count under its own section and each
 * former under a section numbered by its position, so loading rebuilds them in the same order. One
 * field table serves both directions, through a reader or a writer passed in as the visitor. PosMM
 * is not stored: UpdatePosMM must run after a load or a change of length or position.
 */
#include "project/OrdinataAngled.h"

#include "core/IniFile.h"
#include "project/FormerSettings.h"
#include "project/IniLists.h"
#include "project/Progetto.h"

#include <climits>
#include <cmath>

using formersettings::Reader;
using formersettings::Writer;

// Self is deduced as const when saving and non-const when loading. The defaults repeat the member
// initialisers in the header, so change both together.
template <class Self, class F> static void VisitHead(Self& o, const F& f)
{
    f("PosPerc", o.PosPerc, 0.0);
    f("Angolo", o.Angolo, 0.0);
    f("SpessoreMM", o.SpessoreMM, 3.0);
    f("TipoSplit", o.TipoSplit, 0);
    f("SmallSplit", o.SmallSplit, 1);
    f("SplittedByWingSlots", o.SplittedByWingSlots, 1);
    f("ApplicaSparSlots", o.ApplicaSparSlots, 1);
    formersettings::VisitHoleSettings(o, f);
}

template <class Self, class F> static void VisitTail(Self& o, const F& f)
{
    formersettings::VisitSplitSettings(o, f);
}

CString COrdinataAngled::GetIniSection(int index)
{
    return FormatString("OrdinataAngled_#%i", index);
}

void COrdinataAngled::LoadIni(CIniFile& ini, int index, std::vector<CString>* outOfRange)
{
    const CString section = GetIniSection(index);
    const Reader r{ini, section};
    VisitHead(*this, r);
    VisitTail(*this, r);
    CustomAlleggs.LoadIni(ini, section, "CustomAlleggs");
    Material.LoadIni(ini, 0, section);
    // The kinds the construction branches on: one outside its range takes its load default.
    formersettings::KeepInRange("TipoSplit", TipoSplit, 0, 7, 0, outOfRange);
    formersettings::KeepHoleAndSplitKindsInRange(*this, outOfRange);
}

void COrdinataAngled::SaveIni(CIniFile& ini, int index) const
{
    const CString section = GetIniSection(index);
    const Writer w{ini, section};
    VisitHead(*this, w);
    VisitTail(*this, w);
    CustomAlleggs.SaveIni(ini, section, "CustomAlleggs");
    Material.SaveIni(ini, 0, section);
}

void COrdinataAngled::UpdatePosMM(const CProgetto& project)
{
    // PosPerc is a fraction, not a percentage: 0.25 of a 1200 mm length gives 300.
    PosMM = project.LunghezzaMM * PosPerc;
}

double COrdinataAngled::GetInverseSin() const
{
    const double s = std::sin(Angolo);
    // Near zero the division is replaced by a large value of the same sign: 1e-8 gives 1e22, while
    // exactly 0 gives 0.
    if (std::fabs(s) <= 1e-7)
        return s * 1e30;
    return 1.0 / s;
}

double COrdinataAngled::GetInverseCos() const
{
    return 1.0 / std::cos(Angolo);
}

// The numbering differs from COrdinata::GetStageCurves: boxes are 6 here, 7 there.
CGVKCurves* COrdinataAngled::GetStageCurves(int number)
{
    switch (number)
    {
    case 0:
        return &CurvesFormerCuts;
    case 1:
        return &CurvesCanopySlots;
    case 2:
        return &CurvesSparSlots;
    case 3:
        return &CurvesDeckSlots;
    case 4:
        return &CurvesLightening;
    case 5:
        return &CurvesSplit;
    case 6:
        return &CurvesBoxes;
    default:
        return nullptr;
    }
}

COrdinataAngled* COrdinateAngled::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void COrdinateAngled::RemoveAt(int index)
{
    // Destroys the former, so pointers to it dangle, and later formers move down one index.
    if (index >= 0 && index < GetSize())
        m_items.erase(m_items.begin() + index);
}

COrdinataAngled* COrdinateAngled::AddNew()
{
    m_items.push_back(std::make_unique<COrdinataAngled>());
    return m_items.back().get();
}

void COrdinateAngled::LoadIni(CIniFile& ini)
{
    m_items.clear();
    const int n = inilists::BoundedSectionCount(ini, kSection, "Num", inilists::kMaxFormers);
    // Asking again with INT_MAX as the limit shows whether kMaxFormers cut the count.
    m_notAllRead = inilists::BoundedSectionCount(ini, kSection, "Num", INT_MAX) > n;
    std::vector<CString> outOfRange;
    for (int i = 0; i < n; ++i)
        AddNew()->LoadIni(ini, i, &outOfRange);
    formersettings::ReportOutOfRange(outOfRange);
}

void COrdinateAngled::SaveIni(CIniFile& ini) const
{
    ini.WriteInt(kSection, "Num", GetSize());
    for (int i = 0; i < GetSize(); ++i)
        m_items[static_cast<size_t>(i)]->SaveIni(ini, i);
}
