#pragma once
// CGVKCurves: the entity container of every drawing, CAM project, block definition, symbol,
// external reference and working set. It owns its entities, hands out ids, keeps extents and
// the drawing unit, owns the six tables its entities index (unless it uses another
// container's), and reads and writes the container block of the document files
// (GVKCurvesBlock.cpp). A container that only shows entities owned elsewhere is a
// CGVKCurvesView.
#include "core/PointerIterator.h"
#include "core/RectD.h"
#include "core/SnapCandidateList.h"
#include "core/VertexList.h"
#include "drawing/SnapSearchState.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/Array.h"
#include "platform/afx/String.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <vector>

class CFile;
class CCadObject;
class CTransform2D;
class CCadLayer;
class CCadLayers;
class CCadBlocks;
class CCadBlock;
class CLineType;
class CLineTypeTable;
class CHatchPattern;
class CHatchTable;
class CTextStyleTable;
class CDimStyleTable;
class CSymbol;
class CLineTypePath;
class CDrawSink;
class CViewMapping;
class CCadDC;
class CSelectedVertexArray;
class CSnapSettings;
struct CSnapMarkerGuide;
struct GeoCurve;
struct GeoList;
struct GEOSGeom_t;
class CGeosGeometryArray;

// The editor's current properties that new entities take. The render context keeps them
// and derives from this record, so a render context can be handed wherever it is asked.
struct CCadDCNewProps
{
    std::int16_t newColor = -1;
    std::int16_t newLinetype = -1;
    std::int16_t newLineWeight = -1;
    float newLinetypeScale = 1.0f;
    std::int16_t newHatch = -1;
};
// The render context (drawgeom/CadDC.h) derives from it, so it is handed wherever this is asked.
class CCadDC;

// The calling editor's erase stamp and undo list, with which edits of the fuselage outlines
// erase the entities they replace.
struct COutlineEditContext
{
    short stamp = 1;
    std::list<int>* undoList = nullptr;
};

// Layer codes of AddCopy.
inline constexpr int kKeepLayer = -999;
inline constexpr int kCurrentLayer = -998;

// The block format the program writes.
inline constexpr const char* kContainerBlockVersion = "V0.03";

// Walks the entities of a container as plain pointers; the container keeps them.
using CCadObjectIterator = CPointerIterator<CCadObject>;

// The largest drawing file read, plain or unpacked.
inline constexpr std::uint64_t kMaxDrawingFileBytes = std::uint64_t{1} << 30;

class CGVKCurves
{
public:
    // An owning container with its own new tables (layer "0"), format "V0.03".
    CGVKCurves();
    // Owns its entities and uses the six tables of another container, which outlives it.
    explicit CGVKCurves(const CGVKCurves* tablesFrom);
    virtual ~CGVKCurves();
    CGVKCurves(const CGVKCurves&) = delete;
    CGVKCurves& operator=(const CGVKCurves&) = delete;

    // ---- the array ----
    int GetSize() const { return static_cast<int>(m_objects.size()); }
    // Null outside the array.
    CCadObject* GetAt(int index) const;
    CCadObject* operator[](int index) const { return GetAt(index); }
    CCadObjectIterator begin() const { return CCadObjectIterator(m_objects.begin()); }
    CCadObjectIterator end() const { return CCadObjectIterator(m_objects.end()); }
    // The entities as plain pointers, in order (a snapshot: later adds do not show).
    std::vector<CCadObject*> Pointers() const;

    // ---- copies of whole containers ----
    void Copy(const CGVKCurves& src);
    void ReplaceWithCopies(const CGVKCurves& src);

    // ---- adding (each new entity gets ++lastId) ----
    CCadObject* AddNew(const CCadDCNewProps* current = nullptr);
    // layer: kKeepLayer, kCurrentLayer or a layer index (out of range: 0).
    int AddCopy(const CCadObject* src, const CCadDCNewProps* current, int layer);
    int AddEmpty();
    int AddFromCurve(short layer, short color, short linetype, short lineweight, double linetypeScale,
                     GeoCurve* curve);
    // The container takes the entity over (copy is for views, CGVKCurvesView).
    int AddPointer(CCadObject* obj, BOOL copy);
    int Adopt(std::unique_ptr<CCadObject> obj);
    CCadObject* InsertNewAtFront();
    void InsertCopyAt(int index, const CCadObject* src);
    int InsertCopyKeepingId(const CCadObject* src);
    void CopyById(const CGVKCurves* src, const std::vector<int>& ids);
    // Entities from another container; returns the number copied.
    int Append(const CGVKCurves* src, BOOL selectedOnly, const CCadDCNewProps* current,
               BOOL honourLayerStatus);

