/*
 * Runs a boolean operation on two meshes by turning them into bare triangle lists, passing those
 * to the corefinement and turning the pieces back into solids. The three public calls store their
 * arguments in members and set the type; Run then works from these members and the option fields.
 * When the operands' boxes do not meet, the corefinement is skipped and whole copies stand in for
 * its pieces. Failures found by Run end in Fail, which gives the 0 that callers see.
 */
#include "stl/StlBoolean.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "stl/MeshCorefine.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace
{
// The corners, rounded to the decimals when they are 0 or more.
CorefineSoup ToSoup(const CFacetList3D& facets, int decimals)
{
    // 12 decimals give a step of 1e-12; a negative count gives 0, which switches the rounding off
    // below.
    const double step = decimals >= 0 ? std::pow(10.0, -decimals) : 0;
    CorefineSoup soup;
    soup.reserve(static_cast<size_t>(facets.GetSize()));
    for (const auto& f : facets)
    {
        CorefineTriangle t{};
        for (int k = 0; k < 3; ++k)
        {
            // Rounding works on a copy, so the operand's own corner stays as it is. A corner with
            // a NaN or an infinity goes on unrounded.
            CPoint3D c = f->p[k];
            if (step > 0 && std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z))
                c.RoundToStep(step);
            t[static_cast<size_t>(k)] = {c.x, c.y, c.z};
        }
        soup.push_back(t);
    }
    return soup;
}

// Corner order is kept, and with it the side each facet faces.
std::unique_ptr<CStlSolid> FromSoup(const CorefineSoup& soup, const CString& name)
{
    auto solid = std::make_unique<CStlSolid>();
    solid->name = name;
    for (const CorefineTriangle& t : soup)
    {
        CFacet3D* f = solid->facets.AddNew();
        for (int k = 0; k < 3; ++k)
            f->p[k] = CPoint3D(t[static_cast<size_t>(k)][0], t[static_cast<size_t>(k)][1],
                               t[static_cast<size_t>(k)][2]);
    }
    return solid;
}

std::unique_ptr<CStlSolid> CopyOf(const CStlSolid& s)
{
    auto copy = std::make_unique<CStlSolid>();
    copy->name = s.name;
    copy->facets.Copy(s.facets);
    return copy;
}

// The cache is reset first because the facets may have changed since the box was last computed. A
// solid of 10 x 10 x 1e-8 counts as flat.
bool IsFlat(CStlSolid& s)
{
    CBox3D b;
    s.InvalidateCache();
    s.GetBounds(&b);
    return b.Width() < 1e-7 || b.Height() < 1e-7 || b.Depth() < 1e-7;
}
} // namespace

int CStlBoolean::Union(CStlSolid* a, CStlSolid* b, CStlSolidList* out, int oneSolid)
{
    operandA = a;
    operandB = b;
    result = out;
    type = 1;
    OneSolid = oneSolid;
    return Run();
}

int CStlBoolean::Difference(CStlSolid* a, CStlSolid* b, CStlSolidList* out, int oneSolid)
{
    operandA = a;
    operandB = b;
    result = out;
    type = 2;
    OneSolid = oneSolid;
    return Run();
}

int CStlBoolean::Intersection(CStlSolid* a, CStlSolid* b, CStlSolidList* out, int oneSolid)
{
    operandA = a;
    operandB = b;
    result = out;
    type = 3;
    OneSolid = oneSolid;
    return Run();
}

int CStlBoolean::Fail()
{
    if (ShowMessages)
        AfxMessageBox(LoadResString(64986), MB_ICONERROR);
    return 0;
}

int CStlBoolean::Run()
{
    // A solid cannot be combined with itself: the same pointer twice is refused like a null one.
    if (!operandA || !operandB || !result || operandA == operandB)
        return Fail();
    try
    {
        CStlSolid& a = *operandA;
        CStlSolid& b = *operandB;
        // The facets may have been edited directly, and the box test below must not use old
        // bounds.
        a.InvalidateCache();
        b.InvalidateCache();
        const int decimals = RoundOperands ? OperandDecimals : -1;
        const CorefineSoup sa = ToSoup(a.facets, decimals), sb = ToSoup(b.facets, decimals);
        // A union needs the surface of both operands, so FirstOperandOnly has no effect on it.
        const bool clipOnly = FirstOperandOnly && type != 1;
        // Built apart and handed over at the end, so that a failure leaves the list alone and
        // only the new solids are rounded, repaired or dropped.
        std::vector<std::unique_ptr<CStlSolid>> made;
        CBox3D ba, bb;
        a.GetBounds(&ba);
        b.GetBounds(&bb);
        if (!ba.Overlaps(bb))
        {
            // Apart: whole copies; the operands must still be what the operation takes.
            if (CheckCorefineOperand(sa, clipOnly) != CorefineStatus::ok ||
                CheckCorefineOperand(sb, false) != CorefineStatus::ok)
                return Fail();
            // A difference keeps A whole; an intersection adds nothing here and still returns 1.
            if (type == 1)
            {
                made.push_back(CopyOf(a));
                made.push_back(CopyOf(b));
            }
            else if (type == 2)
                made.push_back(CopyOf(a));
        }
        else
        {
            CorefineRequest request;
            request.type = type;
            request.firstOperandOnly = clipOnly;
            request.splitVolumes = !OneSolid;
            std::vector<CorefineSoup> pieces;
            if (CorefineSoups(sa, sb, request, &pieces) != CorefineStatus::ok)
                return Fail();
            for (const CorefineSoup& piece : pieces)
            {
                // Each piece takes A's name, whichever operand its facets come from.
                std::unique_ptr<CStlSolid> s = FromSoup(piece, a.name);
                if (RoundResult)
                {
                    // Rounding can collapse a thin facet to zero area, so the dropping has to come
                    // after it.
                    s->facets.RoundVertices(ResultDecimals);
                    s->facets.DropDegenerateIfClosed();
                }
                if (RepairResult)
                    s->facets.CheckAndRepair();
                s->InvalidateCache();
                // A shell of fewer than 4 facets holds no volume; a closed solid flat in one
                // direction neither (an open surface may well be flat).
                if ((!OneSolid && s->facets.GetSize() < 4) || (!clipOnly && IsFlat(*s)) ||
                    s->facets.GetSize() == 0)
                    continue;
                made.push_back(std::move(s));
            }
        }
        // This may delete the operands if they are in the list, so they must not be used from here
        // on.
        if (ClearResult)
            result->RemoveAll();
        for (auto& s : made)
            result->Add(std::move(s));
        return 1;
    }
    catch (...)
    {
        // Exceptions, such as running out of memory, become an ordinary failure and do not reach
        // the caller.
        return Fail();
    }
}
