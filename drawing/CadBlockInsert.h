#pragma once
// Block inserts (kind 25): a block definition shown at a place, scale and rotation, with
// the insert's own attribute values, and its expansion (placed copies of the definition's
// entities and the attribute texts) that is drawn, picked and exploded. External references
// (kind 27): another drawing shown through a private drawing model.
#include "core/Transform2D.h"
#include "core/VertexList.h"
#include "drawing/CadObjectData.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>

class CGVKCurves;
class CCadBlock;
class CCadLayers;
class CCadDrawing;
class CCadObject;
class CFile;
struct CExpansionBudget;

// Nested inserts up to this many levels below the top insert are expanded.
inline constexpr int kMaxInsertNesting = 50;
// At most this many entities go into an expansion the insert does not keep (an explode, a
// copy into another container): a block holding two inserts of itself would otherwise
// double at every level. Kept expansions are bounded by the drawing's budget instead.
inline constexpr int kInsertExpansionBudget = 200000;
// Levels of definitions inside definitions that are imported between containers.
inline constexpr int kMaxBlockImportNesting = 50;

class CCadBlockInsertData : public CCadObjectData
{
public:
    // Both containers share the tables of the given container (none: empty tables).
    explicit CCadBlockInsertData(const CGVKCurves* tables = nullptr);
    // The definition's name and unit ratio; T = scale (sx, sy), rotation, translation.
    CCadBlockInsertData(const CCadBlock& block, const CGVKCurves* tables, VERTEX insertion, VERTEX offset,
                        double sx, double sy, double rotation);
    CCadBlockInsertData(const CCadBlockInsertData& src);
    ~CCadBlockInsertData() override;

    std::unique_ptr<CCadObjectData> Clone() const override
    {
        return std::make_unique<CCadBlockInsertData>(*this);
    }
    void DropDisplayCaches() override;
    void SelectContent(BOOL select, int mode) override;
    CGVKCurves* GetPlacedContent() const override { return expansion.get(); }

    void Release();
    // Name, offset, unit scale, attributes (new ids) and the transform; no expansion.
    void CopyFrom(const CCadBlockInsertData& src);
    // The body after the curve record. Read throws the file exception on damaged bytes.
    void Write(CFile* f) const;
    void Read(CFile* f);

    CString blockName;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double unitScale = 1.0;
    CTransform2D transform;
    std::unique_ptr<CGVKCurves> attributes;
    std::unique_ptr<CGVKCurves> expansion;
    // The drawing's budget the expansion was charged to, and how much it took.
    std::shared_ptr<CExpansionBudget> budget;
    long long charged = 0;
    void GiveBackCharge();
};

// What a reload may ask the user: whether to browse for a missing or unreadable file,
// then the file. Both go through the answerable functions of platform/ui.
class CCadXRefData : public CCadObjectData
{
public:
    CCadXRefData();
    CCadXRefData(const CCadXRefData& src);
    ~CCadXRefData() override;

    std::unique_ptr<CCadObjectData> Clone() const override { return std::make_unique<CCadXRefData>(*this); }
    void SelectContent(BOOL select, int mode) override;
    CGVKCurves* GetPlacedContent() const override;

    void Release();
    // The loaded contents are handed over; the path becomes the source's found path.
    void CopyFrom(const CCadXRefData& src);
    void Write(CFile* f) const;
    void Read(CFile* f);
    CGVKCurves* GetContainer() const;

    CString path;
    std::int16_t pathType = 0;
    std::int16_t overlay = 0;
    double insertionX = 0.0;
    double insertionY = 0.0;
    double unitScale = 1.0;
    CTransform2D transform;
    std::unique_ptr<CCadLayers> layerOverrides;
    std::unique_ptr<CCadDrawing> drawing;
    BYTE loaded = 0;
    CString foundPath;
    std::time_t fileTime = 0;
    // The file of the drawing holding the reference, when it was read from one; relative
    // paths resolve against it on later reloads. Not stored.
    CString hostPath;
};

// The references read while one drawing is opened: each referenced file is read once and
// copied to its further references, and together they hold at most the limit of entities;
// past it the references stay unloaded and the user is told once. The outermost scope of a
// thread starts a new open.
inline constexpr long long kMaxXRefEntities = 1000000;
class CXRefOpenScope
{
public:
    CXRefOpenScope();
    ~CXRefOpenScope();
    CXRefOpenScope(const CXRefOpenScope&) = delete;
    CXRefOpenScope& operator=(const CXRefOpenScope&) = delete;
};
// Seams of the tests: called with each referenced file read; the limit of one open.
void SetXRefReadHook(std::function<void(const CString& path)> hook);
long long SetXRefEntityLimit(long long limit);

// The attribute entry of a new insert, which the editor fills with its dialog: the user
// enters the values of the insert's attributes; false when cancelled. Without one the
// definition's default values stay.
using InsertAttributeEntry = std::function<bool(CCadObject* insert)>;
void SetInsertAttributeEntry(InsertAttributeEntry entry);
// Asks through the installed entry; false when none is installed or the user cancelled.
bool EnterInsertAttributes(CCadObject* insert);

// The file a reference names: types 0 and 2 the path itself, type 1 the path joined to
// the folder of the host's file. Backslashes count as '/'; the result is cleaned of "."
// and ".." but not made absolute beyond what the host path is.
CString ResolveXRefPath(const CString& path, int pathType, const CString& hostPath);

// What the expansion kept by the insert would hold (the entities and attribute texts of its
// definition and of the definitions its nested inserts name, down to the nesting limit),
// counted without expanding; at most limit. A kept expansion that would not fit into what
// the drawing's budget has left is refused whole before anything is made.
long long CountInsertExpansion(const CCadObject& insert, long long limit);
// The insert's outline from the box of its definition placed by the insert (nested inserts
// by their boxes), without expanding; none for a definition that shows nothing.
void GiveInsertDefinitionOutline(CCadObject& insert);

// Places one entity by the general affine transform (the expansion of inserts and the
// contents of references); pieces that cannot keep their kind go to target.
void PlaceEntity(CCadObject* obj, const CTransform2D& t, CGVKCurves* target);

// The object record bodies of kinds 25 and 27 (curve record, then the kind's record).
struct CadRecordBody;
extern const CadRecordBody kBlockInsertRecordBody;
extern const CadRecordBody kXRefRecordBody;
