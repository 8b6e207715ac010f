/*
 * Holds the shared style tables and the current unit factor, and writes a starter set of style
 * files from seed data built into the code. Each table is created on the first call of its
 * accessor, and LoadStyleLibrary picks the table that reads a folder. The seed structs are plain
 * constants. The MakeSeed functions turn them into real line types and hatch patterns, and
 * WriteInstallationLibraries saves those together with a few text and dimension styles. Writing
 * works on local objects and leaves the shared tables alone, but it changes the shared unit factor
 * while it runs.
 */
#include "styles/StyleLibraries.h"

#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/StyleIO.h"
#include "styles/Symbol.h"
#include "styles/TextStyle.h"

#include <algorithm>
#include <sys/stat.h>
#include <vector>

namespace
{
double g_unitFactor = 1.0;
} // namespace

double GetCurrentUnitFactor()
{
    return g_unitFactor;
}

// Zero, a negative factor and NaN all fail the comparison and become 1.0, so readers can multiply
// or divide by the factor without a check.
void SetCurrentUnitFactor(double factor)
{
    g_unitFactor = factor > 0.0 ? factor : 1.0;
}

// The table is built on the first call and the same object is returned afterwards, so references
// to it stay good while the program runs. The four accessors below work the same way.
CLineTypeTable& LineTypeLibrary()
{
    static CLineTypeTable table;
    return table;
}

CHatchTable& HatchLibrary()
{
    static CHatchTable table;
    return table;
}

CTextStyleTable& TextStyleLibrary()
{
    static CTextStyleTable table;
    return table;
}

CDimStyleTable& DimStyleLibrary()
{
    static CDimStyleTable table;
    return table;
}

CSymbolTable& SymbolLibrary()
{
    static CSymbolTable table;
    return table;
}

// The switch has no default. A value outside the enumerators falls through to the final return and
// gives false.
bool LoadStyleLibrary(StyleLibrary library, const CString& folder)
{
    switch (library)
    {
    case StyleLibrary::LineTypes:
        return LineTypeLibrary().LoadLibraryFolder(folder);
    case StyleLibrary::Hatches:
        return HatchLibrary().LoadLibraryFolder(folder);
    case StyleLibrary::TextStyles:
        return TextStyleLibrary().LoadLibraryFolder(folder);
    case StyleLibrary::DimensionStyles:
        return DimStyleLibrary().LoadLibraryFolder(folder);
    case StyleLibrary::Symbols:
        return SymbolLibrary().LoadLibraryFolder(folder);
    }
    return false;
}

