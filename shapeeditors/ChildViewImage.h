#pragma once
// CChildViewImage: the picture view of the calibration dialogs. It shows a picture
// lightened by the transparency, zooms and pans, crops it between two clicked corners and
// calibrates it from two clicked axis points, turning the picture so that the axis becomes
// horizontal (side and top views) or vertical (formers, CChildViewFormerImage).
#include <QAbstractScrollArea>

#include "controls/PreviewWnd.h"
#include "platform/afx/String.h"

#include <QImage>

#include <functional>

class CChildViewImage : public CPreviewWnd
{
    Q_OBJECT
public:
    // Click states.
    enum : int
    {
        kNone = 0,
        kCropFirst = 1,
        kCropSecond = 2,
        kCalibFirst = 3,
        kCalibSecond = 4,
    };

    explicit CChildViewImage(QWidget* parent = nullptr);
    ~CChildViewImage() override;

    // Loads a raster picture, or rasterises a ".dxf" or ".tn1" drawing; 64085 when it cannot.
    BOOL LoadPicture(const CString& path);
    // The display bitmap; halves the picture (64086, once) while the bitmap cannot be made.
    void PrepareDisplayBitmap(int depth);
    void FitToWindow();
    void ZoomBy(double factor, bool atCursor);
    void RotateBy(double degrees);
    void MirrorPicture();
    void FlipPicture();
    // The picture cropped to the rectangle of the two corners; calibrated points follow.
    void CropTo(QPoint corner1, QPoint corner2);
    BOOL SavePicture(const CString& path) const;
    QPoint ImageToClient(QPoint p, bool scrolled) const;
    QPoint ClientToImage(QPoint p, bool scrolled) const;
    BOOL OnMouseWheel(Qt::KeyboardModifiers flags, int delta, QPoint globalPoint) override;
    void OnDraw(QPainter* dc) override;
    void RenderTo(QImage& target);

    // ---- the clicks, in viewport pixels (tests drive them too) ----
    void ButtonDown(QPoint point);
    void ButtonUp(QPoint point, bool shift);
    void MouseMove(QPoint point, bool leftHeld, bool shift);

    // The axis the calibration makes straight: false horizontal (131), true vertical (548).
    bool m_bVerticalAxis = false;
    QImage m_image;
    QImage m_display;
    double m_dScaleX = 1.0, m_dScaleY = 1.0;
    double m_dWidth = 100.0, m_dHeight = 100.0;
    int m_nMargin = 2;
    QPoint m_ptCropCorner1, m_ptCropCorner2;
    QPoint m_ptFirst, m_ptSecond;
    int m_nClickState = kNone;
    int m_bCalibrated = 0;
    int m_nTransparency = -1;
    // Whether a display bitmap of that size can be made; tests refuse large ones.
    std::function<bool(QSize)> m_canMakeDisplay;
    // Runs after every change of the click state or the calibration (the dialog's prompt).
    std::function<void()> m_onStateChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void Calibrate();
    void StateChanged();

    QPoint m_ptCursor{-1, -1};
    QPoint m_ptPress;
    QPoint m_ptPanAnchor;
    bool m_bPressed = false;
    bool m_bPanned = false;
    bool m_bShift = false;
    bool m_bToldResample = false;
};

// Picture views of the side and top views, and of a former.
class CChildViewFormerImage : public CChildViewImage
{
    Q_OBJECT
public:
    explicit CChildViewFormerImage(QWidget* parent = nullptr) : CChildViewImage(parent)
    {
        m_bVerticalAxis = true;
    }
};
