#pragma once
// CBroluxView: the simulator's only view. A window that renders the record of its document
// in 3D through the framework (axes, the path up to the current step, the material block
// and, at the last step, the machined surface), replays it with its clock and prints it.
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "platform/afx/String.h"
#include "platform/gl3d/ArcBall.h"
#include "platform/gl3d/D3DFramework.h"
#include "platform/gl3d/GlBuffer3D.h"
#include "platform/gl3d/SceneShader3D.h"
#include "simulator/BroluxClock.h"
#include "simulator/BroluxScene.h"

#include <functional>

class CBroluxDoc;
class QPainter;
class QPrinter;

class CBroluxView : public QWidget, public CD3DFramework
{
    Q_OBJECT
public:
    // iniPath: the settings file (the colours).
    CBroluxView(CBroluxDoc* doc, const CString& iniPath, QWidget* parent = nullptr);
    ~CBroluxView() override;

    CBroluxDoc* GetDocument() const { return m_doc; }
    CBroluxClock& Clock() { return m_clock; }
    const CBroluxScene& Scene() const { return m_scene; }

    // The framework's life cycle as the program drives it.
    void OnInitialUpdate();
    D3DResult Create3DEnvironment();
    D3DResult Restart3DEnvironment();
    // After a record was read: the whole scene again.
    void RebuildGeometry();
    // One frame now (the render command); the frame-rate text goes to the status sink.
    void OnRenderFrame();
    // Sent whenever the state changed: the next pass of the event loop renders once.
    void RequestFrame();

    // The commands (ids of menu 128) and their enabling and check marks.
    void RunCommand(int id);
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;

    // Colours, 0x00RRGGBB.
    unsigned int GetClearColour() const { return m_clearColour; }
    unsigned int GetBackgroundColour() const { return m_backgroundColour; }
    unsigned int GetBlockColour() const { return m_blockColour; }
    void OnSetBlockColour();
    void OnSetBackgroundColour();

    // Printing: one frame on white captured and placed on the page.
    void OnFilePrint();
    void OnFilePrintPreview();
    // Before either: the printing or previewing flag, a white clear colour and one frame.
    void BeginPrintFrame(bool preview);
    void EndPrinting();
    void CaptureFrame();
    // Draws the captured frame on a page of the given pixel size.
    void DrawPage(QPainter* painter, int pageWidth, int pageHeight);
    const QImage& CaptureBitmap() const { return m_capture; }
    QRect CaptureRect() const { return m_captureRect; }
    // The page rectangle the image of w x h takes on a W x H page: as large as fits, centred.
    static QRectF PrintTarget(int pageWidth, int pageHeight, int imageWidth, int imageHeight);

    // Where the status texts go (pane id, text); set by the frame.
    std::function<void(int pane, const char* text)> setPaneText;
    // Frames rendered so far (a frame counter for checks).
    int FramesRendered() const { return m_framesRendered; }
    bool IsReady() const { return m_ready != 0; }
    bool IsInitialised() const { return m_initialised != 0; }
    CArcBall& Camera() { return m_camera; }

protected:
    D3DResult InitDeviceObjects() override;
    D3DResult RestoreDeviceObjects() override;
    D3DResult FrameMove() override;
    D3DResult InvalidateDeviceObjects() override;
    D3DResult DeleteDeviceObjects() override;
    D3DResult Render() override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void InitMaterials();
    void UploadScene();
    void BuildBlockBox();
    void SendMouse(unsigned int msg, std::uint64_t buttons, const QPoint& at);
    void PrintTo(QPrinter* printer);

    CBroluxDoc* m_doc;
    CString m_iniPath;
    CBroluxClock m_clock;
    QTimer m_timer;
    QTimer m_frameRequest;
    CBroluxScene m_scene;
    CArcBall m_camera{CArcBall::Variant::Brolux};

    unsigned int m_clearColour;
    unsigned int m_backgroundColour;
    unsigned int m_blockColour;
    int m_ready = 0;
    int m_initialised = 0;
    int m_printing = 0;
    int m_previewing = 0;
    bool m_sizeDuringPrint = false;
    QSize m_lastRebuildSize{-1, -1};
    QRect m_captureRect;
    QImage m_capture;
    int m_framesRendered = 0;
    bool m_meshMessageShown = false;

    // Device objects.
    CSceneShader3D m_shader;
    CGlBuffer3D m_axes, m_box, m_path, m_machinedWire, m_blockWire, m_mesh;
    CMaterial3D m_axisMaterial, m_boxMaterial, m_rapidMaterial, m_feedMaterial, m_wireMaterial,
        m_meshMaterial;
    CLight3D m_light;
    D3DMatrix m_world, m_view, m_projection;
    unsigned int m_ambient = 0x00FFFFFF;
    bool m_specular = true;
};