// The installation copies. Lengths are millimetres.
namespace
{
constexpr double kPi = 3.14159265358979323846;

// One step of a dash pattern, used by both line types and hatch lines. In "Dashed", {12, 0, 1}
// draws 12 mm and {6, 0, 0} leaves a 6 mm gap, so the pattern repeats every 18 mm.
struct DashStep
{
    double length;
    double sideways;
    int penDown;
};

struct LineTypeSeed
{
    const char* name;
    const char* description;
    std::vector<DashStep> steps;
};

// The list is built once, on the first call, and handed out by reference. The order of the steps
// matters, since they are added to the line type as they stand here.
const std::vector<LineTypeSeed>& LineTypeSeeds()
{
    static const std::vector<LineTypeSeed> seeds = {
        {"Border",
         "__ __ . __ __ . __ __ .",
         {{12, 0, 1}, {3, 0, 0}, {12, 0, 1}, {3, 0, 0}, {0.5, 0, 1}, {3, 0, 0}}},
        {"Center", "____ _ ____ _ ____ _", {{32, 0, 1}, {6, 0, 0}, {6, 0, 1}, {6, 0, 0}}},
        {"Dash dot", "__ . __ . __ . __ .", {{12, 0, 1}, {3, 0, 0}, {0.5, 0, 1}, {3, 0, 0}}},
        {"Dashed", "__ __ __ __ __ __", {{12, 0, 1}, {6, 0, 0}}},
        {"Dashed large", "____  ____  ____", {{24, 0, 1}, {12, 0, 0}}},
        {"Dashed small", "_ _ _ _ _ _ _ _ _", {{6, 0, 1}, {3, 0, 0}}},
        {"Divide",
         "__ . . __ . . __ . .",
         {{12, 0, 1}, {3, 0, 0}, {0.5, 0, 1}, {3, 0, 0}, {0.5, 0, 1}, {3, 0, 0}}},
        {"Dotted", ". . . . . . . . . .", {{0.5, 0, 1}, {3, 0, 0}}},
        {"Hidden", "_ _ _ _ _ _ _ _", {{6, 0, 1}, {3, 0, 0}}},
        {"Phantom",
         "_____ _ _ _____ _ _",
         {{24, 0, 1}, {3, 0, 0}, {3, 0, 1}, {3, 0, 0}, {3, 0, 1}, {3, 0, 0}}},
        {"Zig zag", "/\\/\\/\\/\\/\\/\\", {{0, 0, 0}, {2.5, 2, 1}, {5, -2, 1}, {2.5, 0, 1}}},
    };
    return seeds;
}

std::unique_ptr<CLineType> MakeSeedLineType(const LineTypeSeed& seed)
{
    auto lineType = std::make_unique<CLineType>(seed.name);
    lineType->description = seed.description;
    lineType->solid = 0;
    for (const DashStep& step : seed.steps)
        lineType->AddDash(step.length, step.sideways, step.penDown);
    // The pattern length depends on the dashes, so it is calculated after the last one has been
    // added.
    lineType->CalcPatternLength();
    return lineType;
}

// One family of parallel lines in a hatch. Angles are kept in degrees for easy reading, and
// MakeSeedHatch converts them.
struct HatchLineSeed
{
    double angleDegrees;
    double spacing;
    double shift;
    double originX;
    double originY;
    std::vector<DashStep> dashes; // none: a continuous line
};

struct HatchSeed
{
    const char* name;
    const char* family;
    const char* description;
    int solidFill;
    std::vector<HatchLineSeed> lines;
};

// In "Brick" the level lines are 6 mm apart, and the upright ones are dashed 6 on and 6 off. Their
// shift of 6 is half of that 12 mm period, which staggers the joints from one course to the next.
// "Solid" has no lines at all and relies on its fill flag.
const std::vector<HatchSeed>& HatchSeeds()
{
    static const std::vector<HatchSeed> seeds = {
        {"Brick",
         "Building",
         "Brick courses",
         0,
         {{0, 6, 0, 0, 0, {}}, {90, 12, 6, 0, 0, {{6, 0, 1}, {6, 0, 0}}}}},
        {"Cross", "Grids", "Square grid", 0, {{0, 5, 0, 0, 0, {}}, {90, 5, 0, 0, 0, {}}}},
        {"Dashed 45", "Lines", "Dashed lines at 45 degrees", 0, {{45, 3, 2, 0, 0, {{3, 0, 1}, {1.5, 0, 0}}}}},
        {"Diagonal cross", "Grids", "Diagonal grid", 0, {{45, 4, 0, 0, 0, {}}, {135, 4, 0, 0, 0, {}}}},
        {"Lines 0", "Lines", "Horizontal lines", 0, {{0, 3, 0, 0, 0, {}}}},
        {"Lines 45", "Lines", "Lines at 45 degrees", 0, {{45, 3, 0, 0, 0, {}}}},
        {"Lines 90", "Lines", "Vertical lines", 0, {{90, 3, 0, 0, 0, {}}}},
        {"Lines 135", "Lines", "Lines at 135 degrees", 0, {{135, 3, 0, 0, 0, {}}}},
        {"Solid", "Solid", "Solid fill", 1, {}},
    };
    return seeds;
}

std::unique_ptr<CHatchPattern> MakeSeedHatch(const HatchSeed& seed)
{
    auto pattern = std::make_unique<CHatchPattern>();
    pattern->name = seed.name;
    pattern->family = seed.family;
    pattern->description = seed.description;
    pattern->solidFill = seed.solidFill;
    if (seed.solidFill)
    {
        pattern->fillColor = 7;
        pattern->transparency = 0;
    }
    for (const HatchLineSeed& l : seed.lines)
    {
        CHatchLine* line = pattern->lines.AddNew();
        line->color = 0; // the region's colour
        line->lineweight = -1;
        // The pattern stores radians: 45 degrees becomes about 0.785.
        line->angle = l.angleDegrees * kPi / 180.0;
        line->spacing = l.spacing;
        line->shift = l.shift;
        line->originX = l.originX;
        line->originY = l.originY;
        // A seed without dashes gives a solid line type called "Continuous". With dashes, the
        // solid flag is cleared and the steps are added below.
        line->lineType->name = l.dashes.empty() ? "Continuous" : "Hatch dashes";
        line->lineType->solid = l.dashes.empty() ? 1 : 0;
        for (const DashStep& step : l.dashes)
            line->lineType->AddDash(step.length, step.sideways, step.penDown);
        line->lineType->CalcPatternLength();
    }
    return pattern;
}

// An existing folder counts as success, so the libraries can be written again over an earlier set.
// mkdir creates just the last part of a path, so the parent has to exist already.
bool MakeFolder(const CString& folder)
{
    return StyleFolderExists(folder) || ::mkdir(folder, 0755) == 0;
}

// Through a temporary name, like every library file.
bool WriteFamilies(const CString& folder)
{
    // Collects each family once by a linear search, which is enough for this short list. The seeds
    // give Building, Grids, Lines and Solid, written in sorted order with one name per line.
    std::vector<CString> families;
    for (const HatchSeed& seed : HatchSeeds())
    {
        bool known = false;
        for (const CString& f : families)
            known = known || f == seed.family;
        if (!known)
            families.emplace_back(seed.family);
    }
    std::sort(families.begin(), families.end());
    return SaveStyleFile(CHatchTable::GetFamiliesPath(folder),
                         [&](CFile& file)
                         {
                             for (const CString& family : families)
                             {
                                 CString line = family + "\n";
                                 file.Write(line.GetString(), static_cast<UINT>(line.GetLength()));
                             }
                         });
}
} // namespace

