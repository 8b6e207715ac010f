#pragma once
// CDialPreview3D: dialog 572 "3D Preview", one scene (CDati3DView) in the 3D window with the
// six plane views and the free view, display options, the transparency slider, the check
// tree of groups and objects, the full-size mode and the grid dialog. The caller owns the
// scene, which outlives the dialog.
#include "controls/ContextDialog.h"

#include <QTimer>

#include <cstdint>
#include <functional>

class CCheckTreeCtrl;
class CChildView3D;
class CDati3DView;
class CSceneData3D;
class QSlider;
class QTreeWidgetItem;

class CDialPreview3D : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 572,
        IDC_TREE = 2160,
        IDC_VIEW_TOP = 1307,
        IDC_VIEW_LEFT = 1308,
        IDC_VIEW_FRONT = 1309,
        IDC_FREE_VIEW = 1310,
        IDC_VIEW_BOTTOM = 1311,
        IDC_VIEW_RIGHT = 1312,
        IDC_VIEW_REAR = 1313,
        IDC_FULLSIZE = 1286,
        IDC_LOCK_ROTATION = 1319,
        IDC_HORIZONTAL_VIEW = 1315,
        IDC_ORTHOGONAL = 1318,
        IDC_WIREFRAME = 1305,
        IDC_TRANSPARENT_PLANS = 1314,
        IDC_TRANSPARENCY_LABEL = 1011,
        IDC_TRANSPARENCY = 1008,
        IDC_PLACEHOLDER = 1010,
        IDC_GRID_SETTINGS = 1402,
        kSizeTimer = 37,
        kSizeDelay = 250,
    };
    explicit CDialPreview3D(QWidget* pParentWnd = nullptr);
    ~CDialPreview3D() override;

    void SetScene(CDati3DView* scene) { m_pScene = scene; }
    CDati3DView* GetScene() const { return m_pScene; }
    CChildView3D* GetView() const { return m_pView; }
    CCheckTreeCtrl* GetTree() const { return m_pTree; }

    // The dialog's handling of a message of the 3D window: true when the window used it
    // (and a frame was drawn).
    bool WindowProc(unsigned int msg, std::uint64_t wParam, std::int64_t lParam);

    void OnViewTop();
    void OnViewLeft();
    void OnViewFront();
    void OnViewBottom();
    void OnViewRight();
    void OnViewRear();
    void OnFreeView();
    void OnLockRotation();
    void OnHorizontalView();
    void OnOrthogonal();
    void OnWireframe();
    void OnTransparentPlans();
    void OnTransparencyReleased();
    void OnGridSettings();
    void OnFullsize();
    void OnTreeSelChanged();
    void OnTreeCheck();
    void OnTimer(int id);
    // The pending resize timer (tests fire it through OnTimer).
    bool IsSizeTimerActive() const { return m_sizeTimer.isActive(); }
    QTimer& SizeTimer() { return m_sizeTimer; }

    // The grid dialog's run (the dialog by default); tests replace it.
    std::function<void(CDialPreview3D&)> runGridDialog;

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ReadChecks();
    void SetTransparencyFromSlider();

    CDati3DView* m_pScene = nullptr;
    CChildView3D* m_pView = nullptr;
    CCheckTreeCtrl* m_pTree = nullptr;
    QSlider* m_pSlider = nullptr;
    QWidget* m_pPlaceholder = nullptr;
    int m_bWireframe = 0;
    int m_bTransparentPlans = 1;
    int m_bHorizontalView = 0;
    int m_bOrthogonal = 0;
    int m_bLockRotation = 0;
    int m_bRightHanded = 0;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    int m_highlightScene = -1;
    int m_highlightGroup = -1;
    CString m_highlightName;
    QTimer m_sizeTimer;
};

// Shows the content in a modal dialog 572 of its own preview; what the project's and the
// STL document's preview seams run.
void RunPreview3D(CSceneData3D& data);
void RunPreview3D(CDati3DView& scene);
// The STL document's solids in a group "Stl", each a solid of that name sharing the
// document's facets, shown modally.
class CStlFile;
void ShowStlPreview(CStlFile& file, const CString& name);
// Fills the preview seams of the project and of the STL document.
void InstallPreview3DDialog();
