#pragma once
// CDialExportMoldStl: dialog 160, the formers of a project as a binary STL mold: the full
// fuselage, or one half as an open or closed shell, on a block or sunk into one, with the
// resolution and the block sizes, a 3D preview at a capped resolution and the save.
#include "controls/ContextDialog.h"
#include "platform/afx/String.h"
#include "project/MoldSettings.h"

class CEditDoubleUMPos;
class CEditIntPos;
class CProgetto;
class CStlFile;
class QButtonGroup;
class QLabel;

class CDialExportMoldStl : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 160,
        IDC_FULL = 1201,
        IDC_HALF = 1202,
        IDC_EXTRUSION = 1203,
        IDC_LEFT = 1204,
        IDC_RIGHT = 1205,
        IDC_HALF_OPEN = 1206,
        IDC_BLOCK_LENGTH = 1210,
        IDC_LENGTH_LABEL = 1211,
        IDC_WIDTH_LABEL = 1212,
        IDC_HEIGHT_LABEL = 1214,
        IDC_ALONG = 1215,
        IDC_AROUND = 1216,
        IDC_BLOCK_WIDTH = 1753,
        IDC_BLOCK_HEIGHT = 1754,
        IDC_PREVIEW = 1020,
        IDC_CREATE = 1021,
        kPreviewAlong = 80,
        kPreviewAround = 200,
    };
    explicit CDialExportMoldStl(QWidget* pParentWnd = nullptr);

    void ReadControls();
    void WriteControls();
    void UpdateControls();
    // The mesh into the file: at the capped resolution for the preview.
    bool BuildMold(CStlFile* stl, bool preview);
    // What BuildMold passes to the project, after ReadControls.
    CMoldSettings MakeSettings() const;
    void On3DPreview();
    void OnCreateStl();

    int m_nMoldType = 0;
    int m_nHalfType = 0;
    int m_nSide = 0;
    CProgetto* m_pProgetto = nullptr;
    CString m_strUnit;
    CString m_strFileName;
    double m_dMinLength = 0, m_dMinWidth = 0, m_dMinHeight = 0;
    double m_dExtrusion = 0;
    double m_dBlockLength = 0, m_dBlockWidth = 0, m_dBlockHeight = 0;
    int m_nAlong = 50;
    int m_nAround = 150;
    // Set by OnInitDialog when the project can make a mold.
    bool m_bReady = false;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;

private:
    CString FormatMinimum(UINT id, double mm) const;
    void EnableButtons(bool on);

    QButtonGroup* m_pMoldGroup;
    QButtonGroup* m_pSideGroup;
    QButtonGroup* m_pHalfGroup;
    CEditDoubleUMPos* m_pExtrusion;
    CEditDoubleUMPos* m_pBlockLength;
    CEditDoubleUMPos* m_pBlockWidth;
    CEditDoubleUMPos* m_pBlockHeight;
    CEditIntPos* m_pAlong;
    CEditIntPos* m_pAround;
    QLabel* m_pLengthLabel;
    QLabel* m_pWidthLabel;
    QLabel* m_pHeightLabel;
};
