#pragma once
// CDialInitialFormers: dialog 137, a new evenly spaced set of formers for the whole
// fuselage: their number, the distances of the first from the nose and of the last from
// the tail, and one of six initial section shapes.
#include "controls/ContextDialog.h"
#include "platform/afx/String.h"
#include "project/Ordinate.h"

#include <memory>

class CCadDrawing;
class CChildCadViewer;
class CEditDoubleUMPos;
class CEditIntPos;
class CProgetto;
class QSlider;

class CDialInitialFormers : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 137,
        IDC_PICTURE_PREVIEW = 998,
        IDC_OUTLINE_PREVIEW = 999,
        IDC_SLIDER = 1008,
        IDC_COUNT = 1031,
        IDC_FIRST = 1032,
        IDC_FIRST_UNIT = 1033,
        IDC_PREVIEW = 1034,
        IDC_LAST = 1036,
        IDC_LAST_UNIT = 1037,
        IDC_SHAPE = 1039,
        IDC_DESCRIPTION = 1044,
        IDC_SHAPE_SPLINED = 1045,
        kDescription = 64114,
        // Beyond this the layout is no longer a set of formers anyone builds.
        kMaxFormers = 500,
    };
    CDialInitialFormers(CProgetto* project, QWidget* pParentWnd = nullptr);
    ~CDialInitialFormers() override;

    // The edits into count, first and last, each corrected as the dialog allows.
    void ReadControls();
    void UpdateControls();
    void OnPreview();
    void OnShapeChoice();
    // The example sections of the chosen shape into the picture drawing.
    void DrawShapeExamples();

    int m_nShape = 0;
    int m_nCount = 10;
    double m_dFirstMM = 0.0;
    double m_dLastMM = 0.0;
    CCadDrawing& GetPictureDrawing() { return *m_pPicture; }
    const COrdinate& GetWorkingFormers() const { return m_working; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSlider* m_pSlider = nullptr;
    CString m_strDescription;
    CProgetto* m_pProgetto;
    CEditIntPos* m_pCount = nullptr;
    CEditDoubleUMPos* m_pFirst = nullptr;
    CEditDoubleUMPos* m_pLast = nullptr;
    CString m_strUnit;
    CChildCadViewer* m_pOutlinePreview = nullptr;
    CChildCadViewer* m_pPicturePreview = nullptr;
    std::unique_ptr<CCadDrawing> m_pPicture;
    COrdinate m_working;
};

// Makes the dialog the one the project's pipeline runs on a project without formers.
void InstallInitialFormersDialog();
