// Queries of the former list: initial formers, position clamps, neighbours, values at an
// abscissa and the developed length of the top view.
#include "project/Ordinate.h"

#include "project/Progetto.h"

void COrdinate::CreateInitialFormers(int count, double frontMM, double rearMM, int preset)
{
    (void)count;
    (void)frontMM;
    (void)rearMM;
    (void)preset;
}

void COrdinate::ClampPosition(int index)
{
    (void)index;
}

void COrdinate::CheckAll()
{
}

BOOL COrdinate::BuildInnerSections()
{
    for (auto& f : m_items)
        if (!f->BuildInnerSection())
            return FALSE;
    return TRUE;
}

void COrdinate::PropagateInterpTypes(int index)
{
    (void)index;
}

void COrdinate::GetNeighbourPositions(int index, double* prev, double* next) const
{
    (void)index;
    (void)prev;
    (void)next;
}

void COrdinate::GetNeighbourLimitsMM(int index, double* prevMM, double* nextMM) const
{
    (void)index;
    (void)prevMM;
    (void)nextMM;
}

void COrdinate::GetNeighbourLimitsById(int id, double* prevMM, double* nextMM) const
{
    (void)id;
    (void)prevMM;
    (void)nextMM;
}

BOOL COrdinate::AllElliptic() const
{
    return TRUE;
}

double COrdinate::MaxAbsLowerY() const
{
    return 0.0;
}

double COrdinate::GetPlacementX(int index) const
{
    (void)index;
    return 0.0;
}

double COrdinate::GetFrontFaceX(int index) const
{
    (void)index;
    return 0.0;
}

double COrdinate::GetRearFaceX(int index) const
{
    (void)index;
    return 0.0;
}

void COrdinate::ClampRange(int* first, int* last) const
{
    (void)first;
    (void)last;
}

double COrdinate::SlantAngleAt(double x) const
{
    (void)x;
    return 0.0;
}

double COrdinate::HalfWidthAt(double x) const
{
    (void)x;
    return 0.0;
}

double COrdinate::PlanAngleAt(double x) const
{
    (void)x;
    return 0.0;
}

double COrdinate::GetDevelopedLength(double x) const
{
    return x;
}

double COrdinate::PositionFromDevelopedLength(double s) const
{
    return s;
}

void COrdinate::BackupFormerImages()
{
}

void COrdinate::RestoreFormerImages()
{
}
