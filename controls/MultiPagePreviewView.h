#pragma once
// CMultiPagePreviewView: the print preview of the CAD and CAM views. It shows up to 30
// pages at a time in a grid of up to 6 x 5, enlarges one page in eight zoom steps, and
// has first/last page buttons and a "Pages number" menu. The pages come from a page source
// that the views' printing fills; the print button calls the owner's print command.
#include "platform/afx/AfxTypes.h"

#include <QAbstractScrollArea>
#include <QSizeF>

#include <array>
#include <functional>
#include <memory>

class QMenu;
class QPushButton;

// The pages of one print job.
class CPreviewPageSource
{
public:
    virtual ~CPreviewPageSource() = default;
    virtual int GetMinPage() const = 0;
    // 0 when the last page is not known.
    virtual int GetMaxPage() const = 0;
    // The physical size of the printer's page, millimetres.
    virtual QSizeF GetPageSizeMM(int page) const = 0;
    // Draws the page into the rectangle (the page's whole paper).
    virtual void DrawPage(int page, QPainter& painter, const QRectF& target) = 0;
};

class CMultiPagePreviewView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    // Controls of the preview toolbar (template 236) and commands of menu 130.
    enum : UINT
    {
        ID_PRINT = 58116,
        ID_FIRST = 58121,
        ID_PREV = 58115,
        ID_NEXT = 58114,
        ID_LAST = 58120,
        ID_PAGES = 58119,
        ID_ZOOM_IN = 58117,
        ID_ZOOM_OUT = 58118,
        ID_ONE_TO_ONE = 2100,
        ID_CLOSE = 58112,
        ID_LANDSCAPE = 1000,
        ID_PAGES_1 = 32771,
        ID_PAGES_2 = 32772,
        ID_PAGES_3 = 32773,
        ID_PAGES_4 = 32774,
        ID_PAGES_6 = 32775,
        ID_PAGES_9 = 32776,
        ID_PAGES_16 = 32777,
        ID_PAGES_25 = 32778,
        ID_PAGES_20 = 32779,
        ID_PAGES_30 = 32780,
    };
    static constexpr int kMaxPages = 30;
    static constexpr int kZoomStates = 9;

    struct PageInfo
    {
        QRect rect;
        QSize physical;
        // Zoom-out ratio r / s and the ratio in use.
        double zoomOutNum = 1, zoomOutDen = 1;
        double scale = 1;
    };

    // The source is not owned.
    explicit CMultiPagePreviewView(CPreviewPageSource* source, QWidget* parent = nullptr);
    ~CMultiPagePreviewView() override;

    // The class library's default number of preview pages of the application.
    static int s_nDefaultPreviewPages;

    // Commands, also driven by tests.
    bool OnCommand(UINT id);
    // A click on a page zooms in one step about the point; TRUE when it was on a page.
    BOOL OnLButtonDown(QPoint viewportPoint);
    void OnVScroll(int code, int position);
    void ZoomIn();
    void ZoomOut();
    bool IsCommandEnabled(UINT id) const;
    std::unique_ptr<QMenu> BuildPagesMenu();

    int GetCurrentPage() const { return m_nCurrentPage; }
    int GetPagesShown() const { return m_nZoomState == 0 ? m_nPages : 1; }
    int GetPagesChosen() const { return m_nPages; }
    int GetColumns() const { return m_nColumns; }
    int GetRows() const { return m_nRows; }
    int GetZoomState() const { return m_nZoomState; }
    const PageInfo& GetPageInfo(int i) const { return m_pages[static_cast<size_t>(i)]; }
    QWidget* GetToolBar() const { return m_pToolBar; }
    // The zoom ratio of a state for a zoom-out ratio r / s.
    static double ZoomRatio(int state, double r, double s);

    // The pages area as it is painted.
    void RenderTo(QImage& target);
    // Lays the pages out again (size or page change).
    void LayoutPages();

    // The print button; the views fill it with their print command.
    std::function<void()> m_print;
    // The close button; default closes the window.
    std::function<void()> m_close;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    void SetZoomState(int state, QPoint about);
    void SetCurrentPage(int page);
    void PlaceLastGroup();
    void UpdateButtons();
    void UpdateScrollBar();
    int LastPage() const;
    int PageAt(QPoint viewportPoint) const;
    QPushButton* AddButton(UINT id, const char* text, UINT bitmap);

    CPreviewPageSource* m_pSource;
    std::array<PageInfo, kMaxPages> m_pages{};
    int m_nColumns = 1;
    int m_nRows = 1;
    int m_nPages = 1;
    int m_nZoomState = 0;
    int m_nCurrentPage = 1;
    bool m_bLayingOut = false;
    QWidget* m_pToolBar = nullptr;
};
