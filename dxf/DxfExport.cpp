// The export of an entity container as a DXF file.
#include "dxf/DxfExport.h"

#include "core/Globals.h"
#include "drawgeom/Arrowheads.h"
#include "drawgeom/CadDC.h"
#include "drawing/CadBlocks.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "dxf/DxfDrawingWrapper.h"
#include "dxf/DxfFile.h"
#include "dxf/DxfObjectWriter.h"
#include "styles/DimStyle.h"
#include "styles/LineType.h"
#include "styles/TextStyle.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// Text styles keep the oblique angle in radians while the file wants degrees: 0.2618 becomes about
// 15.
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// Bytes of a name in the file; the store holds up to 511.
constexpr int kMaxNameBytes = 255;

// Works byte by byte. The characters in `from` are ASCII, so no byte of a multi-byte UTF-8
// character can match one. strchr also finds the terminating zero of `from`, hence the extra test
// on c.
CString Replaced(const CString& name, const char* from, char to)
{
    std::string s = name.GetString();
    for (char& c : s)
        if (std::strchr(from, c) && c != 0)
            c = to;
    return CString(s.c_str());
}

// The index is the entry's position in its table, so two nameless entries of one table get
// different names: position 3 gives "FromTarnel_Unnamed_3".
CString Unnamed(int index)
{
    return FormatString("FromTarnel_Unnamed_%i", index);
}

// True for a regular file only; a directory, a null path or an empty one gives false.
bool FileExists(const char* path)
{
    struct stat st;
    return path && path[0] && ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

int32_t DimInt(int value)
{
    return static_cast<int32_t>(value);
}

} // namespace

// Different names can come out equal: "A B" and "A/B" both give "A_B". Uniqueness is not handled
// here but in AddLayers, which sees all the names.
CString DxfCleanLayerName(const CString& name)
{
    return Replaced(Replaced(name, "*|", '-'), " <>/\\:;?=`\"", '_');
}

// Unlike in layer names the asterisk stays, because ExportToDxf recognises an anonymous block by
// it: "*U1" passes unchanged, "Door 1.5" becomes "Door_1_5".
CString DxfCleanBlockName(const CString& name)
{
    return Replaced(name, " <>/\\:;?|,+'.", '_');
}

CString DxfSafeName(const CString& name)
{
    std::string s = name.GetString();
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '_';
    if (s.size() > size_t(kMaxNameBytes))
    {
        // Cut before a UTF-8 continuation byte, never inside a character.
        size_t n = kMaxNameBytes;
        // s[n] is the first byte to be dropped; it exists because the size is above the limit.
        // With a two-byte character at 254 and 255, s[255] is a continuation byte, so n steps back
        // to 254 and the whole character goes, leaving 254 bytes.
        while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
            --n;
        s.resize(n);
    }
    return CString(s.c_str());
}

uint16_t DxfTextAlignmentCode(int alignment)
{
    // 2 (left, baseline, natural width) is DXF's left baseline, 0 like the fitted ones: DXF's
    // aligned (3) needs a second point on the baseline, which the export does not have.
    switch (alignment)
    {
    // Codes 3 to 5 sit on the baseline, so the high byte (group 73) is 0 and only group 72 tells
    // them apart.
    case 3:
        return 1;
    case 4:
        return 4;
    case 5:
        return 2;
    // From 7 on the codes run in rows of three, left, centre and right: 7 to 9 top (3), 10 to 12
    // middle (2), 13 to 15 bottom (1). Code 9 gives 0x302, that is 73 = 3 and 72 = 2.
    case 7:
        return 0x300;
    case 8:
        return 0x301;
    case 9:
        return 0x302;
    case 10:
        return 0x200;
    case 11:
        return 0x201;
    case 12:
        return 0x202;
    case 13:
        return 0x100;
    case 14:
        return 0x101;
    case 15:
        return 0x102;
    default:
        return 0;
    }
}

