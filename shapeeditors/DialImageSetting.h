#pragma once
// CDialImageSetting: dialog 131, the side or top picture of the project rotated, flipped,
// cropped and calibrated by the nose and tail of the fuselage axis, then saved.
// CDialFormerImageSetting: dialog 548, the same for the picture behind a former, calibrated
// by the upper and lower point of its vertical axis.
#include <QDialog>

#include "platform/afx/String.h"
#include "platform/ui/Dialog.h"

#include <map>

class CChildViewImage;
class QAction;
class QLabel;
class QMenuBar;
class QSlider;

class CDialImageSetting : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_CALIBRATE = 1009,
        IDC_ROTATE_CW = 1010,
        IDC_ROTATE_CCW = 1011,
        IDC_ROTATE_180 = 1012,
        IDC_FLIP_H = 1013,
        IDC_FLIP_V = 1014,
        IDC_CROP = 1015,
        IDC_ZOOM_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_STATUS = 1007,
        IDC_TRANSPARENCY = 1008,
        IDC_PLACEHOLDER = 1297,
    };
    enum : UINT
    {
        IDD = 131,
        ID_ZOOM_FIT = 32773,
        ID_ZOOM_IN = 32774,
        ID_ZOOM_OUT = 32775,
        ID_ROTATE_CW = 32776,
        ID_ROTATE_CCW = 32777,
        ID_ROTATE_180 = 32778,
        ID_FLIP_H = 32779,
        ID_FLIP_V = 32780,
        ID_CROP = 32781,
        ID_CALIBRATE = 32782,
    };

    // Kind 1 the side view, 0 the top view.
    CDialImageSetting(int kind, const CString& source, const CString& destination, QWidget* parent = nullptr);
    ~CDialImageSetting() override;

    CChildViewImage* GetView() const { return m_pView; }
    bool OnCommand(UINT id);
    void UpdatePrompt();
    // Resamples a picture of more pixels than the budget; the points follow.
    void ReduceForSaving();
    QAction* GetMenuAction(UINT id) const;

    int m_nKind = 1;
    CString m_strSource;
    CString m_strDestination;
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;

protected:
    CDialImageSetting(UINT templateId, CChildViewImage* view, const CString& source,
                      const CString& destination, QWidget* parent);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    // What dialog 548 changes.
    virtual UINT PromptNotCalibrated() const { return 64083; }
    virtual UINT PromptFirstPoint() const { return 64080; }
    virtual UINT PromptSecondPoint() const { return 64081; }
    virtual double PixelBudgetFactor() const { return 2.5e-7; }
    virtual bool PointsApart() const { return m_x2 - m_x1 > 4; }

    void Build(UINT calibrateBitmap);
    void PlaceView();

    CChildViewImage* m_pView;
    QLabel* m_pStatus = nullptr;
    QSlider* m_pSlider = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    std::map<UINT, QAction*> m_actions;
};

class CDialFormerImageSetting : public CDialImageSetting
{
    Q_OBJECT
public:
    enum : UINT
    {
        IDD = 548,
    };
    CDialFormerImageSetting(const CString& source, const CString& destination, QWidget* parent = nullptr);

protected:
    UINT PromptNotCalibrated() const override { return 64410; }
    UINT PromptFirstPoint() const override { return 64411; }
    UINT PromptSecondPoint() const override { return 64412; }
    double PixelBudgetFactor() const override { return 5e-7; }
    bool PointsApart() const override { return m_y2 - m_y1 > 4; }
};

// Dialog 131 run modally on the request; the seam the wizard's images page calls.
struct CBackgroundImageRequest;
INT_PTR RunImageSetting(CBackgroundImageRequest& request);
