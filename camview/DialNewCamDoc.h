#pragma once
// CDialNewCamDoc: dialog 504 "New CAM Project manager :", the job of a CAM project: unit,
// sheet size and thickness, tolerance and the origin spot picked on the sheet picture. The
// values are kept in section "NewCamDoc" of the program INI.
#include <QWidget>

#include "camview/DocCam.h"
#include "controls/ContextDialog.h"

#include <array>

class QComboBox;
class QLineEdit;

// The sheet picture with its 18 origin spots; a click picks the nearest one within 6 pixels.
class CNewCamOriginPicture : public QWidget
{
    Q_OBJECT
public:
    explicit CNewCamOriginPicture(QWidget* parent = nullptr);
    // Spot index = x + 3 y + 9 z.
    static QPoint SpotPosition(int index);
    // The spot within 6 pixels of the point, else -1.
    static int SpotAt(QPoint p);
    int m_nSpot = 0;
    std::function<void()> onChanged;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sizeHint() const override { return QSize(440, 190); }
};

class CDialNewCamDoc : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 504,
        IDC_PICTURE = 1010,
        IDC_UNIT = 1011,
        IDC_WIDTH = 1012,
        IDC_HEIGHT = 1013,
        IDC_THICKNESS = 1014,
        IDC_TOLERANCE = 1015,
    };
    explicit CDialNewCamDoc(QWidget* pParentWnd = nullptr);

    // Read from the INI by the constructor; written back by OK.
    CString m_strUnit = "millimeter";
    double m_dWidth = 300.0;
    double m_dHeight = 200.0;
    double m_dThickness = 20.0;
    double m_dTolerance = 0.01;
    int m_iXOrigin = 0;
    int m_iYOrigin = 0;
    int m_iZOrigin = 0;
    // An existing project: unit, width and height cannot change.
    BOOL m_bExistingProject = FALSE;

    // The values after OK as the job of a new project.
    CNewCamJob Job() const;
    // The unit combo changed to the given index (also called by the combo).
    void OnUnitChanged(int index);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void ShowValues(int decimals, int toleranceDecimals);
    double UnitFactor(int index) const;
    QComboBox* m_pUnit = nullptr;
    std::array<QLineEdit*, 4> m_edits{};
    CNewCamOriginPicture* m_pPicture = nullptr;
    int m_nUnitIndex = -1;
    CStringArray m_names, m_abbreviations;
    std::vector<double> m_factors;
};
