#pragma once
// The undo history of a drawing: a list of steps, newest first, each recording one user
// action by its kind (ids and values for transforms, old records for modifications,
// snapshots of the container or block table for changes that are hard to describe).
// Snapshot buffers of older steps are packed on worker threads.
#include "core/MemSnapshot.h"
#include "core/VertexList.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class CGVKCurves;
class CCadObject;

// The erase mark of entities that a transform replaced by pieces outside an undo step. The
// drawing models never hand it out, so undoing an erase never brings such entities back.
inline constexpr std::int16_t kUnsteppedEraseMark = 32767;
class CFile;
class CBridgeArray;
class CTextStyle;
class CDimStyle;

// The toolpath list of a CAM project; steps of kind 19 keep its block.
class CToolpathList;

// A caller's record that steps of kind 20 copy (the fuselage project's shape editors).
class CUndoCallerRecord
{
public:
    virtual ~CUndoCallerRecord() = default;
    virtual std::unique_ptr<CUndoCallerRecord> Clone() const = 0;
    virtual void CopyFrom(const CUndoCallerRecord& other) = 0;
};

// The entity operations the transform steps replay; the geometry subsystem fills them.
// A missing operation leaves the entity as it is.
struct CUndoEntityOps
{
    std::function<void(CCadObject*, double dx, double dy)> move;
    std::function<void(CCadObject*, VERTEX centre, double angle)> rotate;
    std::function<void(CCadObject*, VERTEX base, double factor)> scale;
    std::function<void(CCadObject*, VERTEX p1, VERTEX p2)> mirror;
    // grip type 1 or 2, grip index, position
    std::function<void(CCadObject*, int gripType, int grip, VERTEX to)> dragGrip;
    std::function<void(CCadObject*, int grip)> closeByMovingEnd;
    std::function<void(CCadObject*, const std::vector<int>& vertices, double dx, double dy)> moveVertices;
    // Point data of a point entity (kind 7).
    std::function<void(CCadObject*, std::int32_t a, std::int32_t b, double value, const CString& text)>
        setPoint;
};
// Filled with GeometryUndoOps() on first use.
CUndoEntityOps& UndoEntityOps();
// Move, rotate, uniform scale and mirror of the geometry code (drawgeom/EntityUndoOps.cpp).
CUndoEntityOps GeometryUndoOps();

// -10 and null: unchanged. The style copies are shared by copies of the record and
// never changed once made.
struct CUndoPropertyRecord
{
    std::int32_t id = -1;
    std::int16_t layer = -10, linetype = -10, lineweight = -10, color = -10;
    std::int16_t fillColor = -10, fillTransparency = -10, hatch = -10;
    std::shared_ptr<const CTextStyle> textStyle;
    std::shared_ptr<const CDimStyle> dimStyle;
};

struct CUndoPointRecord
{
    std::int32_t id = -1;
    std::int32_t a = -10, b = -10;
    double value = 1.0;
    CString text;
};

class CUndoStep
{
public:
    CUndoStep();
    virtual ~CUndoStep();
    CUndoStep(const CUndoStep&) = delete;
    CUndoStep& operator=(const CUndoStep&) = delete;

    void Close(CGVKCurves* container, CToolpathList* toolpaths, const CUndoCallerRecord* record);
    void Restore(CGVKCurves* container, BOOL forward, CToolpathList* toolpaths, CUndoCallerRecord* record);
    void Reapply(CGVKCurves* container, CToolpathList* toolpaths, CUndoCallerRecord* record);

    void AddId(int id) { ids.push_front(id); }
    void SaveObject(CCadObject* obj, int sizeHint);
    // The record of an entity that a rotate or mirror changes in kind (a smart shape
    // becoming a Polyline), read back after the transform is undone; ids stay as they are.
    void SavePriorRecord(CCadObject* obj);
    void SaveToolpaths(const CToolpathList& toolpaths);
    void SnapshotContainer(CGVKCurves* container);
    void SnapshotBlocks(CGVKCurves* container);
    void PackBuffers();
    void Link(const CGVKCurves* container);

