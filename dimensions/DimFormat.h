#pragma once
// Dimension text formatting: numbers and angles in every unit format, rounding, the
// decimal separator. The degree and plus-minus signs are written in UTF-8.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

class CTextStyle;

inline constexpr const char* kDegreeSign = "\xC2\xB0";
inline constexpr const char* kPlusMinusSign = "\xC2\xB1";
inline constexpr const char* kDiameterSign = "\xC3\x98";

// step * trunc(value / step + 0.499999); a step below 1e-7 leaves the value as it is.
double RoundToStep(double value, double step);

// Formats 0 scientific, 1 decimal, 2 feet and decimal inches, 3 architectural,
// 4 fractional; another format leaves the output untouched. A fraction that rounds up to
// a whole unit carries into it.
void FormatLinearNumber(double value, int format, int precision, char separator, BOOL suppressLeading,
                        BOOL suppressTrailing, BOOL suppressZeroFeet, BOOL suppressZeroInches, CString& out);
// Formats 0 decimal degrees, 1 degrees/minutes/seconds, 2 grads, 3 radians; another
// format leaves the output untouched. Seconds and minutes that round to 60 carry.
void FormatAngleNumber(double radians, int format, int precision, char separator, BOOL suppressLeading,
                       BOOL suppressTrailing, CString& out);
// Every '.' becomes the separator when it is not '.'.
void ApplyDecimalSeparator(char separator, CString& text);

// Measures dimension texts with a font of height 100; the default measures through Qt at
// a fixed resolution, tests put their own in place.
class CDimTextMeasurer
{
public:
    virtual ~CDimTextMeasurer() = default;
    // The text holds no "%%u" codes. Width and height of the text's extent.
    virtual void Measure(const CTextStyle& style, const CString& text, double* cx, double* cy) = 0;
};
// Installs a measurer (null: the default); returns the one in place before (null for the
// default).
CDimTextMeasurer* SetDimTextMeasurer(CDimTextMeasurer* measurer);
// Extent of a text at height 100 through the installed measurer ("%%u" codes dropped).
void MeasureDimString(const CTextStyle& style, const CString& text, double* cx, double* cy);