int16_t DxfColorOf(int color)
{
    if (color == -2)
        return DXF_COLOR_BYBLOCK;
    // Anything outside 0..255 other than -2 falls back to by layer, so 300 gives 256 and the cast
    // below cannot overflow.
    if (color == -1 || color < 0 || color > 255)
        return DXF_COLOR_BYLAYER;
    return static_cast<int16_t>(color);
}

namespace
{
// The values by group code, one function for the table entry and the overrides.
struct DimValues
{
    // The maps are read with at() for each code listed in kDxfDimTextCodes, kDxfDimRealCodes and
    // kDxfDimIntCodes. A code added to one of those arrays needs an entry in ValuesOf too, or at()
    // throws and the export breaks off.
    std::map<int, std::string> texts;
    std::map<int, double> reals;
    std::map<int, int32_t> ints;
    // Kept apart from the maps because both output records hold this colour in a field of its own,
    // outside their arrays.
    int16_t dimclrd = 0;
};

DimValues ValuesOf(const CDimStyle& s)
{
    // Built on the first call and shared by the later ones, since it serves only to turn arrowhead
    // numbers into names.
    static const CArrowStyles arrows;
    DimValues v;
    // "<>" marks where the measured value goes. Prefix "R" and suffix " mm" give "R<> mm"; without
    // a prefix the suffix stands alone, as DXF then puts it after the value.
    const CString post = s.prefix.IsEmpty() ? s.suffix : s.prefix + "<>" + s.suffix;
    v.texts[3] = post.GetString();
    v.texts[4] = s.altSuffix.GetString();
    v.texts[5] = arrows.GetName(s.leaderArrow).GetString();
    v.texts[6] = arrows.GetName(s.arrow1).GetString();
    v.texts[7] = arrows.GetName(s.arrow2).GetString();
    v.dimclrd = DxfColorOf(s.dimLineColor);
    v.reals = {{40, s.overallScale},
               {41, s.arrowSize},
               {42, s.extLineOffset},
               {43, s.baselineSpacing},
               {44, s.extLineExtension},
               {45, s.roundOff},
               {46, s.dimLineExtension},
               {47, s.upperTolerance},
               {48, s.lowerTolerance},
               {140, s.textHeight},
               {141, s.centerMarkSize},
               {143, s.altFactor},
               {146, s.toleranceHeightFactor},
               {147, s.textGap},
               {148, s.altRoundOff}};
    // Flags, counts and enumerated settings all go through int here. Two are not plain copies: 73
    // is 1 exactly when the alignment is 0, and 77 folds every positive vertical position into 1.
    // The separator passes through unsigned char so that a character above 127 does not turn
    // negative; a comma gives 44.
    v.ints = {{71, DimInt(s.toleranceMode)},
              // Text inside horizontal is the alignment 0.
              {73, DimInt(s.textAlignment == 0 ? 1 : 0)},
              {75, DimInt(s.suppressExtLine1)},
              {76, DimInt(s.suppressExtLine2)},
              {77, DimInt(s.textVerticalPosition > 0 ? 1 : 0)},
              {170, DimInt(s.altUnits)},
              {171, DimInt(s.altPrecision)},
              {172, DimInt(s.forceLineInside)},
              {175, DimInt(s.suppressOutsideDimLines)},
              {177, DimInt(DxfColorOf(s.extLineColor))},
              {178, DimInt(DxfColorOf(s.textColor))},
              {179, DimInt(s.angularPrecision)},
              {271, DimInt(s.precision)},
              {272, DimInt(s.tolerancePrecision)},
              {273, DimInt(s.altUnitFormat)},
              {274, DimInt(s.altTolerancePrecision)},
              {275, DimInt(s.angularUnitFormat)},
              {277, DimInt(s.unitFormat)},
              {278, DimInt(static_cast<unsigned char>(s.decimalSeparator))},
              {280, DimInt(s.textHorizontalPosition)},
              {281, DimInt(s.suppressDimLine1)},
              {282, DimInt(s.suppressDimLine2)},
              {283, DimInt(s.toleranceAlignment)},
              {288, DimInt(s.keepUserTextPosition)},
              {371, DimInt(s.dimLineWeight)},
              {372, DimInt(s.extLineWeight)}};
    // Done once after the map is filled, so that both the table entry and the overrides get finite
    // numbers.
    for (auto& [code, value] : v.reals)
        if (!std::isfinite(value))
            value = 0;
    return v;
}
} // namespace

