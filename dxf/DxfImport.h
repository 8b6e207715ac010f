#pragma once
// Opening a DXF drawing store as a drawing: its tables and blocks become the container's
// tables and block definitions, its entities become drawing objects.
#include "dxf/DxfDrawing.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CGVKCurves;
class CCadObject;
class CCadBlock;
class CCadLayers;
class CLineTypeTable;
class CTextStyleTable;
class CDimStyleTable;

// Puts the kernel's tolerances back as they were when it was made, on every way out.
class DxfToleranceGuard
{
public:
    DxfToleranceGuard();
    ~DxfToleranceGuard();
    DxfToleranceGuard(const DxfToleranceGuard&) = delete;
    DxfToleranceGuard& operator=(const DxfToleranceGuard&) = delete;

private:
    double m_linear;
    double m_factor;
};

// What an import made and what it left out, by DXF entity kind.
struct DxfImportReport
{
    int converted = 0;
    // Entities of paper space, left out.
    int paperSpace = 0;
    // Entities on hidden or frozen layers, and degenerate or failed geometry.
    int skipped = 0;
    // Kinds left without a converter (options.kinds emptied): counted by DXF kind.
    std::map<int, int> notImported;
    // Entities of kinds the reader does not read (HATCH, IMAGE, ...), by their DXF name.
    std::map<std::string, int> unread;
    // Inserts of a block that is not in the store or has no entities.
    int missingBlocks = 0;
    // Inserts left out because their block inserts itself or nests too deep.
    int recursiveInserts = 0;
    bool cancelled = false;
    // Objects left out for their kind: those of notImported and unread.
    int NotImportedCount() const;
};

// "n objects of kinds HATCH, IMAGE were not imported" for the kinds the report left out;
// empty when it left none out.
std::string DxfNotImportedMessage(const DxfImportReport& report);
// Tells the user that message, once, when there is one.
void DxfTellNotImported(const DxfImportReport& report);

// The dimension object a DIMENSION becomes, from its type.
struct DxfDimensionKind
{
    int objectType = 0; // CadObjectType, 0 none
    int subkind = 0;    // linear: 1 horizontal, 2 vertical, 3 aligned, 4 rotated
    int datumKind = 0;  // ordinate: 1 X datum, 2 Y datum
    int diameter = 0;   // radial: 1 diameter, 0 radius
};
// Reads the low three bits of the type (files of other programs set bit 32 as well).
DxfDimensionKind DxfDimensionKindOf(int type, double rotationDegrees);
// The centre of a radial dimension: the middle of points 10 and 15 for a diameter, point 10
// for a radius.
void DxfRadialCentre(const DXF_DIMENSION_DATA& d, bool diameter, double* x, double* y);

// A DXF text height is that of capitals, a Text's that of its font: the import multiplies by
// this factor and the export divides by it, for TEXT and MTEXT alike.
inline constexpr double kDxfTextHeightFactor = 1.2;
// The "%%" control codes turned into their display characters (UTF-8).
std::string DxfDecodeControlCodes(const std::string& source);
// The "\U+XXXX" escapes of a text turned into their characters (UTF-8).
std::string DxfDecodeUnicodeEscapes(const std::string& text);
// The display lines of an MTEXT text: one per paragraph, formatting codes removed.
std::vector<std::string> DxfSplitMTextLines(const std::string& text);

// One entity as a kind converter sees it, with its attributes already on the object.
struct DxfEntityView
{
    HDXF store;
    const DXF_ENTITY* head;
    const DXF_ENTITY_DATA* data;
    // Texts: the decoded display lines (one for TEXT).
    std::vector<std::string> lines;
    // Dimensions: the object chosen by the type.
    DxfDimensionKind dimension;
    // The container the object is in (the drawing or a block definition's objects), and
    // the drawing that owns the tables and blocks.
    CGVKCurves* dest = nullptr;
    CGVKCurves* drawing = nullptr;
};

// Converters of the kinds with a model of their own (texts, regions, dimensions, inserts). Each makes the
// object it is given into its kind and returns true; false (or no converter) leaves the entity not imported.
struct DxfKindConverters
{
    using Convert = std::function<bool(CCadObject* obj, const DxfEntityView& e)>;
    // SOLID: the object and the closed outline through corners 1, 2, 4, 3.
    std::function<bool(CCadObject* obj, CCadObject* outline)> region;
    Convert text;      // TEXT
    Convert mtext;     // MTEXT
    Convert dimension; // DIMENSION of a known type
    Convert leader;    // LEADER
    // INSERT: the object, the definition (made on demand), the drawing that owns it.
    std::function<bool(CCadObject* obj, CCadBlock* definition, CGVKCurves* owner, const DXF_INSERT_DATA& d)>
        blockInsert;
};

