#pragma once
// CFont: a font made from its description. The Windows faces that drawings name map to
// their metric-compatible Liberation faces.
#include "platform/gdi/GdiTypes.h"

#include <QFont>
#include <QRawFont>

class CFont
{
public:
    CFont() = default;
    virtual ~CFont() = default;

    BOOL CreateFontIndirect(const LOGFONT* description);
    // The common arguments of the window system's CreateFont: height, weight and face.
    BOOL CreateFont(int height, int weight, const char* faceName);
    void DeleteObject() { m_valid = false; }
    bool IsValid() const { return m_valid; }
    const LOGFONT& GetLogFont() const { return m_logFont; }

    // The Qt font at its pixel size (the character height of the description).
    QFont ToQFont() const;
    QRawFont ToRawFont() const;
    // Character height in pixels that the description asks for.
    double PixelSize() const;

    // The face that stands in for a Windows face name, or the name itself.
    static QString SubstituteFace(const char* faceName);

private:
    LOGFONT m_logFont{};
    bool m_valid = false;
};
