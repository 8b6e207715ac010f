/*
 * Turns a project's sheeting settings into a fresh list of pieces, each with a side, a type, a
 * thickness and a range of formers. Build empties the list, adds the uniform or per-former pieces
 * and then the two thin ones, and finally stamps them with the Ids of their end formers. It fills
 * in settings only; ComputeAll has each piece work out its geometry and so belongs after Build.
 */
#include "elements/SheetingPieces.h"

#include "project/Ordinata.h"
#include "project/Ordinate.h"
#include "project/Progetto.h"

#include <cmath>

namespace
{
constexpr double kSmall = 1e-7;
constexpr double kThinThickness = 0.1;
} // namespace

CSheetingPiece* CSheetingPieces::GetAt(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

CSheetingPiece* CSheetingPieces::AddNew()
{
    m_items.push_back(std::make_unique<CSheetingPiece>());
    return m_items.back().get();
}

void CSheetingPieces::Build(const CProgetto& project, double tolerance)
{
    Build(project.Formers, project.TipoCopertura, project.SpessoreCoperturaUniformeMM, tolerance);
}

void CSheetingPieces::Build(const COrdinate& formers, int tipoCopertura, double uniformThickness,
                            double tolerance)
{
    RemoveAll();
    const int n = formers.GetSize();
    auto add = [&](const char* name, int side, int type, double thickness, int first, int last)
    {
        CSheetingPiece* p = AddNew();
        p->Name = name;
        p->Side = side;
        p->Type = type;
        p->Thickness = thickness;
        p->First = first;
        p->Last = last;
        p->Tolerance = tolerance;
        return p;
    };
    if (tipoCopertura == 1 && n > 1)
    {
        add("Upper", 0, CSheetingPiece::kCurved, uniformThickness, 0, n - 1);
        add("Lower", 1, CSheetingPiece::kCurved, uniformThickness, 0, n - 1);
    }
    if (tipoCopertura == 2 && n >= 2)
        for (int side = 0; side < 2; ++side)
        {
            // Former i and the next one join when type and thickness agree and the rear stamp of
            // the first equals the front stamp of the second; a zero stamp never joins. Former i +
            // 1 must exist, as neither pointer is checked.
            auto joined = [&](int i)
            {
                const COrdinata& f = *formers.GetAt(i);
                const COrdinata& g = *formers.GetAt(i + 1);
                return f.TipoCoperturaParte[side] > 0 && f.SpessoreCoperturaParteMM[side] > kSmall &&
                       f.TipoCoperturaParte[side] == g.TipoCoperturaParte[side] &&
                       std::fabs(f.SpessoreCoperturaParteMM[side] - g.SpessoreCoperturaParteMM[side]) <
                           kSmall &&
                       f.TimeStampSpessoreCoperturaParteDietro[side] ==
                           g.TimeStampSpessoreCoperturaParteAvanti[side] &&
                       f.TimeStampSpessoreCoperturaParteDietro[side] != 0;
            };
            int number = 0;
            for (int i = 0; i + 1 < n;)
            {
                if (!joined(i))
                {
                    ++i;
                    continue;
                }
                // With five formers joined 0-1, 1-2 and 3-4, the first run stops at j = 2 and the
                // second covers 3 to 4. Going on from j, not j + 1, lets the next run start on the
                // former that ended this one.
                int j = i + 1;
                while (j + 1 < n && joined(j))
                    ++j;
                const COrdinata& f = *formers.GetAt(i);
                const CString name = FormatString(side == 0 ? "Upper #%i" : "Lower #%i", ++number);
                add(name, side, f.TipoCoperturaParte[side], f.SpessoreCoperturaParteMM[side], i, j);
                i = j;
            }
        }
    add("Upper thin", 0, CSheetingPiece::kCurved, kThinThickness, 0, n - 1)->Thin = 1;
    add("Lower thin", 1, CSheetingPiece::kCurved, kThinThickness, 0, n - 1)->Thin = 1;
    // The thin pieces were added without looking at n, so this pass removes them when there are no
    // formers (Last is -1) or just one (both Ids equal). Erasing moves the next piece to k, hence
    // k advances only when a piece stays.
    for (size_t k = 0; k < m_items.size();)
    {
        CSheetingPiece& p = *m_items[k];
        const COrdinata* from = formers.GetAt(p.First);
        const COrdinata* to = formers.GetAt(p.Last);
        p.IdFrom = from ? from->Id : -1;
        p.IdTo = to ? to->Id : -1;
        if (!from || !to || p.IdFrom < 0 || p.IdTo < 0 || p.IdFrom == p.IdTo)
            m_items.erase(m_items.begin() + static_cast<long>(k));
        else
            ++k;
    }
}

void CSheetingPieces::ComputeAll(const COrdinate& formers)
{
    for (const auto& p : m_items)
        p->Compute(formers);
}