    void AddLayer(int id, int layer);
    void AddColor(int id, int color);
    void AddFillColor(int id, int color);
    void AddFillTransparency(int id, int percent);

    // Kinds whose snapshots restore the whole container, block table or added entities.
    BOOL UsesSnapshots(const CUndoCallerRecord* record, BOOL redo) const;

    std::int32_t serial;
    std::int32_t baseLastId = 0;
    BYTE initial = 0;
    std::int32_t kind = 0;
    std::list<int> ids;
    std::list<int> reErased;
    std::int32_t toolpathId = -1;
    std::vector<CString> reErasedBlocks;
    CString blockName;
    std::vector<int> gripIds, gripIds2, gripIndices, gripIndices2;
    double value1 = 0.0, value2 = 0.0;
    VERTEX point1;
    VERTEX point2;
    std::int16_t eraseMark = 0;
    std::list<CUndoPropertyRecord> propertyChanges;
    CUndoPropertyRecord newProperties;
    std::list<CUndoPointRecord> pointChanges;
    CUndoPointRecord newPoint;
    // Kind 18: the bridges collected before the change, per id in ids order.
    std::vector<std::unique_ptr<CBridgeArray>> bridges;
    std::unique_ptr<CUndoCallerRecord> storedRecord, redoRecord;
    CSnapshotLock lock;
    CMemSnapshot added, saved, current, container, blocks;
    CString name;
    std::int32_t valid = 1;
    BYTE containerSaved = 0, blocksSaved = 0, addedSaved = 0;

private:
    void WriteAdded(CGVKCurves* c);
    void RemoveAdded(CGVKCurves* c);
    void AppendAdded(CGVKCurves* c);
    void LoadContainer(CGVKCurves* c);
    void LoadBlocks(CGVKCurves* c);
    // Kinds 4 and 16: present records into C, then each entity from B.
    BOOL SwapRecords(CGVKCurves* c);
    void ReadRecords(CGVKCurves* c, CMemSnapshot& from);
    BOOL SwapBridges(CGVKCurves* c, CMemSnapshot& from);
    void ApplyProperties(CGVKCurves* c, const CUndoPropertyRecord& r);
    void Transform(CGVKCurves* c, int sign);
};

class CUndoManager
{
public:
    explicit CUndoManager(int maxSteps);
    virtual ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    void SetMaxSteps(int max);
    int GetMaxSteps() const { return m_maxSteps; }
    // Closes and stores step (a new one when null) and returns a new empty one.
    std::unique_ptr<CUndoStep> Push(CGVKCurves* container, std::unique_ptr<CUndoStep> step,
                                    CToolpathList* toolpaths, const CUndoCallerRecord* record);
    void Undo(CGVKCurves* container, CToolpathList* toolpaths, CUndoCallerRecord* record);
    void Redo(CGVKCurves* container, CToolpathList* toolpaths, CUndoCallerRecord* record);
    BOOL CanUndo() const { return m_undo.size() > 1; }
    BOOL CanRedo() const { return !m_redo.empty(); }
    void SetUndoName(const CString& name);
    void SetUndoNameId(UINT id);
    void GetUndoName(CString* out) const;
    void GetRedoName(CString* out) const;
    int GetUndoSerial() const;
    int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
    int GetRedoCount() const { return static_cast<int>(m_redo.size()); }
    // Newest first; for tests and the benchmark.
    const CUndoStep* GetUndoStep(int i) const;
    // The step Redo would reapply; null when none.
    const CUndoStep* GetRedoStep() const { return m_redo.empty() ? nullptr : m_redo.front().get(); }

private:
    void Clear();
    void AddWithLimit(std::unique_ptr<CUndoStep> step);

    int m_maxSteps = 0;
    std::list<std::unique_ptr<CUndoStep>> m_undo;
    std::list<std::unique_ptr<CUndoStep>> m_redo;
};