// The converters of the kinds the drawing holds: SOLID as a Region, TEXT and MTEXT as Texts,
// DIMENSION and LEADER as dimension and leader objects, INSERT as a Block insert.
DxfKindConverters DxfDefaultKindConverters();
// One TEXT made into a Text object; false for an empty text.
bool DxfConvertText(CCadObject* obj, const DxfEntityView& e);
// An MTEXT as one Text per paragraph, the first in obj, the others added to e.dest below it
// at the MTEXT's line spacing; empty paragraphs keep their line. False when every
// paragraph is empty.
bool DxfConvertMText(CCadObject* obj, const DxfEntityView& e);

class CDimStyle;
// The arrowhead kind of a DXF arrow block name (case ignored, a leading "_" of the built-in
// arrows' block names skipped); 0, the closed filled arrowhead, when none matches.
int DxfArrowheadKind(const char* name);
// One DXF dimension variable, by its group code, into the style setting of that meaning.
void DxfApplyDimText(CDimStyle& style, int code, const char* value);
void DxfApplyDimReal(CDimStyle& style, int code, double value);
void DxfApplyDimInt(CDimStyle& style, int code, int value);
// Every override whose set flag is on.
void DxfApplyDimOverrides(CDimStyle& style, const DXF_DIMVARS& vars);
// A DIMENSION as the dimension object of its type, its style the drawing's style of its name
// (else the first, else the defaults) with its overrides; false without its block or when
// the block is empty.
bool DxfConvertDimension(CCadObject* obj, const DxfEntityView& e);
// A LEADER of at least two vertices and an arrow size (its own, else the header's) as a
// Leader with the closed blank arrowhead.
bool DxfConvertLeader(CCadObject* obj, const DxfEntityView& e);

// An INSERT as a Block insert of the definition (owner: the drawing), at its insertion point
// with its X and Y scales and rotation, with the outline of its definition; the import
// expands the drawing's own inserts afterwards.
bool DxfConvertBlockInsert(CCadObject* obj, CCadBlock* definition, CGVKCurves* owner,
                           const DXF_INSERT_DATA& d);

struct DxfImportOptions
{
    DxfProgressFn progress;
    // Queried once per entity; true stops the walk after the current entity.
    std::function<bool()> escape;
    DxfKindConverters kinds = DxfDefaultKindConverters();
    // Blocks nested deeper than this are not followed.
    int maxInsertDepth = 32;
};

// The table imports; each takes the target table and the replace flag.
void DxfImportLayers(HDXF h, const CLineTypeTable* linetypes, CCadLayers* layers, BOOL replace);
void DxfImportLinetypes(HDXF h, CLineTypeTable* linetypes, double* ltscale, BOOL replace);
void DxfImportTextStyles(HDXF h, CTextStyleTable* styles, BOOL replace);
void DxfImportDimStyles(HDXF h, CDimStyleTable* dimStyles, const CTextStyleTable* textStyles, BOOL replace);
// Block definitions of every block with entities that the container has not.
BOOL DxfImportBlocks(HDXF h, CGVKCurves* target, BOOL replace, const DxfImportOptions& options,
                     DxfImportReport* report);
// The main entity list into the target. FALSE when the store cannot be used.
BOOL DxfImportEntities(HDXF h, CGVKCurves* target, const DxfImportOptions& options, DxfImportReport* report);

// The whole import of a file into a new container: null when the reader refuses the file
// (nothing else is touched then).
std::unique_ptr<CGVKCurves> DxfImportFile(const char* path, const DxfImportOptions& options,
                                          DxfImportReport* report);
// The same over a filled store.
std::unique_ptr<CGVKCurves> DxfImportStore(HDXF h, const DxfImportOptions& options, DxfImportReport* report);
// The tables (the replace flag as each table import takes it, then the missing "Solid",
// "Standard" and "0" added), the blocks and the entities of a store into a container.
// FALSE when the container has no tables or the store cannot be used.
BOOL DxfImportStoreInto(HDXF h, CGVKCurves* into, BOOL replace, const DxfImportOptions& options,
                        DxfImportReport* report);

// Fills the drawing documents' DXF seam: opening a DXF file reads it into a store (message
// "Error while loading the DXF file!" when the reader refuses it), imports the store into
// the document's container and tells the kinds it did not import. Called once at start-up.
void DxfRegisterDrawingSeam();
