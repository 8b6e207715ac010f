#pragma once
// CExportWizardSheet: the draw-export wizard, three pages in wizard mode: which items go
// into the drawings, the drawing size and properties, and the preview. The sheet holds the
// settings record the layouts read and the drawings they made; Finish hands each drawing
// over as a new CAD document.
#include "drawing/CadDrawing.h"
#include "nesting/DrawExport.h"
#include "platform/ui/PropertySheet.h"

#include <functional>
#include <memory>

class CProgetto;
class CChildCadViewer;
class CDialSheetingParts;
class QComboBox;
class CExportWizardPage1;
class CExportWizardPage2;
class CExportWizardPage3;

// The application's CAD hand-over slot: a new untitled CAD document takes the container,
// the title and the background image. The shell installs it; without it nothing opens.
using CadDrawingHandover = std::function<void(const CString& title, CGVKCurves* curves,
                                              const CString& imageFile, const CRectD* rect)>;
void SetCadDrawingHandover(CadDrawingHandover handover);

// The parts of the project the layouts read (pointers into the project).
CDrawExportItems CollectDrawExportItems(CProgetto& project);

// The pieces of the project's wing fairings, rudder fairings and canopy slots as their
// records hold them, appended to the item lists.
void CollectFairingPieces(CProgetto& project, CDrawExportItems* items);

class CExportWizardSheet : public CPropertySheet
{
    Q_OBJECT
public:
    explicit CExportWizardSheet(QWidget* parent = nullptr);
    ~CExportWizardSheet() override;

    void GetLargestElementSize(double* width, double* height);
    void GenerateDrawings();
    void HandOverDrawings();
    // The project's lists and the sheeting parts chosen in dialog 164.
    CDrawExportItems CollectItems() const;
    CDialSheetingParts* SidesDialog() const { return m_sidesDialog.get(); }

    CExportWizardPage1* Page1() const { return m_page1.get(); }
    CExportWizardPage2* Page2() const { return m_page2.get(); }
    CExportWizardPage3* Page3() const { return m_page3.get(); }

    CProgetto* project = nullptr;
    int finished = 0;
    CDrawExportSettings settings;
    CCadDrawingList drawings;

private:
    std::unique_ptr<CDialSheetingParts> m_sidesDialog;
    std::unique_ptr<CExportWizardPage1> m_page1;
    std::unique_ptr<CExportWizardPage2> m_page2;
    std::unique_ptr<CExportWizardPage3> m_page3;
};

// Button 1151 of the Projects manager: the wizard on the built project; true after Finish.
bool RunDrawExportWizard(CProgetto& project, QWidget* parent);

class CExportWizardPage1 : public CPropertyPage
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 108,
        IDC_FORMERS = 1155,
        IDC_FORMERS_FROM = 1156,
        IDC_FORMERS_TO = 1157,
        IDC_FULL_FORMERS = 1158,
        IDC_FULL_FROM = 1159,
        IDC_FULL_TO = 1160,
        IDC_SIDES = 1161,
        IDC_JIG = 1162,
        IDC_JIG_FROM = 1163,
        IDC_JIG_TO = 1164,
        IDC_JIG_SPARS = 1165,
        IDC_JIG_TD = 1166,
        IDC_JIG_TD_FROM = 1167,
        IDC_JIG_TD_TO = 1168,
        IDC_JIG_TD_SPARS = 1169,
        IDC_VIEWS = 1170,
        IDC_SPARS_UL = 1171,
        IDC_UPPER_LOWER = 1172,
        IDC_DECKS_H = 1173,
        IDC_DECKS_H_FROM = 1174,
        IDC_DECKS_H_TO = 1175,
        IDC_SPARS_LR = 1176,
        IDC_DECKS_V = 1177,
        IDC_DECKS_V_FROM = 1178,
        IDC_DECKS_V_TO = 1179,
        IDC_BOXES = 1273,
        IDC_BOXES_FROM = 1274,
        IDC_BOXES_TO = 1275,
        IDC_WING_FAIRINGS = 1276,
        IDC_RUDDER_FAIRINGS = 1277,
        IDC_CANOPY_SLOTS = 1278,
        IDC_SIDES_DIALOG = 1224,
    };
    explicit CExportWizardPage1(CExportWizardSheet* sheet);
    // 1172 ticked with no sheeting part chosen opens dialog 164 at once.
    void OnUpperLower();

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;
    void EnableRanges();

private:
    CExportWizardSheet* m_sheet;
};

class CExportWizardPage2 : public CPropertyPage
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 109,
        IDC_FREE = 1158,
        IDC_PAPER = 1159,
        IDC_PAPER_LIST = 1160,
        IDC_SPACING = 1162,
        IDC_TEXT_STYLE = 1164,
        IDC_LABELS = 1163,
        IDC_FILL = 1165,
        IDC_AXES = 1166,
        IDC_PER_TYPE = 1167,
        IDC_UNIT = 1299,
    };
    explicit CExportWizardPage2(CExportWizardSheet* sheet);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;
    void FillPaperList();
    QComboBox* PaperList() const;

private:
    CExportWizardSheet* m_sheet;
};

class CExportWizardPage3 : public CPropertyPage
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 110,
        IDC_PREVIEW = 999,
        IDC_PREVIEW_FRAME = 1010,
        IDC_DRAWING = 1161,
    };
    explicit CExportWizardPage3(CExportWizardSheet* sheet);
    ~CExportWizardPage3() override;

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;
    LRESULT OnWizardNext() override;
    LRESULT OnWizardBack() override;
    void ShowDrawing(int index);
    CChildCadViewer* Viewer() const { return m_viewer; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    CExportWizardSheet* m_sheet;
    CChildCadViewer* m_viewer = nullptr;
};
