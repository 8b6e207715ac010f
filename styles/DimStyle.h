#pragma once
// Dimension styles: every setting that decides how a dimension looks and how its value
// becomes text; and the dimension-style table, which always holds a style "Standard".
// Lengths are drawing units; the defaults of lengths are millimetre values divided by the
// unit factor of the active drawing when the style is made.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"
#include "styles/LineType.h"
#include "styles/StyleTable.h"
#include "styles/TextStyle.h"

#include <cstdint>
#include <memory>

class CFile;

class CDimStyle
{
public:
    CDimStyle();
    virtual ~CDimStyle();
    CDimStyle(const CDimStyle&) = delete;
    CDimStyle& operator=(const CDimStyle&) = delete;
    std::unique_ptr<CDimStyle> Clone() const;

    // Every field, the transient texts and the embedded linetypes and text style too.
    void Assign(const CDimStyle& src);
    // Every stored setting but the name and the comment: numbers exactly, floating values
    // within 1e-7, the linetypes by name, the text style by its own comparison.
    BOOL IsEqual(const CDimStyle& other) const;

    // The stored form: version, the 90 fields, the name when asked. FALSE for a newer
    // version anywhere inside (message 64033) or a damaged record (the file-error
    // report). Write throws a failed write's exception.
    BOOL Read(CFile* file, BOOL withName);
    BOOL Write(CFile* file, BOOL withName) const;
    // Name = the file's title; the record without its name.
    BOOL LoadFromFile(const CString& path);
    BOOL SaveToFile(const CString& path) const;

    // Texts of a dimension by slot: 0..3 main, upper and lower tolerance and suffix of
    // the primary units, 4..7 the same of the alternate units. A non-empty override is
    // the main text, alone. The suffix output is written only when a text is computed.
    void FormatLinearText(const CString& override, double value, CString& main, CString& tolUpper,
                          CString& tolLower, CString& suffixOut) const;
    void FormatAltText(const CString& override, double value, CString& main, CString& tolUpper,
                       CString& tolLower, CString& suffixOut) const;
    void FormatAngularText(const CString& override, double radians, CString& main, CString& tolUpper,
                           CString& tolLower, CString& suffixOut) const;
    // All eight slots, angular when linear is FALSE.
    void FormatTexts(const CString& override, double value, BOOL linear, CString texts[8]) const;
    // Widths and heights of the eight slots and, at 8, of the whole block.
    void MeasureTexts(const CString texts[8], double widths[9], double heights[9]) const;
    void MeasureText(const CString& override, double value, BOOL linear, double widths[9],
                     double heights[9]) const;

    // Set by each dimension kind before formatting; never stored.
    CString kindPrefix;
    CString kindSuffix;
    CString name;
    CString comment;

    std::int16_t dimLineColor = -2;
    std::int16_t dimLineLinetypeMode = -2;
    CLineType dimLineLinetype;
    std::int16_t dimLineWeight = -2;
    float dimLineExtension = 0.0f;
    float baselineSpacing;
    BYTE suppressDimLine1 = 0;
    BYTE suppressDimLine2 = 0;
    std::int16_t extLineColor = -2;
    std::int16_t extLine1LinetypeMode = -2;
    CLineType extLine1Linetype;
    std::int16_t extLine2LinetypeMode = -2;
    CLineType extLine2Linetype;
    std::int16_t extLineWeight = -2;
    BYTE suppressExtLine1 = 0;
    BYTE suppressExtLine2 = 0;
    float extLineExtension;
    float extLineOffset;
    BYTE fixedExtLines = 0;
    float fixedExtLineLength = 2.0f;
    std::int16_t arrow1 = 0;
    std::int16_t arrow2 = 0;
    std::int16_t leaderArrow = 0;
    float arrowSize;
    std::int16_t centerMarkKind = 1;
    float centerMarkSize;
    std::int16_t arcSymbolPosition = 0;
    double jogAngle = 0.7853981633974483;
    CTextStyle textStyle;
    std::int16_t textColor = -2;
    std::int16_t textFill = -10;
    float textHeight;
    float dxfHeightFactor = 1.0f;
    BYTE drawTextFrame = 0;
    std::int16_t textVerticalPosition = 0;
    std::int16_t textHorizontalPosition = 0;
    float textGap;
    std::int16_t textAlignment = 0;
    std::int16_t fitMode = 0;
    BYTE suppressOutsideDimLines = 0;
    std::int16_t textMovement = 0;
    std::int16_t reserved43 = 0;
    float overallScale = 1.0f;
    BYTE keepUserTextPosition = 0;
    BYTE forceLineInside = 0;
    std::int16_t unitFormat = 1;
    std::int16_t precision = 4;
    std::int16_t reserved49 = 0;
    char decimalSeparator = '.';
    double roundOff = 0.0;
    CString prefix;
    CString suffix;
    double linearScale = 1.0;
    BYTE reserved55 = 0;
    BYTE suppressLeadingZeros = 0;
    BYTE suppressTrailingZeros = 0;
    BYTE suppressZeroFeet = 1;
    BYTE suppressZeroInches = 1;
    std::int16_t angularUnitFormat = 0;
    std::int16_t angularPrecision = 2;
    BYTE angularSuppressLeading = 0;
    BYTE angularSuppressTrailing = 0;
    BYTE altUnits = 0;
    std::int16_t altUnitFormat = 1;
    std::int16_t altPrecision = 4;
    double altFactor = 25.4;
    double altRoundOff = 0.0;
    CString altPrefix;
    CString altSuffix;
    BYTE altSuppressLeadingZeros = 0;
    BYTE altSuppressTrailingZeros = 0;
    BYTE altSuppressZeroFeet = 1;
    BYTE altSuppressZeroInches = 1;
    std::int16_t altTextBelow = 0;
    std::int16_t toleranceMode = 0;
    std::int16_t tolerancePrecision = 4;
    double upperTolerance = 0.0;
    double lowerTolerance = 0.0;
    float toleranceHeightFactor = 1.0f;
    std::int16_t toleranceAlignment = 1;
    BYTE tolSuppressLeadingZeros = 0;
    BYTE tolSuppressTrailingZeros = 0;
    BYTE tolSuppressZeroFeet = 1;
    BYTE tolSuppressZeroInches = 1;
    std::int16_t altTolerancePrecision = 4;
    BYTE altTolSuppressLeadingZeros = 0;
    BYTE altTolSuppressTrailingZeros = 0;
    BYTE altTolSuppressZeroFeet = 1;
    BYTE altTolSuppressZeroInches = 1;

    // The fields in their stored order, for the reader, the writer and the comparison.
    template <class Visitor> static void VisitFields(Visitor& v);

private:
    void ReadBody(CFile& file, BOOL withName);
};

class CDimStyleTable : public CStyleTable<CDimStyle>
{
public:
    // Holds "Standard".
    CDimStyleTable();

    void EnsureStandard();
    // The table block. A newer block version leaves the table empty. A refused or
    // damaged record ends the read there with FALSE, keeping the styles before it (the
    // bytes after it cannot be placed). The table ends holding "Standard".
    BOOL Read(CFile* file);
    BOOL Write(CFile* file) const;
    // Every ".qst" file of the folder in name order, then "Standard"; FALSE and no
    // change for a missing folder.
    BOOL LoadLibraryFolder(const CString& folder);
};
