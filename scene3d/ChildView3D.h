#pragma once
// CChildView3D: the 3D window of the 3D preview, a CD3DFramework that draws one scene
// (CDati3DView) with its arcball camera: the six plane views and the free view, the
// measuring read-out in the plane views, resizing and the full-size mode. Its mouse events
// go to the dialog as messages (dialog coordinates), which hands them back through
// HandleMessage and draws a frame after every one the window used.
#include "platform/gl3d/ArcBall.h"
#include "platform/gl3d/D3DFramework.h"
#include "platform/gl3d/D3DUtil.h"

#include <QWidget>

#include <functional>
#include <memory>

class CDati3DView;
class CSceneDevice3D;

class CChildView3D : public QWidget, public CD3DFramework
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_PLACEHOLDER = 1010,
    };
    explicit CChildView3D(CDati3DView* scene, QWidget* parent = nullptr);
    ~CChildView3D() override;

    D3DResult Create3D();

    D3DResult InitDeviceObjects() override;
    D3DResult RestoreDeviceObjects() override;
    D3DResult FrameMove() override;
    D3DResult Render() override;
    D3DResult InvalidateDeviceObjects() override { return 0; }
    D3DResult DeleteDeviceObjects() override;

    void ShowTopView(bool lock);
    void ShowLeftView(bool lock);
    void ShowFrontView(bool lock);
    void ShowBottomView(bool lock);
    void ShowRightView(bool lock);
    void ShowRearView(bool lock);
    void ResetFreeView();

    void SetTurntable(bool flag);
    bool IsTurntable() const { return m_bTurntable; }
    void SetOrthographic(bool flag);
    bool IsOrthographic() const { return m_bOrthographic; }
    void SetRotationLocked(bool flag) { m_arcBall.SetRotationLocked(flag); }
    bool IsRotationLocked() const { return m_arcBall.IsRotationLocked(); }
    void SetWireframe(bool flag) { m_bWireframe = flag; }
    bool IsWireframe() const { return m_bWireframe; }
    void SetRightHanded(bool flag) { m_bRightHanded = flag; }
    unsigned int GetBackgroundColour() const { return m_backgroundColour; }
    unsigned int* BackgroundColour() { return &m_backgroundColour; }
    void SetBackgroundColour(unsigned int rgb) { m_backgroundColour = rgb & 0xFFFFFF; }
    int GetView() const { return m_view; }
    bool IsAnchorSet() const { return m_bAnchorSet; }
    CArcBall& ArcBall() { return m_arcBall; }
    const D3DMatrix& GetWorld() const { return m_matWorld; }
    const D3DMatrix& GetProjection() const { return m_matProj; }
    int GetDeviceCreations() const { return m_deviceCreations; }

    // A message in the dialog's coordinates (the wheel's in screen coordinates); nonzero
    // when the arcball used it.
    int HandleMessage(unsigned int msg, std::uint64_t wParam, std::int64_t lParam);
    // The scene point under a point of the window (client pixels), at the origin's depth.
    D3DVector3 ScenePointAt(int x, int y) const;

    void EnterFullsize(bool removeCaption, bool removeFrame);
    // 1 when it handled Esc in the full-size mode.
    int ExitFullsize(int key);
    bool IsFullsize() const { return m_bFullsize; }
    void ResizeDevice();
    void ApplySize(int width, int height);
    void FocusUnlessEdit();

    // Where the dialog sends the window's mouse messages.
    std::function<bool(unsigned int msg, std::uint64_t wParam, std::int64_t lParam)> messageSink;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void SendMouse(unsigned int msg, QMouseEvent* event);
    void ShowView(int view, bool lock);
    CArcBallArea Area() const;
    void WriteReadOut(const D3DVector3& p);

    CDati3DView* m_pScene;
    std::unique_ptr<CSceneDevice3D> m_sceneDevice;
    D3DMatrix m_matWorld, m_matView, m_matProj;
    D3DVector3 m_vEye, m_vLookAt, m_vUp;
    CD3DLight m_light0, m_light1;
    unsigned int m_ambient = 0x00FFFFFF;
    CArcBall m_arcBall;
    int m_view = 0;
    bool m_bAnchorSet = true;
    double m_anchor[3] = {0, 0, 0};
    bool m_bTurntable = true;
    bool m_bOrthographic = false;
    int m_lastWidth = -1;
    int m_lastHeight = -1;
    unsigned int m_backgroundColour = 0x00EBFFFF;
    bool m_bWireframe = false;
    bool m_bRightHanded = false;
    QRect m_savedWindow;
    QRect m_savedParent;
    Qt::WindowStates m_savedParentState;
    bool m_bFullsize = false;
    bool m_bCaptionRemoved = false;
    bool m_bFrameRemoved = false;
    int m_deviceCreations = 0;
};
