/*
 * Keeps two flag arrays and two point lists in step, so that one index addresses the same entry in
 * all four. Entries are added and removed only in all of them together, because the range check
 * looks at the first flag array alone.
 */
#include "drawgeom/VertexEditList.h"

CVertexEditList::~CVertexEditList()
{
    RemoveAll();
}

void CVertexEditList::RemoveAll()
{
    m_flagsA.RemoveAll();
    m_flagsB.RemoveAll();
    m_pointsA.RemoveAll();
    m_pointsB.RemoveAll();
}

void CVertexEditList::AddEmpty()
{
    m_flagsA.Add(0);
    m_flagsB.Add(0);
    m_pointsA.AddVertex(0.0, 0.0, 1);
    m_pointsB.AddVertex(0.0, 0.0, 1);
}

VERTEX* CVertexEditList::GetA(int* flag)
{
    if (!InRange())
    {
        *flag = 0;
        return nullptr;
    }
    *flag = m_flagsA[current];
    return m_pointsA.GetAt(current);
}

// Sets only the flag; the point is left as it is.
void CVertexEditList::MarkA()
{
    if (InRange())
        m_flagsA[current] = 1;
}

VERTEX* CVertexEditList::GetB(int* flag)
{
    if (!InRange())
    {
        *flag = 0;
        return nullptr;
    }
    *flag = m_flagsB[current];
    return m_pointsB.GetAt(current);
}

void CVertexEditList::MarkB()
{
    if (InRange())
        m_flagsB[current] = 1;
}
