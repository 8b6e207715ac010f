#pragma once
// CStlFile: an STL document, a list of named solids, read from ASCII or binary STL and
// written as binary STL (through a temporary file renamed into place).
#include "core/Point3D.h"
#include "core/Transform3D.h"
#include "platform/afx/String.h"
#include "stl/StlSolid.h"

#include <cstdint>

class CStlFile
{
public:
    CStlFile() = default;
    virtual ~CStlFile() = default;
    CStlFile(const CStlFile& other) { *this = other; }
    // Copies the solids only.
    CStlFile& operator=(const CStlFile& other);

    // Replaces the solids by the file's; 0 when it cannot be opened.
    int Load(const CString& path);
    // All solids into one file; 0 when it cannot be written (no partial file is left).
    int SaveBinary(const CString& path);
    // One file per solid ("name#1.stl" ...) from two solids on; 1 when all were written.
    int SaveSplit(const CString& path, UINT messageId);
    void ScaleAll(double factor);
    void RemoveDegenerateFacets();

    CStlSolidList solids;
    CString firstName;
    CTransform3D placement;
    std::int32_t options1 = 0, options2 = 1;
    CString secondName;
    CPoint3D origin;
    std::int32_t option3 = 2;
};
