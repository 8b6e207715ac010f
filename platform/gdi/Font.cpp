/*
 * Keeps a font description and turns it into a Qt font on demand. Creation only copies the
 * description; face substitution, weight and size are worked out anew on every conversion, and the
 * raw font and pixel size both go through that same conversion.
 */
#include "platform/gdi/Font.h"

#include <cstring>

namespace
{
struct Substitute
{
    const char* windowsFace;
    const char* face;
};
const Substitute kSubstitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    // No metric-compatible Verdana ships with Debian; DejaVu Sans comes nearest.
    {"Verdana", "DejaVu Sans"},
};
} // namespace

QString CFont::SubstituteFace(const char* faceName)
{
    // The whole name must match, in any letter case: "arial" is replaced, "Arial Black" passes
    // through unchanged.
    for (const Substitute& s : kSubstitutes)
        if (strcasecmp(s.windowsFace, faceName) == 0)
            return QString::fromLatin1(s.face);
    return QString::fromUtf8(faceName);
}

BOOL CFont::CreateFontIndirect(const LOGFONT* description)
{
    if (!description)
        return FALSE;
    m_logFont = *description;
    // The caller's array may be filled to its last byte, so the end of the string is forced here.
    m_logFont.lfFaceName[sizeof m_logFont.lfFaceName - 1] = 0;
    m_valid = true;
    return TRUE;
}

BOOL CFont::CreateFont(int height, int weight, const char* faceName)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    // At most 31 bytes are copied into a zeroed record, so the name stays terminated.
    std::strncpy(lf.lfFaceName, faceName ? faceName : "", sizeof lf.lfFaceName - 1);
    return CreateFontIndirect(&lf);
}

QFont CFont::ToQFont() const
{
    QFont font(SubstituteFace(m_logFont.lfFaceName));
    font.setStyleStrategy(QFont::PreferOutline);
    // Weight 0 means no preference and becomes 400; the clamp keeps other values within the named
    // Qt weights.
    int weight = m_logFont.lfWeight ? m_logFont.lfWeight : FW_NORMAL;
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
    font.setItalic(m_logFont.lfItalic != 0);
    font.setUnderline(m_logFont.lfUnderline != 0);
    font.setStrikeOut(m_logFont.lfStrikeOut != 0);
    // A positive height is the cell height; the em follows from the face's proportions.
    if (m_logFont.lfHeight > 0)
    {
        // The cell is measured at a trial size of 100 and scaled: if it is 115 there, a height of
        // 23 gives 23 * 100 / 115 = 20 pixels.
        font.setPixelSize(100);
        QRawFont raw = QRawFont::fromFont(font);
        double cell = raw.isValid() ? raw.ascent() + raw.descent() : 100.0;
        font.setPixelSize(std::max(1, static_cast<int>(m_logFont.lfHeight * 100.0 / cell + 0.5)));
    }
    else
        font.setPixelSize(m_logFont.lfHeight < 0 ? -m_logFont.lfHeight : 16);
    return font;
}

double CFont::PixelSize() const
{
    return ToQFont().pixelSize();
}

QRawFont CFont::ToRawFont() const
{
    return QRawFont::fromFont(ToQFont());
}
