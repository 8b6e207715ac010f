#pragma once
// CCadDC: the render context every picture of a drawing is made through (views, preview
// windows, printouts, image exports). It draws on a sink (platform/gdi/DrawSink.h), maps
// world to pixels through the view mapping, resolves colours, linetypes and lineweights
// through ByLayer and ByBlock, caches its pen, two brushes and a font for one pass, and
// carries the switches that tell entity drawing what to show.
//
// A pass: the owner sets target, mapping and switches, calls BeginDraw, lets entities and
// containers draw, and calls EndDraw before the target goes away.
#include "core/RectD.h"
#include "core/VertexList.h"
#include "drawing/GVKCurves.h"
#include "drawing/GVKCurvesView.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"
#include "platform/gdi/DrawSink.h"
#include "platform/gdi/GdiTypes.h"

#include <cstdint>

class CViewMapping;
class CCadObject;
class CCadLayer;
class CCadLayers;
class CLineType;
class CLineTypeTable;
class CHatchPattern;
class CHatchTable;
class CSymbol;
class CSymbolTable;
class CTextStyle;
class CTransform2D;
class CCadColorTable;
class CLineWeightTable;

// Width factor, obliquing and mirror switches of the text being drawn.
struct CTextShape
{
    double widthFactor = 1.0;
    double obliqueAngle = 0.0;
    BOOL backwards = FALSE;
    BOOL upsideDown = FALSE;
};

class CCadDC : public CCadDCNewProps
{
public:
    CCadDC();
    virtual ~CCadDC();
    CCadDC(const CCadDC&) = delete;
    CCadDC& operator=(const CCadDC&) = delete;

    // 0 without doing anything while a pass is started.
    int BeginDraw();
    void EndDraw();

    void SelectPen(int style, int width, COLORREF color);
    void SelectObjectPen(const CCadObject* obj);
    void SelectBrush(COLORREF color);
    void SelectBrush2(COLORREF color);
    // No brush on the target: closed figures are outlined only.
    void SelectNullBrush();
    // The font the target had before the pass, when it had one; the text font is dropped.
    void SelectPreviousFont();
    // The target's pen is no longer known: the next SelectPen sets it.
    void ForgetPen() { penColor = static_cast<COLORREF>(-1); }
    // Nor its brush and font: the target's tools changed behind the caches.
    void ForgetTools();
    // Draws on another target from here on; the caches belonged to the old one.
    void SetTarget(CDrawSink* sink);

    COLORREF ResolveColor(const CCadObject* obj);
    // The colour table's entry as this pass shows it: 0 and 7 are white on a dark
    // background, else black; the table itself is never written. 0 without a table.
    COLORREF PaletteRGB(int index) const;
    short ResolveLinetypeIndex(const CCadObject* obj) const;
    CLineType* GetObjectLinetype(const CCadObject* obj);
    int ResolveLineWeight(const CCadObject* obj);
    int LineWeightToPixels(short weight) const;
    double PaperToDrawing(double length) const;

    CLineType* GetLinetype(short index);
    CHatchPattern* GetHatch(short index);
    // The drawing's symbol, else the library's.
    CSymbol* FindSymbol(const CString& name) const;

    // 0 (nothing selected) when the height maps to more than 10000 pixels.
    int SelectTextFont(const CTextStyle* style);
    void SetFontUnderline(BYTE underline);

    void SetTextTransform(VERTEX insertion, double angle);
    void SetPlacementTransform(VERTEX insertion, const CTransform2D* matrix);
    void ResetWorldTransform();
    void UpdateContrastColors();

    // Where a vertical line at x first meets the object.
    static BOOL IntersectWithVerticalLine(CCadObject* obj, double x, VERTEX* out);

    // Pen key of the current pen.
    int GetPenStyle() const { return penStyle; }
    int GetPenWidth() const { return penWidth; }
    COLORREF GetPenColor() const { return penColor; }
    BOOL IsPrinting() const { return printing || printPreview; }

