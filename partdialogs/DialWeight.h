#pragma once
// CDialWeight: dialog 601, every part of the fuselage with its weight from the material
// database, grouped by kind, the full and the checked totals, and the material of the
// selected part or kind.
#include "controls/ContextDialog.h"
#include "core/RectD.h"
#include "elements/MaterialsDB.h"
#include "elements/WeightPart.h"
#include "project/PreviewCustomization.h"

#include <QtGlobal>

#include "platform/afx/String.h"

#include <memory>
#include <vector>

class CCadDrawing;
class CCadObject;
class CCheckTreeCtrl;
class CChildCadViewer;
class CDialSheetingParts;
class CProgetto;
class QComboBox;
class QLabel;
class QSlider;
class QTreeWidgetItem;

class CDialWeight : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 601,
        IDC_PREVIEW = 999,
        IDC_SLIDER = 1008,
        IDC_TRANSPARENCY_LABEL = 1011,
        IDC_APPLY_MATERIAL = 1026,
        IDC_CUSTOMIZE_SIDES = 1224,
        IDC_3D = 1374,
        IDC_CHECK_ALL = 1693,
        IDC_UNCHECK_ALL = 1694,
        IDC_EXPAND_ALL = 1695,
        IDC_COLLAPSE_ALL = 1696,
        IDC_MATERIAL_DB = 1820,
        IDC_APPLY_DB = 1823,
        IDC_MATERIAL = 1824,
        IDC_TOTAL = 1828,
        IDC_FULL_CHECKED = 1829,
        IDC_CHECKED = 1830,
        IDC_TREE = 2160,
    };
    // Sheeting parts thinner than this go to the thin categories.
    static constexpr double kThinMM = 0.11;

    explicit CDialWeight(CProgetto* project, QWidget* pParentWnd = nullptr);
    ~CDialWeight() override;

    void BuildTree();
    void AddSheetingPartItems();
    void ComputeTotals();
    void ComputeCheckedTotals();
    void BuildPreview();
    void FillMaterialCombo();
    void OnApplyMaterial();
    void OnMaterialDatabase();
    void OnApplyMaterialDatabase();
    void OnCustomizeSides();
    CString GetMaterialLabel(const CMaterial& m) const;

    CCheckTreeCtrl* GetTree() const { return m_pTree; }
    QComboBox* GetMaterialCombo() const { return m_pMaterial; }
    CDialSheetingParts& GetSheetingParts() { return *m_pSides; }
    CMaterialsDB& GetDatabase() { return m_db; }
    // The weight part of a tree item; null for a root.
    CWeightPart* PartOf(QTreeWidgetItem* item) const;
    double GetTotal() const { return m_dTotal; }
    CChildCadViewer* GetPreview() const { return m_pPreview; }
    // Null until the preview first shows the side view.
    CCadDrawing* GetSideView() const { return m_pSideDrawing.get(); }

    int m_bModified = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    struct Item
    {
        std::unique_ptr<CWeightPart> part;
        QTreeWidgetItem* tree = nullptr;
    };
    QTreeWidgetItem* AddRoot(const char* name, int slot);
    CWeightPart* AddPart(QTreeWidgetItem* root, const CString& name, const CGVKCurves& outlines,
                         double thicknessMM, CMaterial* own, int count);
    // One item per piece, with a copy of the piece as its outline.
    void AddPiece(QTreeWidgetItem* root, const CString& name, const CCadObject& piece, double thicknessMM,
                  CMaterial* own, int count);
    // The name alone for a single piece, else the name and a letter from a per piece.
    void AddLetteredPieces(QTreeWidgetItem* root, const CString& name, const CGVKCurves& pieces,
                           double thicknessMM, CMaterial* own);
    void AddLateralSideItems();
    void AddSparItems();
    // The side view of the preview, made at its first use and kept.
    void BuildSideView();
    CMaterial* SlotMaterial(int slot) const;
    CString Grams(double grams) const;

    CProgetto* m_pProgetto;
    CMaterialsDB m_db;
    std::unique_ptr<CDialSheetingParts> m_pSides;
    std::vector<Item> m_items;
    QTreeWidgetItem* m_pSideRoots[4] = {};
    double m_dTotal = 0.0;
    CCheckTreeCtrl* m_pTree = nullptr;
    QComboBox* m_pMaterial = nullptr;
    QLabel* m_pTotal = nullptr;
    QLabel* m_pFullChecked = nullptr;
    QLabel* m_pChecked = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    QLabel* m_pTransparencyLabel = nullptr;
    QSlider* m_pSlider = nullptr;
    std::unique_ptr<CCadDrawing> m_pDrawing;
    std::unique_ptr<CCadDrawing> m_pSideDrawing;
    // The side view's frame grown by 5 %, which the preview keeps to.
    CRectD m_rectSideView;
    CPreviewCustomization m_previewOptions;
};

// Runs the dialog on the project; true when it changed project data.
bool RunWeightDialog(CProgetto& project);
// Fills the last page's weight button with this dialog; called at start-up.
void InstallWeightDialog();
