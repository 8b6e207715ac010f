#pragma once
// The shape editors the wizard pages and part dialogs open, reached through functions the
// shape editors install at start-up. Until one is installed its buttons stay disabled.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <functional>

class CAlleggs;
class CCadDrawing;
class CCadObject;
class CProgetto;
class CSpar;
class CSplitLines;

// Dialog 131: the picture of a view (1 side, 0 top) calibrated into target from source.
// IDOK gives the two calibration points in picture pixels.
struct CBackgroundImageRequest
{
    int view = 1;
    CString target;
    CString source;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
using BackgroundImageDialog = std::function<INT_PTR(CBackgroundImageRequest& request)>;

// Dialogs 490 (outlines) and 492 (formers): edit the project in place; IDOK when changed.
using ProjectEditorDialog = std::function<INT_PTR(CProgetto& project)>;

// Dialog 551: the custom path of one spar of the project.
using SparPathDialog = std::function<INT_PTR(CProgetto& project, CSpar& spar)>;

// Dialogs 559 (lightening holes) and 561 (split lines): the list of one element edited in
// place, over the element's outline.
struct CElementEditRequest
{
    CProgetto* project = nullptr;
    CAlleggs* holes = nullptr;
    CSplitLines* splits = nullptr;
    const CCadObject* outline = nullptr;
    // 0 a lateral side, 1 a deck, spar or lateral box face, 2 a former, 4 a box front or
    // rear face or a canopy cover.
    int elementKind = 0;
    // Below 0: the dialog measures the outline itself.
    double area = -1.0;
    double xReference = 0.0;
    double slant = 0.0;
};
using ElementEditDialog = std::function<INT_PTR(CElementEditRequest& request)>;

// Dialog 546: the labels of one cutting sheet moved, turned or deleted; IDOK when kept.
using SheetLabelsDialog = std::function<INT_PTR(CCadDrawing& sheet)>;

struct CShapeEditorDialogs
{
    BackgroundImageDialog backgroundImage; // 131
    ProjectEditorDialog editOutlines;      // 490
    ProjectEditorDialog editFormers;       // 492
    SparPathDialog sparPath;               // 551
    ElementEditDialog customHoles;         // 559
    ElementEditDialog splitLines;          // 561
    SheetLabelsDialog editLabels;          // 546
};

// The installed editors; a member left empty has no editor yet.
CShapeEditorDialogs& ShapeEditorDialogs();
