#pragma once
// The former preview of the spar page and dialogs: the former's entities, its pieces with
// the spar slots, the spar sections (the highlighted spars in colour 1) and the axis lines.
#include <vector>

class CGVKCurves;
class COrdinata;
class CProgetto;
struct CPreviewCustomization;

void AddSparFormerPreview(CGVKCurves* target, CProgetto& project, COrdinata& former,
                          const CPreviewCustomization& options, const std::vector<int>& highlightedIds);
// The section preview: the outline of the section shape (0 rectangle .. 5 ellipse) of w by h,
// a copy 1.5 times larger in colour 255 that frames it, and its region in colour 1.
void BuildSparSectionPreview(CGVKCurves* target, int shape, double w, double h);
