#pragma once
// The "Select Color" dialog over a drawing's colour table: the 255 cells (first colours,
// hue grid and greys), the used-colour marks, ByLayer/ByBlock/ByBoundary, the background
// colour of CAD or CAM views, and ".cco" files. Palette edits change the table at once;
// only the background colour is a working copy stored on OK. The static fillers put the
// named swatches of a table into the owner-drawn colour combos.
#include "controls/ContextDialog.h"
#include "platform/afx/Geometry.h"

#include <QList>
#include <QPixmap>

class CCadColorTable;
class CComboBoxSuper;
class QLineEdit;

class CDialSelectColor : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 326,
        IDC_GRID = 1824,
        IDC_FIRST_COLORS = 1825,
        IDC_GREYS = 1826,
        IDC_BYLAYER = 1827,
        IDC_BYBLOCK = 1828,
        IDC_INDEX_TEXT = 1829,
        IDC_BYBOUNDARY = 1830,
        IDC_NUMBER = 1831,
        IDC_OLD_COLOR = 1832,
        IDC_NEW_COLOR = 1833,
        IDC_BACKGROUND = 1835,
        IDC_RGB_TEXT = 1022,
        IDC_SAVE = 1208,
        IDC_LOAD = 1209,
        IDC_RESET = 1336,
    };
    // Null edits the current table of the program.
    explicit CDialSelectColor(CCadColorTable* table = nullptr, QWidget* pParentWnd = nullptr);

    CCadColorTable& Table() const { return *m_pTable; }

    // 0 the CAD views' background, 1 the CAM views'.
    int m_nBackgroundKind = 0;
    int m_nInitialColor = 0;
    int m_nResultColor = -1;
    BOOL m_bShowByLayer = TRUE;
    BOOL m_bShowByBlock = TRUE;
    BOOL m_bFillColorMode = FALSE;
    COLORREF m_crBackground = 0;

    // The default palette and the stored background colour of the kind.
    void ResetToDefault();
    // Client pixels of a cell (1..255) or of the background swatch (-1); empty otherwise.
    CRect GetCellRect(int index) const;
    // The cell under the point; -1 for the background swatch and for no cell.
    int HitTest(const CPoint& pt) const;
    // The edit's text as a colour number into the result.
    void ParseSelection();
    void Redraw();
    int GetHighlightedCell() const { return m_nHighlighted; }
    int GetHoveredCell() const { return m_nHovered; }

    static COLORREF BackgroundOption(int kind);
    static void SetBackgroundOption(int kind, COLORREF color);
    // width x height of the window colour with the palette colour inset by the margin and
    // outlined in black; index 7 with splitSeven is the black and white cell.
    static BOOL MakeSwatchBitmap(const CCadColorTable& table, QPixmap& bitmap, int index, int width,
                                 int height, int margin, BOOL splitSeven);
    // 20 x 20 swatches of the colours 1 to 255 (margin 3, colour 7 plain).
    static void FillSwatchImageList(const CCadColorTable& table, QList<QPixmap>& images);
    // ByLayer (-1, the layer colour's swatch), ByBlock (-2), colours 1..9 and those in use
    // (all with the flag), then "more Colors...." (-4) without the flag.
    static void FillColorCombo(const CCadColorTable& table, CComboBoxSuper* combo, int layerColor, BOOL all);
    // ByBoundary (-1), then the colours as above with the fill-colour marks.
    static void FillFillColorCombo(const CCadColorTable& table, CComboBoxSuper* combo, BOOL all);
    static void FillAllColorsCombo(const CCadColorTable& table, CComboBoxSuper* combo);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CRect FrameRect(int id) const;
    void SetNumberText(int index);
    void OnSave();
    void OnLoad();

    CCadColorTable* m_pTable;
    QLineEdit* m_pNumber = nullptr;
    int m_nHighlighted = -1;
    int m_nHovered = -1;
};