    // ---- finding ----
    CCadObject* FindById(int id) const;
    int IndexOfId(int id) const;
    CCadObject* FindByLink(int value) const;
    CCadObject* FindFirstSelected() const;
    int CountNotErased() const;
    int CountSelected() const;
    int CountSelectedOfType(int type) const;
    int CountSelectedInMask(int mask) const;
    int CountOfType(int type) const;
    int CountInMask(int mask) const;
    void DeselectOtherTypes(int type);
    void DeselectOutsideMask(int mask);
    void SetModifiedAll(BOOL modified);

    // ---- removing (each waits while the container is being written) ----
    void RemoveAt(int index);
    void RemoveById(int id);
    void RemoveLast();
    int DeleteSelected(BOOL withPrintAreas);
    void DeleteContents();

    // ---- erasing for undo ----
    int EraseSelected(int mark, std::list<int>* reErased, BOOL withPrintAreas);
    void MarkErased(int index, int mark, std::list<int>* reErased);
    void MarkErasedById(int id, int mark, std::list<int>* reErased);
    int RestoreErased(short mark, const std::list<int>* ids);
    // A live entity takes the stamp and is deselected; one already marked goes to the head
    // of the undo list and its mark turns positive.
    void EraseWithUndo(int index, short stamp, std::list<int>* undoList);
    int PurgeErased();

    // ---- tables and units ----
    CCadLayers* GetLayers() const { return layers; }
    CLineTypeTable* GetLinetypes() const { return linetypes; }
    CHatchTable* GetHatches() const { return hatches; }
    CTextStyleTable* GetTextStyles() const { return textStyles; }
    CDimStyleTable* GetDimStyles() const { return dimStyles; }
    CCadBlocks* GetBlocks() const { return blocks; }
    // Whether the tables are another container's.
    BOOL TablesBorrowed() const { return m_ownLayers ? FALSE : TRUE; }
    void GetLayerName(CString* out, short layer) const;
    CCadLayer* GetObjectLayer(const CCadObject* obj) const;
    CCadLayer* GetLayerRecord(int layer) const;
    BOOL DeselectHidden();
    void CountLayerUse(BOOL reset);
    int MapLinetype(const CLineType* from);
    int MapHatch(const CHatchPattern* from);
    int MapLayer(const CCadLayer* from, const CLineTypeTable* sourceLinetypes);
    void SetUnit(const CString& name, const CString& abbreviation, double factor);
    BOOL IsInches() const;
    const CString& GetFormatVersion() const { return formatVersion; }
    void ResetFormatVersion() { formatVersion = kContainerBlockVersion; }
    // Symbols of the point entities that show one, from the symbol library.
    void CollectPointSymbols(std::vector<const CSymbol*>* out) const;
    double ToPaper(double value, double scale) const;
    double FromPaper(double value, double scale) const;

    // ---- drawing passes (drawgeom/ContainerDraw.cpp) ----
    void Draw(CCadDC* dc);
    void DrawRotated(CCadDC* dc, double angle);
    void DrawTagged(CCadDC* dc, int toolpathId);
    void AddToPath(CLineTypePath* path, double x, double y, double scale, double cosA, double sinA,
                   double centreX, double centreY, int flags) const;
    // This container holds marker shapes on layers named after what they mark.
    void DrawMarker(CDrawSink* dc, const CViewMapping* view, double x, double y, const CString& layerName,
                    int halfSize, COLORREF color);
    void DrawSnapMarker(CDrawSink* dc, const CViewMapping* view, double x, double y, int kind,
                        const CSnapMarkerGuide* guides, int halfSize, COLORREF color);
    // The marker of a candidate of the snap list, its guides read from the candidate.
    void DrawSnapMarker(CDrawSink* dc, const CViewMapping* view, const CSnapCandidate* candidate,
                        int halfSize, COLORREF color);

    // ---- object snaps (drawgeom/SnapSearch.cpp) ----
    CSnapCandidateList* GetSnapCandidates() { return &m_snapCandidates; }
    CSnapSearchState& GetSnapSearchState() { return m_snapState; }
    const CSnapSearchState& GetSnapSearchState() const { return m_snapState; }
    // One step of the incremental search: at most 500 drawn entities, from where the last
    // call stopped. TRUE when this call added or updated a candidate.
    BOOL SearchSnapCandidates(double x, double y, double aperture, int kinds, double baseX, double baseY,
                              CCadObject* drawing, BOOL deferred, const CSnapSettings* settings);
    BOOL SnapIntersections(double x, double y, double aperture, CCadObject* entity, int index);
    BOOL SnapExtendedIntersection(double x, double y, double aperture, int index);
    BOOL SnapExtendedSelfIntersection(double x, double y, double aperture, int index);
    BOOL SnapExtension(double x, double y, double aperture, CCadObject* drawing);
    BOOL SnapParallel(double x, double y, double aperture, CCadObject* drawing);
    // Replaces the content with the entities of a DXF R12 file; FALSE, showing the
    // reader's message and leaving the container as it was, when the file cannot be read.
    BOOL LoadDxfR12(const CString& path);

