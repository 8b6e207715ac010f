#pragma once
// CDialEditCustomPath: dialog 551 "Editing of Path of the actual Spar", the host of the
// custom spar path editor: menu 474, the command, zoom, measure and 3D preview buttons, the
// transparency of the outline drawing's picture, the status line, OK, Cancel and Help.
// Cancel puts the spar's two control-point lists back as they were when it opened.
#include <QDialog>

#include "elements/Spar.h"
#include "platform/ui/Dialog.h"
#include "shapeeditors/ShapeEditorDialog.h"

#include <map>

class CCadDrawing;
class CChildViewCustomPath;
class CHoverButton;
class CProgetto;
class QAction;
class QLabel;
class QMenuBar;
class QSlider;

// Menu 474.
extern const ShapeMenuEntry kCustomPathMenu[];
extern const int kCustomPathMenuCount;

class CDialEditCustomPath : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 551,
        IDC_ADD_POINT = 1027,
        IDC_DELETE_POINT = 1029,
        IDC_ZOOM_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_MEASURE = 1019,
        IDC_PREVIEW = 1020,
        IDC_TRANSPARENCY_LABEL = 1023,
        IDC_TRANSPARENCY = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_STATUS = 1007,
    };
    enum : UINT
    {
        ID_ADD_POINT = 32783,
        ID_DELETE_POINT = 32785,
        ID_PREVIEW = 32795,
    };

    CDialEditCustomPath(CProgetto* project, CSpar* spar, CCadDrawing* outline, QWidget* parent = nullptr);
    ~CDialEditCustomPath() override;

    bool OnCommand(UINT id);
    LRESULT OnEditorMessage(UINT message);
    CChildViewCustomPath* GetEditor() const { return m_pEditor; }
    QAction* GetMenuAction(UINT id) const;
    QMenuBar* GetMenuBar() const { return m_pMenuBar; }
    int m_bEraseBackground = 1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void PlaceEditor();

    CProgetto* m_pProject;
    CSpar* m_pSpar;
    CCadDrawing* m_pOutline;
    CSparPath m_openSide, m_openTop;
    QLabel* m_pStatus = nullptr;
    QSlider* m_pSlider = nullptr;
    QLabel* m_pTransparencyLabel = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    CChildViewCustomPath* m_pEditor = nullptr;
    std::map<UINT, QAction*> m_actions;
    std::map<int, int> m_mnemonics;
};

// Dialog 551 on one spar of the project; the seam the spar dialog calls.
INT_PTR RunEditCustomPath(CProgetto& project, CSpar& spar);
