/*
 * Stores the four sides as doubles; Read and Write must keep the same order, and both return 1.
 */
#include "core/RectD.h"

#include "platform/afx/BinaryIO.h"

int CRectD::Read(CFile* f)
{
    left = ReadDouble(*f);
    right = ReadDouble(*f);
    bottom = ReadDouble(*f);
    top = ReadDouble(*f);
    return 1;
}

int CRectD::Write(CFile* f) const
{
    WriteDouble(*f, left);
    WriteDouble(*f, right);
    WriteDouble(*f, bottom);
    WriteDouble(*f, top);
    return 1;
}
