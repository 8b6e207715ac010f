#pragma once
// The program-wide style libraries, one table per kind, loaded at start-up from their
// folders of the documents folder and kept until the program ends; and the unit factor
// of the active drawing, which new text and dimension styles read for their lengths.
#include "platform/afx/String.h"

class CLineTypeTable;
class CHatchTable;
class CTextStyleTable;
class CDimStyleTable;
class CSymbolTable;

// The style libraries loaded at start-up, in their loading order.
enum class StyleLibrary
{
    LineTypes,
    Hatches,
    TextStyles,
    DimensionStyles,
    Symbols,
};

// 1 for millimetres, 25.4 for inches; 1 until a drawing window was active. The CAD and
// CAM child frames set it when their window is activated.
double GetCurrentUnitFactor();
void SetCurrentUnitFactor(double factor);

CLineTypeTable& LineTypeLibrary();
CHatchTable& HatchLibrary();
CTextStyleTable& TextStyleLibrary();
CDimStyleTable& DimStyleLibrary();
CSymbolTable& SymbolLibrary();

// The library of that kind loads the folder; FALSE for a missing folder.
bool LoadStyleLibrary(StyleLibrary library, const CString& folder);

// The installation copies of the libraries, one subfolder per kind below the folder
// ("LinePatterns/", "HatchStyles/", "TextStyles/", "DimensionStyles/", "Symbols/"),
// written by the style writers. FALSE after a failed write (reported).
bool WriteInstallationLibraries(const CString& folder);