    // ---- fields ----
    CDrawSink* target = nullptr;
    CViewMapping* mapping = nullptr;
    CRectD* visibleArea = nullptr;
    int drawInfiniteLines = 1;
    COLORREF backgroundColor = 0xFFFFFF;
    COLORREF inverseColor = 0xFFFFFF;
    COLORREF contrastColor = 0;
    int darkBackground = 0;
    int previewMode = 0;
    // Hatch lines the pass may still cut for regions whose strokes are not built yet; a
    // region is started only while some are left and then finishes (its own bound holds),
    // so a later pass builds the rest. Negative: no bound (printouts, exports); a screen
    // view sets it for each pass.
    static constexpr int kMaxHatchLinesPerPass = 200000;
    int hatchLinesLeft = -1;
    COLORREF forcedColor = static_cast<COLORREF>(-1);
    int forcedWidth = -1;
    short forcedLinetype = -1;
    double reservedFactor = 1.0;
    double unitFactor = 1.0;
    double drawingScale = 1.0;
    int printing = 0;
    int printPreview = 0;
    int started = 0;

    int penStyle = -1;
    int penWidth = -1;
    COLORREF penColor = static_cast<COLORREF>(-1);
    COLORREF constructionColor = 0;
    COLORREF brush1Color = static_cast<COLORREF>(-1);
    COLORREF brush2Color = static_cast<COLORREF>(-1);
    int brushSelected = 0; // 0 none, 1 or 2: the cache whose brush the sink holds
    LOGFONT logFont{};
    int fontMade = 0;

    // newColor, newLinetype, newLineWeight, newLinetypeScale and newHatch: the base.
    short editorShort = -1;
    BYTE editorByte = 25;
    double editorDouble1 = 1.0;
    double editorDouble2 = 0.0;
    int editorInt1 = -1;
    CString styleName1 = "Standard";
    CString styleName2 = "Standard";
    int editorInt2 = 0;
    int pointSymbolFlag = 0;
    int pointAbsoluteSize = 0;
    double pointSize = 1.0;
    CString pointSymbolName;
    double pointAngle = 0.0;
    int editorInt3 = 1;
    int pointAlign = 1;
    int dragInt1 = 1;
    int dragInt2 = 1;
    int drawFills = 1;
    int drawTexts = 1;

    CSymbolTable* symbols = nullptr;
    CLineTypeTable* linetypes = nullptr;
    CHatchTable* hatches = nullptr;
    CCadColorTable* colorTable = nullptr;
    CLineWeightTable* lineWeights = nullptr;
    CCadLayers* layers = nullptr;
    CLineType* currentLinetype = nullptr;
    int currentColorIndex = 0;
    CHatchPattern* currentHatch = nullptr;

    // Entities drawn on snapping layers are appended here (views set it).
    CGVKCurvesView* collector = nullptr;
    int collectCopies = 0;
    int overrideByLayer = 0;
    COLORREF overrideRgb = 0;
    const CTextShape* textTransform = nullptr;
    int unusedInt = 0;
    short blockColor = 7;
    short blockLinetype = -3;
    short blockLineWeight = 0;
    int insideBlock = 0;
    CCadLayer* blockLayer = nullptr;
    int ignoreLayerVisibility = 0;
    int unusedInts[3] = {0, 0, 0};
    short xrefDepth = 0;
    int showPrintArea = 0;
    int selectShownArea = 1;
    int showPageTiles = 0;
    int currentAreaId = 0;
    CRectD viewArea;
    int viewRotated = 0;
    double viewAngle = 0.0;
    double viewCenterX = 0.0;
    double viewCenterY = 0.0;
    const CRect* clipRect = nullptr;
    int savedDcState = 0;
    int minTextPixels = 3;
    int exportRegionFill = 1;
    int showCamStartPoints = 0;
    int showCamVertices = 0;
    int showCamBridges = 0;
    int highlightedToolpaths[3] = {-1, -1, -1};
    int toolpathMode = 0;
    int showToolpathCurves1 = 1;
    int showToolpathCurves2 = 1;
    int drawPoints = 1;
    int clearSelectionMarks = 0;
    int showTextHandles = 0;
    COLORREF textGripColor = 0xFF00;

    // The background mode and colour of the target before the pass.
    int previousBkMode = OPAQUE;
    COLORREF previousBkColor = 0xFFFFFF;
    LOGFONT previousFont{};
    int hadPreviousFont = 0;

private:
    void MakeFont();
};

// Colour of a COLORREF sum test: R + G + B at most 382 is dark.
inline bool IsDarkColor(COLORREF c)
{
    return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) <= 382;
}
