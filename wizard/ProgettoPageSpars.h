#pragma once
// CProgettoPageSpars: page 13 of the wizard, the project's spars with their editors, the
// nineteen spar presets and the selected former with the sections of the spars.
#include "wizard/ProgettoPageBase.h"

#include <functional>
#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CColorButton;
class CProgetto;
class QListWidget;
class QTreeWidget;

class CProgettoPageSpars : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 497,
        IDC_PREVIEW = 999,
        IDC_PLACEHOLDER = 1010,
        IDC_SPARS_GROUP = 1011,
        IDC_3D = 1020,
        IDC_FORMERS = 1046,
        IDC_SPARS = 1047,
        IDC_PREVIEW_GROUP = 1052,
        IDC_FORMERS_LABEL = 1053,
        IDC_TYPES = 1103,
        IDC_ADD_TYPE = 1104,
        IDC_MODIFY = 1105,
        IDC_DELETE = 1106,
        IDC_ADD_GENERIC = 1107,
        IDC_CLONE = 1108,
        IDC_DELETE_ALL = 1109,
        IDC_CUSTOMIZE = 1284,
    };
    // The editors the page opens.
    enum Editor : int
    {
        kSparDialog = 498,
        kSparsWizard = 499,
        kShapedVert = 555,
        kShapedHor = 563,
    };
    static constexpr int kPresetCount = 19;

    // One editor run on the project: the preset (or the wizard's layout, -1 none), the spar
    // edited (-1 new), and for a clone the spar it starts from. Dialog 498 is the default;
    // the spars wizard and the shaped spar dialogs run by default too.
    struct EditorRequest
    {
        int editor = kSparDialog;
        int preset = -1;
        int sparIndex = -1;
        const class CSpar* cloneOf = nullptr;
    };
    using EditorRunner =
        std::function<INT_PTR(const EditorRequest&, CProgetto&, CPreviewCustomization&, QWidget*)>;
    static void SetEditorRunner(EditorRunner runner);

    CProgettoPageSpars();
    ~CProgettoPageSpars() override;

    void FillFormersList();
    void FillSparsList();
    void FillSparTypes();
    void UpdatePreview();
    void UpdateButtons();
    void OnAddSparOfType();
    void OnAddGenericSpar();
    void OnModifySpar();
    void OnCloneSpar();
    void OnDeleteSpar();
    void OnDeleteAllSpars();
    void On3DPreview();
    void OnPreviewCustomization();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;

    QTreeWidget* GetSparList() const { return m_pSpars; }
    QTreeWidget* GetFormerList() const { return m_pFormers; }
    QListWidget* GetTypeList() const { return m_pTypes; }
    CCadDrawing* GetPreviewDrawing() const { return m_pDrawing.get(); }
    int GetSelectedSpar() const;
    int GetSelectedFormer() const;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    // Runs the editor, rebuilds the spars whatever it returned and refreshes on OK.
    void RunEditor(const EditorRequest& request);
    void AfterChange();
    void RemoveSpar(int index);

    QTreeWidget* m_pSpars = nullptr;
    QTreeWidget* m_pFormers = nullptr;
    QListWidget* m_pTypes = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pDrawing;
};
