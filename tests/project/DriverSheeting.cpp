/*
 * Lays the project's sheeting out flat, one drawing and picture for each side. The dense formers
 * are built and lofted first, since the pieces are computed against them, and the tolerance has to
 * be set between building the pieces and computing them. Copies of a side's pieces and outlines
 * are then stacked downwards in its drawing, while a frame grows with them for the picture. When
 * one side cannot be written, the other is still tried.
 */
#include "DriverSheeting.h"

#include "DenseFormers.h"
#include "DriverFiles.h"
#include "FormerFixture.h"

#include "core/RectD.h"
#include "drawing/CadDrawing.h"
#include "elements/SheetingPieces.h"
#include "project/Progetto.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
// The spacing of the dense formers as a fraction of the project's length.
constexpr double kDenseStep = 0.025;

// Each area is taken without its sign, so that outlines running in opposite directions add up
// instead of cancelling.
double PieceArea(CGVKCurves& c)
{
    double a = 0;
    for (CCadObject* o : c)
        a += std::fabs(o->GetArea());
    return a;
}
} // namespace

bool WriteSheetingPieces(CProgetto& p, const std::string& out)
{
    // Lofting is tried only on dense formers that were built. If either step fails, the function
    // returns before any file is written.
    if (!BuildDenseFormers(p) || !p.DenseFormers.ApplyLofting(5, FALSE))
    {
        std::fprintf(stderr, "the dense formers cannot be built: no sheeting pieces\n");
        return false;
    }
    CSheetingPieces pieces;
    pieces.Build(p, 1.0);
    // The tolerance the sheeting dialog sets before it computes: a share of the spacing of
    // the dense formers.
    const int divisions = static_cast<int>(std::lround(1.0 / kDenseStep));
    // Rounding gives 40 divisions even if 1 / 0.025 falls just short of 40. A length of 1000 mm
    // then gives 0.02 * 1000 / 41 = 0.488; from 2050 mm on the limit of 1.0 holds.
    const double tolerance = std::min(1.0, 0.02 * p.LunghezzaMM / (divisions + 1));
    for (int i = 0; i < pieces.GetSize(); ++i)
        pieces.GetAt(i)->Tolerance = tolerance;
    pieces.ComputeAll(p.DenseFormers);
    bool ok = true;
    for (int side = 0; side < 2; ++side)
    {
        CCadDrawing d;
        // The drawing gets an empty curve list first, because the copies below are added through
        // d.curves.
        d.SetCurves("", std::make_unique<CGVKCurves>());
        CRectD frame;
        bool first = true;
        // Each piece family below the one before, so that they do not cover each other.
        double dy = 0;
        for (int i = 0; i < pieces.GetSize(); ++i)
        {
            CSheetingPiece& piece = *pieces.GetAt(i);
            if (piece.Side != side)
                continue;
            std::printf("sheeting %s: formers %d..%d, %s, %.2f mm, tolerance %.3f: %d outlines, %d pieces, "
                        "area %.1f mm2\n",
                        piece.Name.GetString(), piece.First + 1, piece.Last + 1,
                        piece.Type == CSheetingPiece::kStraight ? "straight" : "curved", piece.Thickness,
                        piece.Tolerance, piece.Outlines.GetSize(), piece.Pieces.GetSize(),
                        PieceArea(piece.Pieces));
            CRectD extents;
            bool any = false;
            for (CGVKCurves* c : {&piece.Pieces, &piece.Outlines})
                for (CCadObject* o : *c)
                {
                    CRectD e;
                    o->GetExtents(&e);
                    // The first extents are assigned and only later ones united, so the result
                    // does not depend on the rectangle's start value.
                    if (any)
                        extents.UnionRect(extents, e);
                    else
                        extents = e;
                    any = true;
                }
            // A piece without any entity takes no room in the stack, and the next one can still be
            // the first.
            if (!any)
                continue;
            // The first piece stays where it is; later ones move so that their top lies at dy.
            // With a first piece from 50 down to -50, dy becomes -50 - 10 = -60, and a next piece
            // with its top at 30 is shifted by -90.
            const double shift = first ? 0 : dy - extents.top;
            for (CGVKCurves* c : {&piece.Pieces, &piece.Outlines})
                for (CCadObject* o : *c)
                {
                    // The copy is moved, not the original, so the sheeting piece keeps its own
                    // coordinates. One shift for pieces and outlines keeps them in register.
                    CCadObject* copy = d.curves->GetAt(d.curves->AddCopy(o, nullptr, kCurrentLayer));
                    copy->Move(0, shift);
                }
            extents.OffsetRect(0, shift);
            if (first)
                frame = extents;
            else
                frame.UnionRect(frame, extents);
            // The gap is a tenth of the piece's height, and at least 0.1 for very flat pieces.
            dy = extents.bottom - 0.1 * std::max(1.0, std::fabs(extents.Height()));
            first = false;
        }
        const std::string name = out + (side == 0 ? "sheeting_upper" : "sheeting_lower");
        // A side without entities still gets its files, with a fixed frame so that the picture has
        // an area to show.
        if (first)
            frame.SetRect(-10, -10, 10, 10);
        // A frame of 400 x 100 gets a margin of 0.05 * 400 + 5 = 25.
        const double margin = 0.05 * std::max(frame.Width(), std::fabs(frame.Height())) + 5;
        frame.InflateRect(margin, margin);
        d.curves->RecalcExtents(FALSE);
        // The checks run in order and stop at the first failure: the picture is made only once the
        // saved drawing loads again with the same number of entities.
        CCadDrawing back;
        const bool written =
            d.SaveFile((name + ".tn1").c_str(), FALSE) && back.LoadFile((name + ".tn1").c_str(), TRUE, 0) &&
            back.curves && back.curves->GetSize() == d.curves->GetSize() &&
            SavePicture(RenderFormerDrawings({{d.curves.get(), 0, 0}}, frame, 1000, 500), name + ".png");
        std::printf("sheeting side %d: %d entities -> %s.tn1, .png%s\n", side, d.curves->GetSize(),
                    name.c_str(), written ? "" : " (not written)");
        ok = ok && written;
    }
    return ok;
}
