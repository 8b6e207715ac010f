// Interpolated copies of formers inserted between the formers of a list and at its ends.
#include "project/Ordinate.h"

#include "project/Progetto.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kSmall = 1e-7;
constexpr double kMinGap = 0.01;
// Copies between two formers at most (a step of a thousandth of the length over the whole
// fuselage), and in one call at most: an absurd step must not exhaust the memory.
constexpr int kMaxCopiesPerGap = 1000;
constexpr int kMaxCopiesPerCall = 10000;

// The integer part of the quotient, 0 when it is not a number, at most the cap.
int CountOf(double quotient)
{
    if (!std::isfinite(quotient))
        return 0;
    return static_cast<int>(std::min(std::fabs(quotient), static_cast<double>(kMaxCopiesPerGap)));
}

void AdjustDensified(COrdinata& c, const COrdinata& q, const COrdinata& r)
{
    c.Densified = 1;
    for (int k = 0; k < 4; ++k)
        if (c.TipoInterpRaggio[k] == 0)
            c.TipoInterpRaggio[k] = r.TipoInterpRaggio[k] > 0 ? r.TipoInterpRaggio[k] : 1;
    if (c.TipoInterpOffsetYPuntoRaccordo == 0)
    {
        if (q.TipoInterpOffsetYPuntoRaccordo > 0)
            c.TipoInterpOffsetYPuntoRaccordo = q.TipoInterpOffsetYPuntoRaccordo;
        else if (r.TipoInterpOffsetYPuntoRaccordo > 0)
            c.TipoInterpOffsetYPuntoRaccordo = r.TipoInterpOffsetYPuntoRaccordo;
        else
            c.TipoInterpOffsetYPuntoRaccordo = 1;
    }
    c.InterpSlantAngle = 1;
}

void JoinSheeting(COrdinata& c, const COrdinata& q, const COrdinata& r)
{
    for (int k = 0; k < 4; ++k)
    {
        if (q.TipoCoperturaParte[k] != r.TipoCoperturaParte[k] ||
            !(std::fabs(q.SpessoreCoperturaParteMM[k] - r.SpessoreCoperturaParteMM[k]) <= kSmall))
        {
            c.TipoCoperturaParte[k] = 0;
            c.SpessoreCoperturaParteMM[k] = 0;
        }
        c.TimeStampSpessoreCoperturaParteAvanti[k] = q.TimeStampSpessoreCoperturaParteDietro[k];
        c.TimeStampSpessoreCoperturaParteDietro[k] = r.TimeStampSpessoreCoperturaParteAvanti[k];
    }
}
} // namespace

void COrdinate::Densify(double step, int oddCount)
{
    const int count = GetSize();
    for (int i = 0; i < count; ++i)
        m_items[static_cast<size_t>(i)]->SourceIndex = i;
    int budget = kMaxCopiesPerCall;
    for (int i = 0; i + 1 < GetSize();)
    {
        COrdinata& q = *m_items[static_cast<size_t>(i)];
        COrdinata& r = *m_items[static_cast<size_t>(i + 1)];
        const double d = r.PosPerc - q.PosPerc;
        int n = 0;
        if (d >= kMinGap)
        {
            n = CountOf(d / step);
            // The front third of the list as it was is densified twice as much.
            if (q.SourceIndex < count / 3)
                n *= 2;
            if (oddCount && n > 0 && n % 2 == 0)
                ++n;
            n = std::min(n, budget);
            budget -= n;
        }
        // q and r keep their places in memory while copies go in between.
        for (int j = 1; j <= n; ++j)
        {
            InsertCopyAt(i + j, q);
            COrdinata& c = *m_items[static_cast<size_t>(i + j)];
            c.PosPerc = q.PosPerc + j * d / (n + 1);
            AdjustDensified(c, q, r);
            c.InterpolateControlPoints(*this, q, r);
            JoinSheeting(c, q, r);
        }
        i += n + 1;
    }
}

void COrdinate::ExtendToEnds(double step)
{
    if (m_items.empty())
        return;
    COrdinata& first = *m_items.front();
    const double a = first.PosPerc;
    if (a > kSmall)
    {
        const double q = a / step + 1;
        const int m = q > 0 ? CountOf(q) : 0;
        if (m > 0)
        {
            const double h = a / m;
            for (int i = 0; i < m; ++i)
            {
                InsertCopyAt(i, first);
                m_items[static_cast<size_t>(i)]->PosPerc = i * h;
            }
            InsertCopyAt(1, first);
            m_items[1]->PosPerc = h / 2;
        }
    }
    COrdinata& last = *m_items.back();
    const double b = last.PosPerc;
    if (b < 1.0 - kSmall)
    {
        const double q = (1.0 - b) / step + 1;
        const int m = q > 0 ? CountOf(q) : 0;
        if (m > 0)
        {
            const double h = (1.0 - b) / m;
            for (int i = 1; i <= m; ++i)
                m_items[static_cast<size_t>(AppendCopy(last))]->PosPerc = i == m ? 1.0 : b + i * h;
            InsertCopyAt(GetSize() - 1, last);
            m_items[static_cast<size_t>(GetSize() - 2)]->PosPerc = 1.0 - h / 2;
        }
    }
}
