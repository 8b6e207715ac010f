#pragma once
// CDC: a device context over the bitmap selected into it. Only memory contexts exist off
// screen; a context without a bitmap answers with the screen's depth.
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiTypes.h"

#include <QPainter>

#include <functional>

class CDC
{
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() = default;

    // A memory context compatible with the other one (or with the screen).
    BOOL CreateCompatibleDC(CDC* other);
    void DeleteDC();

    // The previous selection; the context does not own what is selected.
    CBitmap* SelectObject(CBitmap* bitmap);
    CFont* SelectObject(CFont* font);
    CFont* GetCurrentFont() const { return m_font; }

    int GetDeviceCaps(int index) const;
    // Drawing goes through the world transform; null resets it.
    BOOL SetWorldTransform(const XFORM* xform);
    const QTransform& GetWorldTransform() const { return m_world; }
    COLORREF SetTextColor(COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // The text's cell begins at (x, y), as with top-left alignment.
    BOOL TextOut(int x, int y, const char* text);

    // The native outline or the metrics of a character of the selected font.
    DWORD GetGlyphOutline(UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD size, void* buffer,
                          const MAT2* matrix) const;

private:
    bool Paint(const std::function<void(QPainter&)>& draw);

    CBitmap* m_bitmap = nullptr;
    CFont* m_font = nullptr;
    COLORREF m_textColor = RGB(0, 0, 0);
    QTransform m_world;
};