    // ---- print areas (drawgeom/ContainerDraw.cpp) ----
    // The current area's id; a new area is made when there is none (resetUndo then runs).
    int GetCurrentPrintAreaId(int* id, const std::function<void()>& resetUndo = {});
    void SetCurrentPrintArea(int id);
    void UpdatePrintAreas(CCadDC* dc);

    // ---- transforms of every entity (ContainerTransforms.cpp) ----
    // Move, rotate and uniform scale reach erased entities too; the others skip them, and
    // those that may append pieces visit only the entities there before the loop. A pure
    // translation goes through MoveAll.
    int MoveAll(double dx, double dy);
    void RotateAll(VERTEX centre, double angle);
    void ScaleAll(VERTEX base, double k);
    void ScaleXYAll(VERTEX base, double sx, double sy);
    int MirrorAll(VERTEX p1, VERTEX p2);
    void TransformAll(const CTransform2D* t);

    // ---- extents ----
    void GetExtents(CRectD* out, BOOL withPrintAreas);
    // The same without filling the cached extents: for writers that hold a shared lock.
    void MeasureExtents(CRectD* out, BOOL withPrintAreas) const;
    void Measure(BOOL selectedOnly, CRectD* e, CRectD* print) const;
    static CRectD UnitedExtents(const CRectD& e, const CRectD& print, BOOL withPrintAreas);
    void RecalcExtents(BOOL selectedOnly);
    int RebuildDerivedObjects();

    // ---- block definitions between containers (BlockImport.cpp) ----
    // 1 on success or when the definition of that name stays; 0 past the nesting limit.
    int ImportBlockDefinition(const CCadBlock* source, int depth, int mode);
    // A copied insert brings its definition (and those it uses) and is bound to this container.
    void ImportInsertBlock(const CCadObject* source, CCadObject* copy);
    // Every external reference takes its layer overrides again from its drawing, recursively.
    void RefreshXRefLayers();

    // lastId becomes the largest id held (0 when empty).
    void ResetLastId();

    // ---- picking and selection (Picking.cpp) ----
    CCadObject* HitTest(double x, double y, double tolerance, BOOL selectedOnly, int* segment = nullptr,
                        double* parameter = nullptr);
    CCadObject* FindOnlyPicked(double x, double y, double tolerance);
    int CollectPicked(double x, double y, double tolerance, CDWordArray* ids, CDWordArray* segments,
                      CVertexList* parameters, CDWordArray* types, BOOL selectedOnly);
    int SelectAll(BOOL select, int mode);
    void SelectLayer(int layer, BOOL select, int mode);
    void InvertSelection();
    // Window: the rectangle holds the extents wholly; crossing: or the rectangle's outline
    // meets the entity.
    void SelectInRect(const CRectD& rect, BOOL window, BOOL toggle, int mode);
    void LimitGrips(int max);
    // The first entity showing grips (drawn, pickable) with a grip near the point.
    CCadObject* FindGripEntity(double x, double y, double tolerance, int* grip1Out, int* grip2Out,
                               int* grip4Out, double* xOut, double* yOut, CCadDC* dc);
    // Every grip near the point; type 2 grips win over type 1 and type 4, type 1 over type 4.
    BOOL CollectGrips(double x, double y, double tolerance, CDWordArray* grip1Ids, CDWordArray* grip1Indices,
                      CDWordArray* grip2Ids, CDWordArray* grip2Indices, CDWordArray* grip4Ids,
                      CDWordArray* grip4Indices, double* xOut, double* yOut, CCadDC* dc);
    // The type 1 grips inside the rectangle of unselected entities with editable vertices.
    void SelectGripsInRect(const CRectD& rect, BOOL toggle, CSelectedVertexArray* selection);
    // The bridges of the CAM attributes; selecting only on pickable layers and in the mask.
    void SelectBridges(BOOL select);
    // Bridges whose anchor lies in the rectangle, of entities whose extents meet it.
    void SelectBridgesInRect(const CRectD& rect, BOOL toggle);
    void SetSelectionMode(int mode);
    // Records whose first 32-bit word is an entity id; release frees a removed record.
    void PruneRecordsByObject(CPtrArray* records, const std::function<void(void*)>& release = {});
    void PruneRecordsByObject(CSelectedVertexArray* records);