void DxfDimStyleValues(const CDimStyle& style, DXF_DIMSTYLE* out)
{
    const DimValues v = ValuesOf(style);
    // Slot i of the record belongs to entry i of the code array, so the order of the codes alone
    // decides where a value lands.
    for (int i = 0; i < DXF_DIM_TEXTS; ++i)
        DxfCopyString(out->texts[i], v.texts.at(kDxfDimTextCodes[i]).c_str(), DXF_NAME_SIZE);
    for (int i = 0; i < DXF_DIM_REALS; ++i)
        out->reals[i] = v.reals.at(kDxfDimRealCodes[i]);
    for (int i = 0; i < DXF_DIM_INTS; ++i)
        out->ints[i] = v.ints.at(kDxfDimIntCodes[i]);
    out->dimclrd = v.dimclrd;
}

void DxfDimStyleOverrides(const CDimStyle& style, DXF_DIMVARS* out)
{
    const DimValues v = ValuesOf(style);
    for (int i = 0; i < DXF_DIM_TEXTS; ++i)
    {
        DxfCopyString(out->texts[i], v.texts.at(kDxfDimTextCodes[i]).c_str(), DXF_NAME_SIZE);
        out->textSet[i] = 1;
    }
    for (int i = 0; i < DXF_DIM_REALS; ++i)
    {
        out->reals[i] = v.reals.at(kDxfDimRealCodes[i]);
        out->realSet[i] = 1;
    }
    for (int i = 0; i < DXF_DIM_INTS; ++i)
    {
        out->ints[i] = v.ints.at(kDxfDimIntCodes[i]);
        // The value of 278 is still copied, but its flag stays 0, so it does not count as an
        // override; every other integer is flagged.
        out->intSet[i] = kDxfDimIntCodes[i] != 278;
    }
    out->dimclrd = v.dimclrd;
    out->dimclrdSet = 1;
}

