#pragma once
// Small helpers the drawing commands of the CAD view share.
#include "core/VertexList.h"
#include "geokernel/GeoTypes.h"
#include "platform/afx/String.h"

#include <cmath>

namespace drawcmd
{
constexpr double kMinSize = 1e-7;

inline double Dist(const VERTEX& a, const VERTEX& b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

inline GeoPoint Gp(const VERTEX& v)
{
    return GeoPoint{v.x, v.y};
}

// The word in capitals without surrounding blanks.
inline CString Upper(const CString& word)
{
    CString w = word;
    w.Trim();
    w.MakeUpper();
    return w;
}

// True when the word is a non-empty beginning of the option (both in capitals).
inline bool IsOption(const CString& word, const char* option)
{
    const CString o(option);
    return !word.IsEmpty() && word.GetLength() <= o.GetLength() && o.Left(word.GetLength()) == word;
}

// True when the word looks like a typed point rather than a value.
inline bool LooksLikePoint(const CString& word)
{
    return word.Find(',') >= 0 || word.Find('<') >= 0 || word.Find('@') >= 0;
}
} // namespace drawcmd
