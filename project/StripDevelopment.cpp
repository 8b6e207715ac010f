// The flat development of a sheeting strip between two neighbouring formers.
#include "project/Ordinata.h"

int COrdinata::AddHalfWidthAtY(CVertexList* out, double y) const
{
    (void)out;
    (void)y;
    return 0;
}

int COrdinata::DivideFromAxis(CVertexList* out, CCadObject* edge, int count) const
{
    (void)out;
    (void)edge;
    (void)count;
    return 0;
}

int COrdinata::PlaceTriangleVertex(VERTEX* p, VERTEX q, const VERTEX* a, const VERTEX* b, const VERTEX* next,
                                   double depth)
{
    (void)p;
    (void)q;
    (void)a;
    (void)b;
    (void)next;
    (void)depth;
    return 0;
}

int COrdinata::DevelopStrip(CVertexList* edge1Out, CVertexList* edge2Out, CCadObject* edge1, CCadObject* edge2,
                            double dx, double dy, int count) const
{
    (void)edge1Out;
    (void)edge2Out;
    (void)edge1;
    (void)edge2;
    (void)dx;
    (void)dy;
    (void)count;
    return 0;
}
