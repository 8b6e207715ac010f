#pragma once
// CClipboardFile: the bytes of the clipboard file that CAD and CAM views exchange objects
// through: a stamp (the length of the file's own full path), the container block of the
// selected objects, the base point (two doubles) and who wrote it (int32, 0 CAD, 1 CAM).
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <cmath>
#include <cstddef>
#include <vector>

class CGVKCurves;

class CClipboardFile
{
public:
    static constexpr int kFromCad = 0;
    static constexpr int kFromCam = 1;
    // Coordinates whose squares are still doubles: the geometry measures lengths through
    // them, so objects farther out would get extents that are no numbers.
    static constexpr double kCoordinateLimit = 1e150;
    static bool WithinLimit(double v) { return std::isfinite(v) && std::fabs(v) < kCoordinateLimit; }

    // The file's bytes with the selected, not erased objects of the container.
    static BOOL Write(CGVKCurves* from, const CString& path, const VERTEX& base, int origin,
                      std::vector<BYTE>* out);
    // Reads the bytes of the file at path into an empty container; FALSE, with into, base
    // and origin untouched, for a foreign stamp or a cut or damaged file.
    static BOOL Read(const BYTE* data, size_t size, const CString& path, CGVKCurves* into, VERTEX* base,
                     int* origin);
    // The file at the drawings' clipboard path made from the selection of from: written
    // whole to a temporary file and renamed into place.
    static BOOL Store(CGVKCurves* from, const VERTEX& base, int origin);
    // The objects of the clipboard file into the empty container into, scaled from the
    // file's unit to targetUnitFactor about the base point. FALSE, with into left empty and
    // base and origin untouched, for a missing, foreign, cut or damaged file and for
    // objects beyond the coordinate limit.
    static BOOL Load(CGVKCurves* into, double targetUnitFactor, VERTEX* base, int* origin);
    // The base offset of the last copy or paste, shared by every drawing view.
    static VERTEX& BaseOffset();
    // Puts back the look objects had before the CAM module changed it and drops their CAM
    // records.
    static void RemoveCamAttributes(CGVKCurves* c);
};
