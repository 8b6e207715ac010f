#pragma once
// CDialExportLaserDxf: dialog 182, the export of a CAM project's cutting curves for
// laser-cutting software. It shows the export drawing with the material sheet and the
// project's objects and saves it as a DXF file or as a packed ".tn1" drawing.
#include "controls/ContextDialog.h"
#include "dxf/LaserExportBuilder.h"

#include <functional>
#include <memory>
#include <vector>

class CCadColorTable;
class CCadDrawing;
class CCamDrawing;
class CChildCadViewer;
class CComboBoxSuper;
class QPushButton;

// The colour dialog as the export opens it: on the table, from *index; true with the
// chosen index on OK. Tests replace it; an empty function restores the colour dialog.
using LaserColorPicker = std::function<bool(QWidget* parent, CCadColorTable* table, int* index)>;
void SetLaserColorPicker(LaserColorPicker picker);

class CDialExportLaserDxf : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 182,
        IDC_PREVIEW = 999,
        IDC_PREVIEW_FRAME = 1010,
        IDC_USE_LAYERS = 1141,
        IDC_EXPORT_OUTER = 1142,
        IDC_EXPORT_HOLES = 1143,
        IDC_EXPORT_ENGRAVING = 1144,
        IDC_SHOW_MATERIAL = 1145,
        IDC_SHOW_ELEMENTS = 1146,
        IDC_UNIT_MM = 1706,
        IDC_UNIT_INCH = 1707,
        IDC_ALL = 2221,
        IDC_ENABLED = 2222,
        IDC_SELECTED = 2223,
        IDC_COLOR_OUTER = 2259,
        IDC_WEIGHT_OUTER = 2260,
        IDC_COLOR_HOLES = 2261,
        IDC_WEIGHT_HOLES = 2262,
        IDC_COLOR_ENGRAVING = 2263,
        IDC_WEIGHT_ENGRAVING = 2264,
        IDC_SAVE_DXF = 2265,
        IDC_SAVE_TN1 = 2266,
    };

    // The CAM project, its toolpaths in list order and the id of the toolpath the CAM
    // view has selected (-1 none); the project stays the caller's.
    CDialExportLaserDxf(CCamDrawing* cam, std::vector<CToolpath> toolpaths, int selectedId,
                        QWidget* pParentWnd = nullptr);
    ~CDialExportLaserDxf() override;

    void Rebuild(BOOL zoomToFit);
    void BuildPreview(BOOL zoomToFit);
    void FillLineweightCombos();
    // Opens the colour dialog on *index; TRUE when a colour was chosen.
    BOOL PickColor(int* index);
    void PaintSwatches();
    void OnSaveDxf();
    void OnSaveTn1();

    const CLaserExportBuilder& Builder() const { return m_builder; }
    CCadDrawing* GetPreviewDrawing() const { return m_preview.get(); }
    CChildCadViewer* GetViewer() const { return m_viewer; }
    int GetUnit() const { return m_nUnit; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The controls' values into the settings.
    void TakeControls();
    void SaveSettings() const;
    void OnUnit();
    void OnSwatch(int* colour);
    CComboBoxSuper* Combo(int id) const;

    std::vector<CToolpath> m_toolpaths;
    CCamDrawing* m_cam;
    CLaserExportBuilder m_builder;
    std::unique_ptr<CCadDrawing> m_preview;
    CChildCadViewer* m_viewer;
    int m_nUnit = LASER_UNIT_MM;
};
