#pragma once
// CMyScrollView: the scrolling view base of the CAD and CAM views: the world-to-pixel
// mapping, pixel conversion with an optional mirror, scroll sizes taken from the main
// window, and the count of open views. Derived views draw in OnDraw.
// Qt first: moc cannot read <compare> unless a Qt header came before it.
#include <QAbstractScrollArea>

#include "core/ViewMapping.h"
#include "platform/afx/Geometry.h"
#include "platform/afx/String.h"

class QPainter;

inline constexpr int MM_TEXT = 1;

class CMyScrollView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit CMyScrollView(QWidget* parent = nullptr);
    ~CMyScrollView() override;

    int ToPixelX(double x) const;
    int ToPixelY(double y) const;
    // Scroll sizes: page half and line one fifteenth of the main window's client area.
    void SetScrollSizesEx(int mapMode, const CSize& total);
    // With scrollContent the content moves; without, only the scroll bars do.
    void ScrollTo(int x, int y, BOOL scrollContent);
    CPoint GetScrollPosition() const;
    const CSize& GetTotalSize() const { return m_totalLog; }
    const CSize& GetPageSize() const { return m_pageDev; }
    const CSize& GetLineSize() const { return m_lineDev; }

    // Views alive in the run; the application can have the count kept in its own member.
    static int GetOpenViewCount();
    static void SetOpenViewCounter(int* counter);

    CString m_strTexts[3][2];
    CViewMapping m_mapping;
    CString m_strPrompt;
    int m_bMirrorX = 0;
    double m_dMirrorWidth = 0.0;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    double m_dOffsetX = 0.0;
    double m_dOffsetY = 0.0;

protected:
    virtual void OnDraw(QPainter* dc) = 0;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBars();

    int m_nMapMode = MM_TEXT;
    CSize m_totalLog;
    CSize m_pageDev;
    CSize m_lineDev;
};

// The string of the format id formatted with the text of the argument id.
CString FormatStringWithId(UINT formatId, UINT argumentId);
// The same with two arguments, in order.
CString FormatStringWithIds(UINT formatId, UINT firstId, UINT secondId);
