#pragma once
// The symbol operations that draw: previews, the appearance signature, drawing at a pixel
// point, the stamping bitmap, the symbol's strokes in a linetype path, and the merge of a
// drawing's symbols into the library. All of them scale the symbol by its extents.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <QImage>

#include <cstdint>
#include <functional>

class CCadDC;
class CRectD;
class CLineTypePath;
class CSymbol;
class CSymbolTable;
class CDrawSink;

class CGVKCurves;

// The container of the symbol's objects, or null when the symbol has no drawing.
CGVKCurves* GetSymbolContainer(const CSymbol& symbol);
bool SymbolHasDrawing(const CSymbol& symbol);

// Size in pixels of the larger side of the extents; nothing for 0.
void DrawSymbolAt(const CSymbol& symbol, CDrawSink* sink, int px, int py, int size, double angle, BOOL cross);
void DrawSymbolWithContext(const CSymbol& symbol, CCadDC* dc, int px, int py, int size, double angle);
void AddSymbolToPathRotated(const CSymbol& symbol, CLineTypePath* path, double x, double y, double size,
                            double angle);
void AddSymbolToPathScaled(const CSymbol& symbol, CLineTypePath* path, double x, double y, double scale,
                           double angle);

// A cx x cy image, white, with the symbol centred and the red cross at its origin.
QImage MakeSymbolPreview(const CSymbol& symbol, int cx, int cy, int margin);
// The 32 x 32 preview with margin 4 read as 32-bit pixels: the same drawing gives the same
// value on every screen.
std::uint32_t GetSymbolSignature(const CSymbol& symbol);

struct CStampingResult
{
    QImage image;
    int size = 0;     // side of the image, pixels
    int centre = 0;   // the symbol's origin at (centre, centre)
    COLORREF key = 0; // transparent colour of the image
    int factor = 1;   // the image is factor times smaller than asked
};
// FALSE when the image cannot be made.
BOOL RenderSymbolForStamping(const CSymbol& symbol, CCadDC* dc, int size, double angle, BOOL searchDown,
                             CStampingResult* out);

// Saves new and changed symbols into the folder after one question; the count of new or
// changed symbols. ask: the question 63168, true for Yes (null: the message box).
int MergeSymbolsIntoLibrary(const CSymbolTable& drawing, CSymbolTable& library, const CString& folder,
                            const std::function<bool()>& ask);