namespace
{

// The context's tables and factors are the container's while the export runs.
class CExportContext
{
public:
    // The initialisers copy the context's old values before the body replaces them. Both pointers
    // must be non-null, and the context must outlive this object, because the destructor writes to
    // it.
    CExportContext(CCadDC* dc, CGVKCurves* curves)
        : m_dc(dc), m_linetypes(dc->linetypes), m_hatches(dc->hatches), m_layers(dc->layers),
          m_reserved(dc->reservedFactor), m_unit(dc->unitFactor), m_scale(dc->drawingScale)
    {
        dc->linetypes = curves->GetLinetypes();
        dc->hatches = curves->GetHatches();
        dc->layers = curves->GetLayers();
        dc->reservedFactor = curves->reserved;
        dc->unitFactor = curves->unitFactor;
        dc->drawingScale = curves->scaleDrawing;
    }
    ~CExportContext()
    {
        // Runs on every way out of the export, early returns included, so the caller gets back the
        // tables and factors it came with.
        m_dc->linetypes = m_linetypes;
        m_dc->hatches = m_hatches;
        m_dc->layers = m_layers;
        m_dc->reservedFactor = m_reserved;
        m_dc->unitFactor = m_unit;
        m_dc->drawingScale = m_scale;
    }
    CExportContext(const CExportContext&) = delete;
    CExportContext& operator=(const CExportContext&) = delete;

private:
    CCadDC* m_dc;
    CLineTypeTable* m_linetypes;
    CHatchTable* m_hatches;
    CCadLayers* m_layers;
    double m_reserved, m_unit, m_scale;
};

// Step 2: the linetypes, their ids by index, and the default (first solid one).
int32_t AddLinetypes(CDxfDrawing& b, const CLineTypeTable* table, std::vector<int32_t>* ids)
{
    int32_t defaultId = 0;
    auto rec = std::make_unique<DXF_LTYPE>();
    const int n = table ? table->GetSize() : 0;
    // One slot for each table index, 0 where the entry is null or the store refused it. Layers
    // refer to linetypes by index, so positions must not shift.
    ids->assign(size_t(n), 0);
    for (int i = 0; i < n; ++i)
    {
        const CLineType* lt = table->GetAt(i);
        if (!lt)
            continue;
        *rec = DXF_LTYPE{};
        DxfCopyString(rec->name, DxfSafeName(lt->name.IsEmpty() ? Unnamed(i) : lt->name).GetString(),
                      sizeof rec->name);
        DxfCopyString(rec->description, DxfSafeName(lt->description).GetString(), sizeof rec->description);
        // The first dash entry is skipped below, so a list with fewer than two has no pattern to
        // write and counts as solid.
        const bool solid = lt->solid != 0 || lt->dashes.GetSize() < 2;
        const bool complex = !lt->symbols.empty();
        // A linetype with symbols goes out with its name and description but no elements.
        if (!solid && !complex)
        {
            // The dashes after the first, gaps negative; the list is cut at 30.
            int count = 0;
            for (int k = 1; k < lt->dashes.GetSize() && count < DXF_LTYPE_ELEMENTS - 1; ++k)
            {
                const VERTEX* d = lt->dashes.GetAt(k);
                if (!d || !std::isfinite(d->x))
                    continue;
                // The sign comes from the flag and not from the stored number. Entries 0, 5 (flag
                // set) and 2 (flag clear) give the elements 5 and -2.
                rec->elements[count++] = d->flag ? std::fabs(d->x) : -std::fabs(d->x);
            }
            rec->count = static_cast<int16_t>(count);
            rec->length = std::isfinite(lt->patternLength) ? lt->patternLength : 0.0;
        }
        const int32_t id = b.AddLinetype(*rec);
        (*ids)[size_t(i)] = id;
        // Stricter than the test for `solid` above: the linetype must carry the solid flag itself,
        // be continuous, have no symbols and have been accepted by the store. A short dash list
        // alone does not make it the default.
        if (id && !defaultId && lt->solid && lt->IsContinuous() && !complex)
            defaultId = id;
    }
    // Layers without a usable linetype, and the objects' writer, need a default even when the
    // drawing has no solid linetype, so one is made here.
    if (!defaultId)
    {
        *rec = DXF_LTYPE{};
        DxfCopyString(rec->name, "Continuous", sizeof rec->name);
        DxfCopyString(rec->description, "Solid line", sizeof rec->description);
        defaultId = b.AddLinetype(*rec);
        // A linetype of the drawing named so already: that one is the default.
        if (!defaultId)
        {
            DxfCopyString(rec->name, "Continuous", sizeof rec->name);
            defaultId = DxfFindTableEntry(b.GetHandle(), DXF_TABLE_LTYPE, DXF_FIND_BYNAME, rec.get());
        }
    }
    return defaultId;
}

// Step 3: the text styles, ids by upper-cased name.
std::map<std::string, int32_t> AddTextStyles(CDxfDrawing& b, const CTextStyleTable* table)
{
    std::map<std::string, int32_t> ids;
    auto rec = std::make_unique<DXF_STYLE>();
    for (int i = 0; table && i < table->GetSize(); ++i)
    {
        const CTextStyle* s = table->GetAt(i);
        if (!s)
            continue;
        *rec = DXF_STYLE{};
        const CString name = DxfSafeName(s->name.IsEmpty() ? Unnamed(i) : s->name);
        DxfCopyString(rec->name, name.GetString(), sizeof rec->name);
        DxfCopyString(rec->font, DxfSafeName(s->fontName).GetString(), sizeof rec->font);
        rec->oblique = std::isfinite(s->obliqueAngle) ? s->obliqueAngle * kRadToDeg : 0.0;
        // The bits of DXF's text generation flags: 2 for backward, 4 for upside down; a style with
        // both gets 6.
        rec->genFlags = static_cast<uint8_t>((s->backwards ? 2 : 0) | (s->upsideDown ? 4 : 0));
        rec->height = std::isfinite(s->height) ? s->height : 0.0;
        rec->lastHeight = rec->height;
        // A zero, negative or non-finite width factor becomes 1, the natural width.
        rec->width = std::isfinite(s->widthFactor) && s->widthFactor > 0 ? s->widthFactor : 1.0;
        // Only accepted styles enter the map, so a dimension style cannot refer to one the store
        // lacks. Of two names that differ only in case, emplace keeps the first.
        if (const int32_t id = b.AddTextStyle(*rec))
        {
            CString key = name;
            key.MakeUpper();
            ids.emplace(key.GetString(), id);
        }
    }
    return ids;
}

// Step 4: the dimension styles; one without a text style of the file is refused.
void AddDimStyles(CDxfDrawing& b, const CDimStyleTable* table,
                  const std::map<std::string, int32_t>& textStyles)
{
    auto rec = std::make_unique<DXF_DIMSTYLE>();
    for (int i = 0; table && i < table->GetSize(); ++i)
    {
        const CDimStyle* s = table->GetAt(i);
        if (!s)
            continue;
        *rec = DXF_DIMSTYLE{};
        DxfCopyString(rec->name, DxfSafeName(s->name.IsEmpty() ? Unnamed(i) : s->name).GetString(),
                      sizeof rec->name);
        // The key must be built just as in AddTextStyles, by DxfSafeName and then upper case;
        // otherwise a name with a control character or an overlong one would not be found.
        CString key = DxfSafeName(s->textStyle.name);
        key.MakeUpper();
        const auto it = textStyles.find(key.GetString());
        rec->styleId = it == textStyles.end() ? 0 : it->second;
        DxfDimStyleValues(*s, rec.get());
        b.AddDimStyle(*rec);
    }
}

// Step 5: the layers under their cleaned names, made unique among the names of the file.
// The drawing keeps its own names.
std::vector<CString> AddLayers(CDxfDrawing& b, CCadLayers* layers, const std::vector<int32_t>& linetypeIds,
                               int32_t defaultLinetype)
{
    std::vector<CString> names;
    const int n = layers ? layers->GetSize() : 0;
    // Parallel to the layer table: a layer the store refuses leaves an empty name at its index.
    names.resize(size_t(n));
    // Every name the drawing has, so that a cleaned name does not take another layer's.
    std::map<std::string, int> taken;
    for (int i = 0; i < n; ++i)
    {
        CString key = layers->GetAt(i)->name;
        key.MakeUpper();
        ++taken[key.GetString()];
    }
    auto rec = std::make_unique<DXF_LAYER>();
    for (int i = 0; i < n; ++i)
    {
        const CCadLayer* l = layers->GetAt(i);
        CString name = DxfSafeName(DxfCleanLayerName(l->name));
        if (name.IsEmpty())
            name = Unnamed(i);
        else if (name != l->name)
        {
            // Only a name changed by cleaning is checked; an unchanged one is in `taken` through
            // itself and keeps its name. With layers "A/B" and "A_B", the first cleans to "A_B",
            // finds it taken and becomes "A_B_1", while the second stays "A_B". Each number is
            // added to the base, giving "_1", "_2" and not "_1_2".
            const CString base = name;
            for (int k = 1;; ++k)
            {
                CString key = name;
                key.MakeUpper();
                if (!taken.count(key.GetString()))
                    break;
                name = base + FormatString("_%i", k);
            }
        }
        CString key = name;
        key.MakeUpper();
        // Records the final name, so that a later layer cleaned to the same text moves on to the
        // next number.
        ++taken[key.GetString()];
        *rec = DXF_LAYER{};
        DxfCopyString(rec->name, name.GetString(), sizeof rec->name);
        // A layer needs a colour of its own, so by layer, by block and anything else outside
        // 1..255 become 7.
        rec->color = static_cast<int16_t>(l->color >= 1 && l->color <= 255 ? l->color : 7);
        rec->lineweight = l->lineweight;
        rec->on = l->on ? 1 : 0;
        const int lt = l->linetype;
        // Turns the drawing's linetype index into the store's id. An index out of range, or one
        // whose linetype was refused (id 0), gets the default.
        rec->ltypeId = lt >= 0 && lt < static_cast<int>(linetypeIds.size()) && linetypeIds[size_t(lt)]
                           ? linetypeIds[size_t(lt)]
                           : defaultLinetype;
        if (b.AddLayer(*rec))
            names[size_t(i)] = name;
    }
    return names;
}

CString ArrowBlocksPath(const char* given)
{
    // An empty string is not null and is returned as it is; FileExists then rejects it, so passing
    // "" exports without the arrowhead file.
    if (given)
        return CString(given);
    // Joined without a separator, so the folder string has to end in one.
    return g_strProgramFolder + kDxfArrowBlocksFile;
}

// $INSUNITS of a drawing unit given in millimetres; 0 for a unit DXF does not name.
int16_t InsUnitsOf(double mmPerUnit)
{
    static const struct
    {
        double mm;
        int16_t code;
    } kUnits[] = {{1.0, 4}, {25.4, 1}, {304.8, 2}, {10.0, 5}, {1000.0, 6}, {0.001, 13}, {0.0254, 8}};
    // The tolerance is relative to each unit, so rounding in a computed factor does no harm: for
    // 25.4 it is about 2.5e-8 mm. A factor of 30 matches nothing and gives 0.
    for (const auto& u : kUnits)
        if (std::fabs(mmPerUnit - u.mm) <= 1e-9 * u.mm)
            return u.code;
    return 0;
}

// The drawing's extents, page and unit for the file's header.
void WriteHeaderValues(HDXF h, const CGVKCurves& curves)
{
    DXF_HEADER* hdr = DxfHeader(h);
    if (!hdr)
        return;
    CRectD e, print;
    curves.Measure(FALSE, &e, &print);
    const CRectD page = CGVKCurves::UnitedExtents(e, print, TRUE);
    const bool finite = std::isfinite(e.left) && std::isfinite(e.right) && std::isfinite(e.top) &&
                        std::isfinite(e.bottom) && std::isfinite(page.left) && std::isfinite(page.right) &&
                        std::isfinite(page.top) && std::isfinite(page.bottom);
    // One non-finite coordinate, or a page that is all zero, drops extents and limits together;
    // the unit below is written in either case.
    hdr->hasExtents = finite && !page.IsAllZero() ? 1 : 0;
    if (hdr->hasExtents)
    {
        // The rectangles may have top above or below bottom, so the corners are sorted here: top
        // 50 and bottom -10 give a minimum y of -10 and a maximum of 50.
        hdr->extMin = {std::min(e.left, e.right), std::min(e.top, e.bottom), 0.0};
        hdr->extMax = {std::max(e.left, e.right), std::max(e.top, e.bottom), 0.0};
        hdr->limMin = {std::min(page.left, page.right), std::min(page.top, page.bottom), 0.0};
        hdr->limMax = {std::max(page.left, page.right), std::max(page.top, page.bottom), 0.0};
    }
    hdr->insUnits = InsUnitsOf(curves.unitFactor);
}

} // namespace

