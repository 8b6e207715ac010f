// The CAD view: the drawing commands of single shapes: circles, arcs, ellipses, rectangles,
// points, splines and single-line texts.
#include "cadeditor/ViewCad.h"
#include "cadeditor/ViewCadDrawSupport.h"
#include "drawgeom/Fillet.h"
#include "drawing/CadDrawing.h"
#include "platform/ui/StringTable.h"
#include "styles/TextStyle.h"

#include <cmath>

using namespace drawcmd;

namespace
{
constexpr double kPi = 3.14159265358979323846;
// 180 / pi. Text angles are kept in radians but shown and typed in degrees.
constexpr double kDegreesPerRadian = 57.29577951308232;

VERTEX Mid(const VERTEX& a, const VERTEX& b)
{
    return MakeVertex((a.x + b.x) / 2, (a.y + b.y) / 2);
}
} // namespace

// ---- CIRCLE ----

BOOL CViewCad::CircleStep(const VERTEX* p, const CString* word)
{
    const auto store = [this](GeoPoint centre, double r)
    {
        // The negated comparison also catches not-a-number. On refusal the step is unchanged, so
        // the last input can be given again.
        if (!(r > kMinSize) || !std::isfinite(r))
        {
            DrawInvalid(65105);
            return;
        }
        // Remembered as the default for the next circle, but only once it has passed the check.
        m_dDrawRadius = r;
        m_pCurvaDin1->SetCircle(centre, r);
        StoreDrawn(65185, 65186);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
    };
    const CString w = word ? *word : CString();
    switch (m_nStep)
    {
    case 720:
        if (p)
        {
            m_ptDraw[0] = *p;
            SetStepNumber(721, 65126, m_dDrawRadius, FALSE);
            return TRUE;
        }
        if (w == "3P")
            return SetStepId(725, 65130, FALSE);
        if (w == "2P")
            return SetStepId(723, 65128, FALSE);
        if (IsOption(w, "TTR"))
            return SetStepId(728, 65133, FALSE);
        return FALSE;
    case 721:
    case 722:
    {
        // In step 722 this variable holds a diameter until the store call halves it. With a last
        // radius of 4, Enter there means 8 and gives 4 again; typing 10 gives radius 5.
        double r = m_nStep == 721 ? m_dDrawRadius : 2 * m_dDrawRadius;
        if (p)
            r = Dist(m_ptDraw[0], *p);
        else if (m_nStep == 721 && IsOption(w, "DIAMETER"))
            return SetStepNumber(722, 65127, 2 * m_dDrawRadius, FALSE);
        else if (!w.IsEmpty() && !DrawValue(w, &r))
            return FALSE;
        store(Gp(m_ptDraw[0]), m_nStep == 722 ? r / 2 : r);
        return TRUE;
    }
    case 723:
        if (!p)
            return FALSE;
        m_ptDraw[0] = *p;
        return SetStepId(724, 65129, FALSE);
    case 724:
        if (!p)
            return FALSE;
        store(Gp(Mid(m_ptDraw[0], *p)), Dist(m_ptDraw[0], *p) / 2);
        return TRUE;
    case 725:
    case 726:
        if (!p)
            return FALSE;
        // Only the second point is compared here. The third is left to CircleThroughPoints in step
        // 727.
        if (m_nStep == 726 && Dist(*p, m_ptDraw[0]) <= kMinSize)
        {
            DrawInvalid(65103);
            return TRUE;
        }
        // Steps 725 and 726 fill entries 0 and 1.
        m_ptDraw[m_nStep - 725] = *p;
        return m_nStep == 725 ? SetStepId(726, 65131, FALSE) : SetStepId(727, 65132, FALSE);
    case 727:
    {
        if (!p)
            return FALSE;
        GeoPoint centre{};
        if (!CircleThroughPoints(Gp(m_ptDraw[0]), Gp(m_ptDraw[1]), Gp(*p), &centre))
        {
            DrawInvalid(65106);
            return TRUE;
        }
        // The radius is measured from the centre found to the point just given.
        store(centre, std::hypot(centre.x - p->x, centre.y - p->y));
        return TRUE;
    }
    case 728:
    case 729:
    {
        if (!p)
            return FALSE;
        CCadObject* o = PickDrawingObject(*p);
        // Objects that cannot take a fillet are refused at the pick, since step 730 gets the
        // circle from a fillet calculation.
        if (!o || !o->CanFillet())
        {
            DrawInvalid(65108);
            return TRUE;
        }
        // The places clicked are kept along with the ids, because the fillet calculation receives
        // them as its pick points.
        m_ptDraw[m_nStep - 728] = *p;
        (m_nStep == 728 ? m_nDrawPicked : m_nDrawPicked2) = o->id;
        return m_nStep == 728 ? SetStepId(729, 65134, FALSE) : SetStepNumber(730, 65135, m_dDrawRadius, TRUE);
    }
    case 730:
    {
        if (p)
            return TRUE;
        // Enter takes the last radius. A click in this step is consumed without effect.
        double r = m_dDrawRadius;
        if (!w.IsEmpty() && !DrawValue(w, &r))
            return FALSE;
        CCadDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        CCadObject* first = c ? c->FindById(m_nDrawPicked) : nullptr;
        CCadObject* second = c ? c->FindById(m_nDrawPicked2) : nullptr;
        if (!(r > kMinSize))
        {
            DrawInvalid(65105);
            return TRUE;
        }
        VERTEX centre{};
        FILLET_PARAMS f;
        f.other = second;
        f.pick1 = m_ptDraw[0];
        f.pick2 = m_ptDraw[1];
        f.radius = r;
        f.centre = &centre;
        // The order matters: both objects must exist and differ before ComputeFillet is called. It
        // writes the centre through the pointer in f, and the full circle is then made around it
        // with the given radius.
        if (!first || !second || first == second || !first->ComputeFillet(f))
        {
            DrawInvalid(65112);
            return TRUE;
        }
        store(Gp(centre), r);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ---- ARC ----

BOOL CViewCad::ArcStep(const VERTEX* p, const CString* word)
{
    const auto store = [this](BOOL made)
    {
        // A failed construction is cleared and reported, and the command stays at its step for
        // another try.
        if (!made)
        {
            m_pCurvaDin1->Clear(FALSE, FALSE);
            DrawInvalid(65106);
            return;
        }
        StoreDrawn(65187, 65188);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
    };
    const CString w = word ? *word : CString();
    // Returns whether two points are far enough apart and reports it when they are not. The
    // callers return TRUE either way, because the click has been dealt with.
    const auto distinct = [this](const VERTEX& q, const VERTEX& from)
    {
        if (Dist(q, from) > kMinSize)
            return true;
        DrawInvalid(65103);
        return false;
    };
    switch (m_nStep)
    {
    case 740:
        if (p)
        {
            m_ptDraw[0] = *p;
            return SetStepId(741, 65139, FALSE);
        }
        return IsOption(w, "CENTER") ? SetStepId(745, 65141, FALSE) : FALSE;
    case 741:
        if (p)
        {
            if (distinct(*p, m_ptDraw[0]))
            {
                m_ptDraw[1] = *p;
                SetStepId(742, 65140, FALSE);
            }
            return TRUE;
        }
        if (IsOption(w, "CENTER"))
            return SetStepId(743, 65141, FALSE);
        if (IsOption(w, "END"))
            return SetStepId(744, 65140, FALSE);
        return FALSE;
    case 742:
    {
        if (!p)
            return FALSE;
        GeoPoint centre{};
        // Checked before the arc is built, because points on one line have no circle through them.
        const BOOL round = CircleThroughPoints(Gp(m_ptDraw[0]), Gp(m_ptDraw[1]), Gp(*p), &centre);
        store(round && m_pCurvaDin1->SetArcThreePoints(Gp(m_ptDraw[0]), Gp(m_ptDraw[1]), Gp(*p)));
        return TRUE;
    }
    case 743:
    case 745:
        if (!p)
            return FALSE;
        // In step 743 the start is already known and the centre must differ from it. In step 745
        // the centre comes first, so there is nothing to compare with yet.
        if (m_nStep == 743 && !distinct(*p, m_ptDraw[0]))
            return TRUE;
        m_ptDraw[1] = *p;
        return m_nStep == 743 ? SetStepId(746, 65140, FALSE) : SetStepId(748, 65142, FALSE);
    case 748:
        if (!p)
            return FALSE;
        // Here the start follows the centre and goes into entry 0, so that step 746 finds the same
        // layout on both paths.
        if (distinct(*p, m_ptDraw[1]))
        {
            m_ptDraw[0] = *p;
            SetStepId(746, 65140, FALSE);
        }
        return TRUE;
    case 746:
        if (!p)
            return FALSE;
        if (distinct(*p, m_ptDraw[1]))
            store(m_pCurvaDin1->SetArcFromPoints(Gp(m_ptDraw[0]), Gp(m_ptDraw[1]), Gp(*p)));
        return TRUE;
    case 744:
        if (!p)
            return FALSE;
        if (distinct(*p, m_ptDraw[0]))
        {
            m_ptDraw[2] = *p;
            SetStepId(747, 65143, TRUE);
        }
        return TRUE;
    case 747:
    {
        if (p)
            return TRUE;
        // There is no default radius for an arc, so Enter is declined by DrawValue.
        double r = 0.0;
        if (!DrawValue(w, &r))
            return FALSE;
        const VERTEX& a = m_ptDraw[0];
        const VERTEX& b = m_ptDraw[2];
        const double half = Dist(a, b) / 2;
        // A circle through both ends needs a radius of at least half the chord. The small
        // allowance accepts a half circle despite rounding, and the limit at 0 below keeps the
        // square root valid for it.
        if (!(r > kMinSize) || r < half - kMinSize)
        {
            DrawInvalid(65105);
            return TRUE;
        }
        // The smaller arc, counter-clockwise from the start: its centre lies left of the chord.
        const double h = std::sqrt(std::max(0.0, r * r - half * half));
        // The unit vector along the chord; its left normal is (-uy, ux). For (0,0) to (6,0) with
        // radius 5, half is 3 and h is 4, so the centre is (3,4). Step 744 has ensured that the
        // chord is not zero.
        const double ux = (b.x - a.x) / (2 * half), uy = (b.y - a.y) / (2 * half);
        const GeoPoint centre{(a.x + b.x) / 2 - uy * h, (a.y + b.y) / 2 + ux * h};
        store(m_pCurvaDin1->SetArcFromPoints(Gp(a), centre, Gp(b)));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ---- ELLIPSE ----

BOOL CViewCad::EllipseStep(const VERTEX* p, const CString* word)
{
    const CString w = word ? *word : CString();
    switch (m_nStep)
    {
    case 750:
        if (p)
        {
            // Parked in entry 2, because entry 0 is meant for the centre, which is not known until
            // the other end is given.
            m_ptDraw[2] = *p;
            return SetStepId(751, 65147, FALSE);
        }
        return IsOption(w, "CENTER") ? SetStepId(753, 65149, FALSE) : FALSE;
    case 751:
    case 754:
        if (!p)
            return FALSE;
        if (Dist(*p, m_nStep == 751 ? m_ptDraw[2] : m_ptDraw[0]) <= kMinSize)
        {
            DrawInvalid(65103);
            return TRUE;
        }
        // m_ptDraw[0] the centre, m_ptDraw[1] an end of the first axis.
        if (m_nStep == 751)
            m_ptDraw[0] = Mid(m_ptDraw[2], *p);
        // For axis ends (0,0) and (8,0) the centre is (4,0) and this entry is (8,0), so the first
        // half-axis is 4.
        m_ptDraw[1] = *p;
        return SetStepId(752, 65148, FALSE);
    case 753:
        if (!p)
            return FALSE;
        m_ptDraw[0] = *p;
        return SetStepId(754, 65150, FALSE);
    case 752:
    {
        // A click counts by its distance from the centre only. A typed length is required
        // otherwise, as no default is offered.
        double b = 0.0;
        if (p)
            b = Dist(m_ptDraw[0], *p);
        else if (!DrawValue(w, &b))
            return FALSE;
        const double a = Dist(m_ptDraw[0], m_ptDraw[1]);
        if (!(b > kMinSize))
        {
            DrawInvalid(65104);
            return TRUE;
        }
        const double rot = std::atan2(m_ptDraw[1].y - m_ptDraw[0].y, m_ptDraw[1].x - m_ptDraw[0].x);
        // The longer half-axis goes first. With 4 along the x axis and 6 for the second, the call
        // gets 6 and 4 with the rotation turned by a quarter.
        if (b > a)
            m_pCurvaDin1->SetEllipse(Gp(m_ptDraw[0]), b, a, rot + kPi / 2);
        else
            m_pCurvaDin1->SetEllipse(Gp(m_ptDraw[0]), a, b, rot);
        StoreDrawn(65189, 65190);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// ---- RECTANGLE ----

BOOL CViewCad::RectangleStep(const VERTEX* p, const CString* word)
{
    const CString w = word ? *word : CString();
    const auto firstCorner = [this] { return SetStepId(760, 65153, FALSE); };
    switch (m_nStep)
    {
    case 760:
        if (p)
        {
            m_ptDraw[0] = *p;
            return SetStepId(761, 65154, FALSE);
        }
        if (IsOption(w, "CHAMFER"))
            return SetStepNumber(762, 65155, m_dRectChamfer1, TRUE);
        if (IsOption(w, "FILLET"))
            return SetStepNumber(764, 65157, m_dRectFillet, TRUE);
        return FALSE;
    case 761:
    {
        if (!p)
            return FALSE;
        const double width = p->x - m_ptDraw[0].x, height = p->y - m_ptDraw[0].y;
        // A rectangle flat in either direction counts as not made, like one the curve refuses to
        // build. A fillet above 0 takes precedence over the chamfers.
        const int made =
            std::fabs(width) <= kMinSize || std::fabs(height) <= kMinSize ? 0
            : m_dRectFillet > 0
                ? m_pCurvaDin1->SetRoundedRectangle(m_ptDraw[0], width, height, m_dRectFillet)
                : m_pCurvaDin1->SetRectangle(m_ptDraw[0], width, height, m_dRectChamfer1, m_dRectChamfer2);
        if (!made)
        {
            DrawInvalid(65103);
            return TRUE;
        }
        StoreDrawn(65191, 65192);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    case 762:
    case 763:
    case 764:
    {
        if (p)
            return TRUE;
        // Enter keeps the current value of whichever setting the step asks for. Zero is valid and
        // gives plain corners.
        double v = m_nStep == 762 ? m_dRectChamfer1 : m_nStep == 763 ? m_dRectChamfer2 : m_dRectFillet;
        if (!w.IsEmpty() && !DrawValue(w, &v))
            return FALSE;
        if (v < 0)
        {
            DrawInvalid(65104);
            return TRUE;
        }
        if (m_nStep == 762)
        {
            m_dRectChamfer1 = v;
            // The second chamfer length is offered as last used or, if there is none, equal to the
            // first, so Enter gives a symmetric chamfer.
            return SetStepNumber(763, 65156, m_dRectChamfer2 > 0 ? m_dRectChamfer2 : v, TRUE);
        }
        if (m_nStep == 763)
        {
            // Chamfer and fillet exclude each other, so setting one resets the other. Without this
            // an old fillet would go on hiding the new chamfer.
            m_dRectChamfer2 = v;
            m_dRectFillet = 0.0;
        }
        else
        {
            m_dRectFillet = v;
            m_dRectChamfer1 = m_dRectChamfer2 = 0.0;
        }
        return firstCorner();
    }
    default:
        return FALSE;
    }
}

// ---- POINT ----

BOOL CViewCad::PointStep(const VERTEX* p, const CString*)
{
    // Words are not taken, not even the empty one of Enter, so ending the command is left to the
    // caller.
    if (m_nStep != 770 || !p)
        return FALSE;
    CCadPointParams params;
    params.x = p->x;
    params.y = p->y;
    params.size = 1.0;
    m_pCurvaDin1->SetPointObject(params);
    StoreDrawn(65193, 65194);
    // One point after another until Enter.
    SetStepId(770, 65160, FALSE);
    return TRUE;
}

// ---- SPLINE ----

BOOL CViewCad::SplineStep(const VERTEX* p, const CString* word)
{
    const auto nextPrompt = [this] { SetStepId(776, m_Punti.GetSize() >= 2 ? 65164 : 65101, FALSE); };
    const auto store = [this](BOOL closed)
    {
        CVertexList pts;
        pts.Copy(m_Punti);
        // If the curve cannot be built, the points are kept and the command stays in step 776, so
        // the user can take a point back or add another.
        if (!(closed ? m_pCurvaDin1->SetSplineFromList(&pts) : m_pCurvaDin1->SetSpline(&pts)))
        {
            m_pCurvaDin1->Clear(FALSE, FALSE);
            DrawInvalid(65103);
            return;
        }
        StoreDrawn(65195, 65196);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
    };
    if (p)
    {
        if (m_nStep == 775)
        {
            m_Punti.RemoveAll();
            m_Punti.AddCopy(p);
            nextPrompt();
            return TRUE;
        }
        if (m_nStep != 776)
            return FALSE;
        if (Dist(*p, *m_Punti[m_Punti.GetSize() - 1]) <= kMinSize)
        {
            DrawInvalid(65103);
            return TRUE;
        }
        m_Punti.AddCopy(p);
        nextPrompt();
        return TRUE;
    }
    if (m_nStep != 776)
        return FALSE;
    const CString& w = *word;
    if (w.IsEmpty())
    {
        // Enter finishes the spline from two points on. With a single point the command ends and
        // stores nothing.
        if (m_Punti.GetSize() >= 2)
            store(FALSE);
        else
            EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    if (IsOption(w, "UNDO"))
    {
        m_Punti.RemoveAt(m_Punti.GetSize() - 1);
        // Going back to step 775 as the list runs empty protects the access to the last point in
        // step 776.
        if (m_Punti.IsEmpty())
            SetStepId(775, 65100, FALSE);
        else
            nextPrompt();
        return TRUE;
    }
    // A closed spline needs three points; with fewer the word is declined.
    if (IsOption(w, "CLOSE") && m_Punti.GetSize() >= 3)
    {
        store(TRUE);
        return TRUE;
    }
    return FALSE;
}

// ---- TEXT ----

BOOL CViewCad::TextStep(const VERTEX* p, const CString* word)
{
    const CString w = word ? *word : CString();
    switch (m_nStep)
    {
    case 780:
        if (!p)
            return FALSE;
        m_ptDraw[0] = *p;
        return SetStepNumber(781, 65167, m_dTextHeight, FALSE);
    case 781:
    {
        double h = m_dTextHeight;
        // A click gives the height as its distance from the text position.
        if (p)
            h = Dist(m_ptDraw[0], *p);
        else if (!w.IsEmpty() && !DrawValue(w, &h))
            return FALSE;
        if (!(h > kMinSize))
        {
            DrawInvalid(65104);
            return TRUE;
        }
        m_dTextHeight = h;
        return SetStepNumber(782, 65168, m_dTextAngle * kDegreesPerRadian, FALSE);
    }
    case 782:
    {
        // In radians, as stored. Enter keeps it without a conversion to degrees and back.
        double angle = m_dTextAngle;
        if (p)
        {
            if (Dist(m_ptDraw[0], *p) <= kMinSize)
            {
                DrawInvalid(65103);
                return TRUE;
            }
            angle = std::atan2(p->y - m_ptDraw[0].y, p->x - m_ptDraw[0].x);
        }
        else if (!w.IsEmpty())
        {
            double degrees = 0.0;
            // Typed angles are in degrees: 90 becomes about 1.5708. Coordinates are declined
            // rather than evaluated as an angle.
            if (LooksLikePoint(w) || !EvaluateAngle(w, &degrees) || !std::isfinite(degrees))
                return FALSE;
            angle = degrees / kDegreesPerRadian;
        }
        m_dTextAngle = angle;
        SetStepId(783, 65169, TRUE);
        // The text is the whole typed line, blanks included.
        m_nSavedMultipleWords = m_bMultipleWords;
        m_bMultipleWords = FALSE;
        return TRUE;
    }
    case 783:
    {
        if (p)
            return TRUE;
        // Word splitting is restored before anything else, so it is right again whether the text
        // is stored or the command ends empty. DrawCommandWord and StartDrawRow do the same when
        // this step is left another way.
        if (m_nSavedMultipleWords >= 0)
        {
            m_bMultipleWords = m_nSavedMultipleWords;
            m_nSavedMultipleWords = -1;
        }
        if (w.IsEmpty())
        {
            EndCommand(TRUE, TRUE, FALSE, TRUE);
            return TRUE;
        }
        CCadDrawing* d = GetDrawing();
        CGVKCurves* c = d ? d->GetCurves() : nullptr;
        CTextStyleTable* styles = c ? c->GetTextStyles() : nullptr;
        // The style named "Standard" is preferred, then the first of the table, then the
        // default-constructed one below, so a drawing without styles can still take text.
        const CTextStyle* style = styles ? styles->Find("Standard") : nullptr;
        if (!style && styles)
            style = styles->GetAt(0);
        const CTextStyle fallback;
        // Alignment 2: left on the base line.
        m_pCurvaDin1->SetText(w, m_ptDraw[0], m_dTextAngle, 0.0, 2, m_dTextHeight, style ? *style : fallback);
        StoreDrawn(65197, 65198);
        EndCommand(TRUE, TRUE, FALSE, TRUE);
        return TRUE;
    }
    default:
        return FALSE;
    }
}