    // Exchanges two slots (the orderings of the drawing geometry).
    void SwapAt(int i, int j);

    // ---- joining and ordering (drawgeom/CurveJoin.cpp) ----
    void JoinCurves(double tolerance);
    void FindJoinCandidates(double tolerance, const CRectD& box, int index, int* startMatch,
                            int* startMatchEnd, int* endMatch, int* endMatchEnd, BOOL laterOnly);
    void SortCurvesByArea(BOOL ascending);
    void KeepClosedPolylines();
    int SetRegionColorAndTransparencyAll(int color, int transparency);
    void SetExtents(const CRectD& value) { extents = value; }

    // ---- region booleans through the kernel (drawgeom/ContainerRegions.cpp) ----
    // FALSE when a kernel boolean failed; the regions it could not work out add nothing.
    BOOL SubtractRegions(CGVKCurves* a, CGVKCurves* b);
    BOOL IntersectRegions(CGVKCurves* a, CGVKCurves* b);
    BOOL UniteRegions(CGVKCurves* a);
    BOOL SubtractRegionsFromEntity(CCadObject* a, CGVKCurves* b);
    BOOL IntersectWithEntity(CGVKCurves* a, CCadObject* b);
    // Kernel regions (GeoRegion) of the Regions, appended to out.
    void CollectRegionLoops(GeoList* out) const;
    void InsertKernelRegions(const GeoList* regions);

    // ---- GEOS (drawgeom/GeosConversion.cpp) ----
    BOOL AddGeosGeometry(const GEOSGeom_t* geometry);
    void AddGeosGeometries(CGeosGeometryArray* geometries);
    void CollectGeosGeometries(CGeosGeometryArray* out, BOOL selectedOnly, int typeMask) const;
    void UnionRegions(const CGVKCurves* source, BOOL selectedOnly);
    // FALSE when GEOS failed; what was added so far stays.
    BOOL UnionGeometries(CGeosGeometryArray* geometries);
    BOOL AddGeosBuffer(const CGVKCurves* entities, double distance, int quadrantSegments, BOOL selectedOnly);
    BOOL AddGeosBufferOf(const CCadObject* entity, double distance, int quadrantSegments);
    BOOL AddGeosIntersection(const CCadObject* a, const CCadObject* b);
    BOOL AddGeosDifference(const CCadObject* a, const CCadObject* b);
    BOOL SubtractEntity(const CCadObject* cutter);
    BOOL SubtractEntities(const CGVKCurves* cutters);

    // ---- fuselage outline layers (project/OutlineLayers.cpp) ----
    BOOL CreateDefaultSideOutlines();
    BOOL CreateDefaultTopOutlines();
    BOOL MirrorTopOutline();
    BOOL GetOutlineEndPoints(VERTEX* sideStart, VERTEX* sideEnd, VERTEX* topStart, VERTEX* topEnd);
    BOOL GetLayerEndPoints(const CString& layer, VERTEX* start, VERTEX* end);
    CRectD GetOutlineLayerExtents(const CString& layer);
    BOOL CopyOutlineLayer(const CString& layer, const CGVKCurves* source);
    BOOL FitSideOutlines(double startX, double endX, double startY, double height, BOOL keepProportions);
    BOOL FitTopOutlines(double startX, double endX, double startY, double width, BOOL keepProportions);
    // The target's extents are recomputed: the point queries read them.
    BOOL ExtractOutline(CGVKCurves* target, const CString& layer);
    void SetFormersLayerState(BOOL on, BOOL selectLabels);
    void DeleteLayerEntities(const CString& layer);
    void SelectLayerEntities(const CString& layer, BOOL select, int mode);
    void SelectLayerEntitiesOfType(const CString& layer, short type, BOOL select, int mode);
    void DeselectPoints();
    // ---- points of a rendered outline (project/OutlineQueries.cpp) ----
    BOOL GetPointAtX(double x, VERTEX* out);
    BOOL GetPointAtXAngle(VERTEX point, VERTEX* out, double angle);
    // ---- spline chains of the outlines (project/OutlineEditing.cpp) ----
    BOOL SplitOutlineSpline(int id, VERTEX point, const COutlineEditContext& edit);
    BOOL JoinOutlineSplines(int id, int direction, const COutlineEditContext& edit);
    void MoveLayerSplinesToEnd(int from, int to, short layer, const COutlineEditContext& edit);
    BOOL FindEndSplines(short layer, int* firstId, int* firstIndex, int* lastId, int* lastIndex) const;
    BOOL GetLayerEndSplines(const CString& layer, int* firstId, int* firstIndex, int* lastId,
                            int* lastIndex) const;
    BOOL GetOutlineEndControlPoints(CDWordArray* ids, CDWordArray* indexes) const;
    BOOL IsOutlineEndControlPoint(int id, int index) const;
    void AddOutlineAxisLines(CGVKCurves* target);
    void GetOutlineEditExtents(CRectD* out);
    // ---- element geometry (project/ElementContainers.cpp) ----
    // The owner tag is the last link value; tag and -tag match.
    void RemoveByOwnerTag(int tag);
    CCadObject* FindByOwnerTag(int tag) const;
    // a minus every closed contour of b: the kernel first, GEOS when it adds nothing.
    BOOL AddDifference(const CCadObject* a, const CGVKCurves* b);
    BOOL AddSetDifference(const CGVKCurves* a, const CGVKCurves* b);
    BOOL AddDifferenceGeosFirst(const CCadObject* a, const CGVKCurves* b);

