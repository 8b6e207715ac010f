#pragma once
// CStlFile: an STL document, a list of named solids, read from ASCII or binary STL and
// written as binary STL (through a temporary file renamed into place).
#include "core/Point3D.h"
#include "core/Transform3D.h"
#include "platform/afx/String.h"
#include "stl/StlSolid.h"

#include <cstdint>
#include <functional>
#include <memory>

class CStlFile
{
public:
    CStlFile() = default;
    virtual ~CStlFile() = default;
    CStlFile(const CStlFile& other) { *this = other; }
    // Copies the solids only; array data is never copied (a message says so).
    CStlFile& operator=(const CStlFile& other);

    // Replaces the solids by the file's; 0 when it cannot be opened.
    int Load(const CString& path);
    // All solids into one file; 0 when it cannot be written (no partial file is left).
    int SaveBinary(const CString& path);
    // One file per solid ("name#1.stl" ...) from two solids on; 1 when all were written.
    // A message id other than 0 shows that string first, its %i the solid count and its
    // %s the path.
    int SaveSplit(const CString& path, UINT messageId);
    // The file of solid index (from 0) of SaveSplit: "<folder><name>#<index + 1><extension>".
    static CString SplitFileName(const CString& path, int index);
    void ScaleAll(double factor);
    void RemoveDegenerateFacets();

    // The modal 3D preview of the solids under a scene name, installed by the 3D views.
    using PreviewDialog = std::function<void(CStlFile& file, const CString& sceneName)>;
    static void SetPreviewDialog(PreviewDialog dialog);
    static bool HasPreviewDialog();
    // Shows the solids; nothing while no preview is installed.
    void ShowPreview(const CString& sceneName);

    CStlSolidList solids;
    CString firstName;
    CTransform3D placement;
    // Data of the array copies, owned; no operation of the document makes it.
    std::unique_ptr<CBase3D> arrayData;
    std::int32_t options1 = 0, options2 = 1;
    CString secondName;
    CPoint3D origin;
    std::int32_t option3 = 2;
};
