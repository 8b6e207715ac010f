#pragma once
// The mesh operations of the slotted fairing sheetings, replaceable for tests: the difference
// that keeps only the strip's own surface, and the development of a strip into a flat region.
#include <functional>

class CCadObject;
class CStlSolid;
class CStlSolidList;

using SheetingDifference = std::function<int(CStlSolid* strip, CStlSolid* cutter, CStlSolidList* result)>;
using SheetingDevelopment = std::function<bool(CStlSolid* strip, CCadObject* entity)>;
// Empty functions restore the real operations.
void SetSheetingOperations(SheetingDifference difference, SheetingDevelopment development);
