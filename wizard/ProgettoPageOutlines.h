#pragma once
// CProgettoPageOutlines: page 3 of the wizard, the four outlines of the fuselage over the
// pictures: imports from outline files, the export of the outline drawing and the
// outline editor (dialog 490).
#include "wizard/ProgettoPageBase.h"

#include "platform/afx/String.h"

class CChildCadViewer;
class CColorButton;
class QCheckBox;
class QLabel;
class QSlider;

class CProgettoPageOutlines : public CProgettoPageBase
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 106,
        IDC_PREVIEW = 999,
        IDC_SLIDER = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_TRANSPARENCY_LABEL = 1011,
        IDC_IMPORT_SIDE = 1017,
        IDC_IMPORT_TOP = 1018,
        IDC_IMPORT_BOTH = 1019,
        IDC_EXPORT = 1020,
        IDC_EDIT = 1021,
        IDC_KEEP_SIDE = 1022,
        IDC_KEEP_TOP = 1023,
    };
    CProgettoPageOutlines();

    // An outline file chosen in the outline templates folder; empty when cancelled.
    CString AskOutlineFile();
    void OnImportSide();
    void OnImportTop();
    void OnImportBoth();
    void OnExport();
    void OnEditOutlines();

    BOOL OnSetActive() override;
    LRESULT OnWizardBack() override;
    LRESULT OnWizardNext() override;
    CChildCadViewer* GetPreview() const { return m_pPreview; }

    int m_bKeepSideAspect = 0;
    int m_bKeepTopAspect = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;

private:
    bool ImportSide(const CString& path);
    bool ImportTop(const CString& path);
    void AfterImport();
    void SetPreviewFocus(bool take);

    CColorButton* m_pImportTop = nullptr;
    CColorButton* m_pImportSide = nullptr;
    CColorButton* m_pImportBoth = nullptr;
    CColorButton* m_pExport = nullptr;
    CColorButton* m_pEdit = nullptr;
    QLabel* m_pTransparencyLabel = nullptr;
    QSlider* m_pSlider = nullptr;
    CChildCadViewer* m_pPreview = nullptr;
};
