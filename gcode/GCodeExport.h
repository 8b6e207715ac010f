#pragma once
// The G-code and 3D DXF output of a CAM drawing's toolpaths: the moves of each toolpath
// written through a post-processor, or as 3D entities of a DXF file.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <vector>

class CCamDrawing;
class CGVKCurves;
class CPostProcessor;
class CToolpath;

// Which toolpaths take part ("Quali"): 0 all, 1 the enabled ones, 2 the selected one.
std::vector<const CToolpath*> ChosenToolpaths(const CCamDrawing& cam, int which, int selected);

// Writes one generated move list (coordinates in drawing units).
BOOL WriteGCodeMoves(const CToolpath& toolpath, CGVKCurves* moves, CPostProcessor* post, BOOL toolChange,
                     BOOL preDrillPart, BOOL inches);
// Generates and writes the toolpath's pre-drilling and main moves.
BOOL ExportGCode(const CToolpath& toolpath, CGVKCurves* container, CPostProcessor* post, double surfaceZ,
                 double zOffset, int index, BOOL preDrill, BOOL mainPath);

// The name of the first toolpath whose tool (pre-drilling tool when that part is written)
// cannot cut: diameter, step down, feed or plunge rate not above 1e-7. Empty when all can.
CString FirstToolpathThatCannotCut(const std::vector<const CToolpath*>& toolpaths, BOOL preDrill,
                                   BOOL mainPath);

// The whole G-code file of the chosen toolpaths through a loaded post-processor. Reports
// what goes wrong (64354, or a toolpath refused by name); true after a complete file.
bool WriteToolpathsGCode(CCamDrawing* cam, CPostProcessor* post, const CString& path, int which, int selected,
                         BOOL preDrill, BOOL mainPath);
// The moves of the chosen toolpaths as a 3D DXF file, written through a temporary file.
// Message 64360 after a complete file, 64354 when writing failed (the old file kept).
bool WriteToolpathsDxf3D(CCamDrawing* cam, const CString& path, int which, int selected, BOOL preDrill,
                         BOOL mainPath);