BOOL ExportToDxf(CGVKCurves* curves, const char* path, CCadDC* dc, const char* arrowBlocks)
{
    if (!curves || !path || !path[0])
        return FALSE;
    // Stands in when the caller passes no context. It is declared before `context`, so it is
    // destroyed after it and still exists when the old values are put back.
    CCadDC own;
    if (!dc)
        dc = &own;
    CExportContext context(dc, curves);
    CDxfDrawing b;
    if (!b.Create())
        return FALSE;

    // The order follows the ids: dimension styles look up the text styles' ids and layers take the
    // linetypes' ids, so each table must be in the store before the one that refers to it.
    std::vector<int32_t> linetypeIds;
    const int32_t defaultLinetype = AddLinetypes(b, curves->GetLinetypes(), &linetypeIds);
    const std::map<std::string, int32_t> textStyles = AddTextStyles(b, curves->GetTextStyles());
    AddDimStyles(b, curves->GetDimStyles(), textStyles);
    std::vector<CString> layerNames = AddLayers(b, curves->GetLayers(), linetypeIds, defaultLinetype);
    // Empty when the drawing has no layers or its first one was refused; SetLayer then finds no
    // such name and leaves the current layer as it is.
    const CString firstLayer = layerNames.empty() ? CString() : layerNames.front();

    // The arrowheads first, so that dimensions inside block definitions find them.
    const CString arrows = ArrowBlocksPath(arrowBlocks);
    if (FileExists(arrows.GetString()))
        b.MergeBlocksFile(arrows.GetString());

    CDxfObjectWriter writer(&b, dc, curves->GetLayers(), layerNames);
    writer.SetDefaultLinetype(defaultLinetype);
    b.SetLayer(firstLayer.GetString());
    b.SetLinetypeId(defaultLinetype);

    // Every definition takes its name first, so that the anonymous blocks made while they
    // are written never take one of theirs.
    std::vector<std::pair<CCadBlock*, int32_t>> definitions;
    if (CCadBlocks* blocks = curves->GetBlocks())
        for (const auto& def : *blocks)
        {
            // Erased definitions are left out, and so are erased objects in both loops below.
            if (!def || def->erased > 0)
                continue;
            DXF_BLOCK rec{};
            const CString name = DxfSafeName(DxfCleanBlockName(def->name));
            DxfCopyString(rec.name, name.GetString(), sizeof rec.name);
            DxfCopyString(rec.name2, DxfSafeName(def->text1).GetString(), sizeof rec.name2);
            // Flag 1 marks an anonymous block, one whose name begins with an asterisk, such as
            // "*U1".
            rec.flags = name.GetLength() > 0 && name[0] == '*' ? 1 : 0;
            rec.base[0] = std::isfinite(def->basePoint.x) ? def->basePoint.x : 0.0;
            rec.base[1] = std::isfinite(def->basePoint.y) ? def->basePoint.y : 0.0;
            b.SetLayer(firstLayer.GetString());
            rec.layerId = b.GetCurrentLayer();
            // A refused definition does not enter the list, so its objects are not written either.
            // The list holds plain pointers into the container's blocks, which must therefore not
            // change until the second loop ends.
            if (const int32_t id = b.AddBlock(rec))
                definitions.emplace_back(def.get(), id);
        }
    for (const auto& [def, id] : definitions)
    {
        // From here the writer's entities go into this block. A definition without an object list
        // still exists as an empty block, so inserts can name it.
        b.SetCurrentBlock(id);
        if (def->objects)
            for (CCadObject* o : def->objects->Pointers())
                if (o && !o->IsErased())
                    writer.WriteDxf(*o, def->objects.get());
    }

    // Block 0 is the main list. Without this the drawing's own objects would land in the last
    // definition written; the layer is set again because writing the definitions may have changed
    // it.
    b.SetCurrentBlock(0);
    b.SetLayer(firstLayer.GetString());
    for (CCadObject* o : curves->Pointers())
        if (o && !o->IsErased())
            writer.WriteDxf(*o, curves);

    // The header goes into the store, so it has to be filled before Save writes the file; the
    // export's result is that of Save.
    WriteHeaderValues(b.GetHandle(), *curves);
    return b.Save(path, nullptr);
}
