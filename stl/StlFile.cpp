#include "stl/StlFile.h"

CStlFile& CStlFile::operator=(const CStlFile& other)
{
    if (&other != this)
        solids.Copy(other.solids);
    return *this;
}

int CStlFile::Load(const CString&)
{
    solids.RemoveAll();
    return 0;
}

int CStlFile::SaveBinary(const CString&)
{
    return 0;
}

int CStlFile::SaveSplit(const CString& path, UINT)
{
    return SaveBinary(path);
}

void CStlFile::ScaleAll(double factor)
{
    for (const auto& s : solids)
        s->Scale(factor);
}

void CStlFile::RemoveDegenerateFacets() {}