    // ---- the container block (GVKCurvesBlock.cpp) ----
    BOOL Save(CFile* f, BOOL selectedOnly, BOOL showProgress);
    BOOL Load(CFile* f, BOOL showProgress, BOOL clearFirst, BOOL tablesOnly, BOOL withFilePath);
    BOOL SaveTail(CFile* f, int lastId);
    void WriteHeader(CFile* f) const;
    BOOL CheckHeader(CFile* f, CString* version) const;
    BOOL IsBusy() const { return busy.load() != 0; }

    // Whether the reader keeps an entity it has just read (an unloadable external
    // reference stays, with its path).
    static BOOL KeepsLoadedEntity(BOOL readOk, const CCadObject& obj);

    // The wait of the removals while busy: called with the container until busy clears.
    // The default sleeps 250 ms; tests install their own.
    using BusyWaitHook = std::function<void(const CGVKCurves&)>;
    static void SetBusyWaitHook(BusyWaitHook hook);

    // ---- members ----
    std::int32_t lastId = 0;
    CRectD extents;
    CRectD printExtents;
    std::int32_t typeMask = -1;
    // Set by the block writer only, read by removals on any thread.
    std::atomic<int> busy{0};
    double reserved = 1.0;
    CString unitName = "millimeter";
    CString unitAbbreviation = "mm";
    double unitFactor = 1.0;
    double scaleDrawing = 1.0;
    CRectD extraExtents;
    CString formatVersion = kContainerBlockVersion;
    // Off while a definition is copied in by the import, which follows nested inserts itself.
    BOOL importsBlocks = TRUE;

private:
    void MakeTables();
    void WaitWhileBusy() const;
    std::unique_ptr<CCadObject> NewObject();
    // The record with the current layer and the render context's properties.
    void TakeNewProps(CCadObject* obj, const CCadDCNewProps* current, BOOL withLayer) const;
    void WriteUnitsAndTables(CFile* f, BOOL tables, BOOL includeErased) const;
    BOOL LoadBody(CFile* f, const CString& version, BOOL showProgress, BOOL tablesOnly, BOOL withFilePath);
    int CountToSave(BOOL selectedOnly) const;
    static BOOL IsSaved(const CCadObject* obj, BOOL selectedOnly);

    std::vector<std::unique_ptr<CCadObject>> m_objects;
    CSnapCandidateList m_snapCandidates;
    CSnapSearchState m_snapState;
    // The tables this container owns; null when it uses another container's. The block
    // definitions use the other tables, so they are freed first (declared last).
    std::unique_ptr<CCadLayers> m_ownLayers;
    std::unique_ptr<CLineTypeTable> m_ownLinetypes;
    std::unique_ptr<CHatchTable> m_ownHatches;
    std::unique_ptr<CTextStyleTable> m_ownTextStyles;
    std::unique_ptr<CDimStyleTable> m_ownDimStyles;
    std::unique_ptr<CCadBlocks> m_ownBlocks;
    // The tables in use: the own ones or another container's.
    CCadLayers* layers = nullptr;
    CLineTypeTable* linetypes = nullptr;
    CHatchTable* hatches = nullptr;
    CTextStyleTable* textStyles = nullptr;
    CDimStyleTable* dimStyles = nullptr;
    CCadBlocks* blocks = nullptr;
};