bool WriteInstallationLibraries(const CString& folder)
{
    const CString root = JoinStylePath(folder, "");
    const CString lines = root + "LinePatterns/", hatches = root + "HatchStyles/",
                  texts = root + "TextStyles/", dims = root + "DimensionStyles/", symbols = root + "Symbols/";
    // The root comes first because the subfolders are created inside it. A failure returns here,
    // before the unit factor has been touched.
    for (const CString& f : {root, lines, hatches, texts, dims, symbols})
        if (!MakeFolder(f))
            return false;

    // New text and dimension styles take their lengths from the current unit factor, while the
    // installation copies are in millimetres. The factor is therefore set to 1 before any style is
    // constructed, and the caller's value is put back at the end.
    const double unit = GetCurrentUnitFactor();
    SetCurrentUnitFactor(1.0);
    bool ok = true;

    CLineTypeTable lineTypes;
    for (const LineTypeSeed& seed : LineTypeSeeds())
    {
        std::unique_ptr<CLineType> lineType = MakeSeedLineType(seed);
        lineTypes.AddOwned(lineType);
    }
    // Once ok is false, the && skips the remaining saves, but control still reaches the line that
    // restores the factor. Files written before the failure stay on disk.
    ok = ok && lineTypes.SaveLibraryFolder(lines);

    for (const HatchSeed& seed : HatchSeeds())
        ok = ok && MakeSeedHatch(seed)->SaveToFile(hatches + StyleFileTitle(seed.name) + kHatchFileExt);
    ok = ok && WriteFamilies(hatches);

    // Both styles are constructed after the factor was set to 1. Moving them above that call would
    // make their default lengths follow the active drawing.
    CTextStyle standard;
    standard.name = kStandardStyleName;
    CTextStyle notes;
    notes.name = "Notes";
    notes.height = 3.5f;
    for (const CTextStyle* style : {&standard, &notes})
        ok = ok && style->SaveToFile(texts + StyleFileTitle(style->name) + kTextStyleFileExt);

    CDimStyle dimStandard;
    dimStandard.name = kStandardStyleName;
    ok = ok && dimStandard.SaveToFile(dims + StyleFileTitle(dimStandard.name) + kDimStyleFileExt);

    SetCurrentUnitFactor(unit);
    return ok;
}
