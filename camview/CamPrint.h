#pragma once
// The printing of a CAM view: the print job and its tiles, the multi-page preview and the
// raster file of the drawing's current print area, with the CAM drawing and its toolpaths as
// the content. The page layout and the banded drawing are the CAD view's own body.
#include <QObject>
#include <QSize>
#include <QSizeF>

#include "cadeditor/PrintBody.h"
#include "core/PrintTiling.h"
#include "drawgeom/CadDC.h"

#include <memory>

class CCadObject;
class CMultiPagePreviewView;
class CPreviewPageSource;
class CPrintPageTarget;
class CViewCam;
class QPrinter;

inline constexpr UINT ID_CAM_FILE_PRINT = 57607;
inline constexpr UINT ID_CAM_FILE_PRINT_PREVIEW = 57609;

class CCamPrint : public QObject
{
    Q_OBJECT
public:
    // The view's printing (made on first use, owned by the view).
    static CCamPrint& Of(CViewCam* view);
    explicit CCamPrint(CViewCam* view);
    ~CCamPrint() override;

    void OnFilePrint();
    void OnFilePrintPreview();
    BOOL ImpostaStampante();
    // The area with the stored id, or null.
    CCadObject* GetPrintArea() const;
    // The stored area, else the drawing's current one (added when missing) made the stored one.
    CCadObject* VerifyPrintArea();
    std::unique_ptr<CPrintTiling> GetPrintTiling();
    BOOL CalcolaCXY_Stampa(CPrintPageLayout* layout);
    // One page (1-based) of the job of count pages on the target.
    void DrawGVK_Stampa(CPrintPageTarget& target, int page, int count);
    void DrawPrintPage(CPrintPageTarget& target);
    BOOL PrintPages(QPrinter* printer, int from, int to);
    void PrintToRasterFile();
    BOOL GetRasterSize(int* width, int* height);
    // The bitmap of the colour type, white; null after telling the user what to lower.
    QImage CreateRasterBitmap(int width, int height, short colorType);
    CMultiPagePreviewView* GetPrintPreview() const { return m_pPreview.get(); }

    int m_nCurrentPrintArea = 0;
    int m_nPageCount = 0;
    int m_nCurrentPage = 1;
    BOOL m_bPrinting = FALSE;
    BOOL m_bPreviewing = FALSE;
    BOOL m_bRasterOutput = FALSE;
    double m_dDpiX = 96;
    double m_dDpiY = 96;
    QSize m_rasterSize;
    QSizeF m_pageMM;
    CViewMapping m_mapping;
    CCadDC m_dc;
    CRect m_clip;
    CRectD m_window;
    CPrintBandStats m_stats;

private:
    BOOL PrinterPageSize(double* width, double* height, BOOL* landscape);
    CViewCam* m_pView;
    std::unique_ptr<CPreviewPageSource> m_pPages;
    std::unique_ptr<CMultiPagePreviewView> m_pPreview;
};
