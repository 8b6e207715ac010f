/*
 * Edits the three plane grids and the background colour of a preview through pointers to the
 * caller's scene and colour. The constructor copies the colours into members that the swatches
 * work on, OnInitDialog loads checks and edits from the scene, and OnApply writes them back,
 * rebuilds the grids, redraws and reloads the edits. OK takes the same path before it closes. The
 * scene, the background and the redraw callback may each be null, and their part of the work is
 * then skipped.
 */
#include "scene3d/DialPreviewGrid.h"

#include "cadeditor/ColorSwatch.h"
#include "controls/EditDouble.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "scene3d/Dati3DView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace
{
QString Text(const char* s)
{
    return QString::fromUtf8(s);
}
} // namespace

CDialPreviewGrid::CDialPreviewGrid(CDati3DView* grid, COLORREF* background, std::function<void()> redraw,
                                   QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_pGrid(grid), m_pBackground(background), m_redraw(std::move(redraw))
{
    setWindowTitle(Text("Grid and background color setting:"));
    if (m_pGrid)
        for (int i = 0; i < 3; ++i)
            m_crGrid[i] = m_pGrid->colours[static_cast<size_t>(i)];
    // The grid colours are copied as they stand, but the background has red and blue swapped for
    // its swatch: 0x00FF8000 becomes 0x000080FF. OnApply swaps it back.
    if (m_pBackground)
        m_crBackground = SwapRedBlue(*m_pBackground);

    auto* box = new QVBoxLayout(this);
    auto* planes = new QGridLayout;
    // The row order XY, XZ, YZ is also the index order of the scene's show and colours arrays, so
    // a row moved here must move in OnInitDialog and OnApply too.
    const struct
    {
        int show, colour;
        const char* label;
    } rows[] = {{IDC_SHOW_XY, IDC_COLOUR_XY, "Show XY grid"},
                {IDC_SHOW_XZ, IDC_COLOUR_XZ, "Show XZ grid"},
                {IDC_SHOW_YZ, IDC_COLOUR_YZ, "Show YZ grid"}};
    for (int i = 0; i < 3; ++i)
    {
        auto* check = new QCheckBox(Text(rows[i].label), this);
        SetDlgCtrlID(check, rows[i].show);
        // The swatch gets the address of the member, and OnApply reads m_crGrid rather than asking
        // the swatch.
        auto* swatch = new CColorSwatch(&m_crGrid[i], this);
        SetDlgCtrlID(swatch, rows[i].colour);
        connect(swatch, &CColorSwatch::clicked, this, [swatch] { swatch->ChooseColour(); });
        planes->addWidget(check, i, 0);
        planes->addWidget(swatch, i, 1);
    }
    box->addLayout(planes);

    auto* axes = new QGroupBox(this);
    auto* g = new QGridLayout(axes);
    g->addWidget(new QLabel(Text("X"), axes), 0, 1, Qt::AlignCenter);
    g->addWidget(new QLabel(Text("Y"), axes), 0, 2, Qt::AlignCenter);
    g->addWidget(new QLabel(Text("Z"), axes), 0, 3, Qt::AlignCenter);
    g->addWidget(new QLabel(Text("Axis Steps:"), axes), 1, 0);
    g->addWidget(new QLabel(Text("Axis Offsets:"), axes), 2, 0);
    // The control IDs of X, Y and Z must stay consecutive: IDC_STEP_X + 2 is 1800, IDC_STEP_Z.
    // FillEdits and OnApply count through them in the same way.
    for (int i = 0; i < 3; ++i)
    {
        auto* step = new CEditDoubleUMPos(axes);
        SetDlgCtrlID(step, IDC_STEP_X + i);
        g->addWidget(step, 1, 1 + i);
        auto* offset = new CEditDoubleUM(axes);
        SetDlgCtrlID(offset, IDC_OFFSET_X + i);
        g->addWidget(offset, 2, 1 + i);
    }
    auto* stepUnit = new QLabel(axes);
    SetDlgCtrlID(stepUnit, IDC_STEP_UNIT);
    g->addWidget(stepUnit, 1, 4);
    auto* offsetUnit = new QLabel(axes);
    SetDlgCtrlID(offsetUnit, IDC_OFFSET_UNIT);
    g->addWidget(offsetUnit, 2, 4);
    box->addWidget(axes);
    auto* autoZ = new QCheckBox(Text("Automatically place Z Axis Offset at the bottom of Parts"), this);
    SetDlgCtrlID(autoZ, IDC_AUTO_Z);
    box->addWidget(autoZ);
    auto* bgRow = new QHBoxLayout;
    bgRow->addWidget(new QLabel(Text("Background color"), this));
    auto* bg = new CColorSwatch(&m_crBackground, this);
    SetDlgCtrlID(bg, IDC_BACKGROUND);
    connect(bg, &CColorSwatch::clicked, this, [bg] { bg->ChooseColour(); });
    bgRow->addWidget(bg);
    bgRow->addStretch(1);
    box->addLayout(bgRow);
    box->addLayout(
        MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDC_APPLY, "Apply"}, {IDHELP, "Help"}}));
    // The buttons can be looked up only now, after MakeButtonRow has created them.
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    connect(GetDlgItemAs<QPushButton>(IDC_APPLY), &QPushButton::clicked, this, [this] { OnApply(); });
    connect(autoZ, &QCheckBox::clicked, this, [this] { OnAutoZ(); });
}

BOOL CDialPreviewGrid::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    // With no unit helper both unit labels show "mm".
    const CString unit = g_pUnitHelper ? g_pUnitHelper->GetUnitName() : CString("mm");
    SetDlgItemText(IDC_STEP_UNIT, unit);
    SetDlgItemText(IDC_OFFSET_UNIT, unit);
    if (m_pGrid)
    {
        CheckDlgButton(IDC_SHOW_XY, m_pGrid->show[0] ? 1 : 0);
        CheckDlgButton(IDC_SHOW_XZ, m_pGrid->show[1] ? 1 : 0);
        CheckDlgButton(IDC_SHOW_YZ, m_pGrid->show[2] ? 1 : 0);
        CheckDlgButton(IDC_AUTO_Z, m_pGrid->autoZOffset ? 1 : 0);
    }
    // Comes after the checks are set, because FillEdits ends in OnAutoZ, which reads the automatic
    // Z check.
    FillEdits();
    return TRUE;
}

void CDialPreviewGrid::FillEdits()
{
    if (!m_pGrid)
        return;
    for (int i = 0; i < 3; ++i)
    {
        GetDlgItemAs<CEditDoubleUMPos>(IDC_STEP_X + i)->SetValue(m_pGrid->steps[static_cast<size_t>(i)]);
        GetDlgItemAs<CEditDoubleUM>(IDC_OFFSET_X + i)->SetValue(m_pGrid->offsets[static_cast<size_t>(i)]);
    }
    // The loop has just put the scene's own Z offset in the edit; with the automatic offset ticked
    // this replaces it on screen by the lowest point of the parts.
    OnAutoZ();
}

// Locks the Z offset while it is automatic. Unticking only enables the edit again, which keeps the
// number it shows at that moment.
void CDialPreviewGrid::OnAutoZ()
{
    const bool automatic = IsDlgButtonChecked(IDC_AUTO_Z) != 0;
    auto* z = GetDlgItemAs<CEditDoubleUM>(IDC_OFFSET_Z);
    z->setEnabled(!automatic);
    if (automatic && m_pGrid)
        z->SetValue(m_pGrid->partsLowestZ);
}

void CDialPreviewGrid::OnApply()
{
    if (m_pGrid)
    {
        m_pGrid->show[0] = IsDlgButtonChecked(IDC_SHOW_XY) ? 1 : 0;
        m_pGrid->show[1] = IsDlgButtonChecked(IDC_SHOW_XZ) ? 1 : 0;
        m_pGrid->show[2] = IsDlgButtonChecked(IDC_SHOW_YZ) ? 1 : 0;
        // Has to be stored before the loop below, which tests it to decide whether the Z offset is
        // taken from its edit.
        m_pGrid->autoZOffset = IsDlgButtonChecked(IDC_AUTO_Z) ? 1 : 0;
        for (int i = 0; i < 3; ++i)
        {
            m_pGrid->colours[static_cast<size_t>(i)] = m_crGrid[i];
            // The sign of a step is dropped, so -5 is stored as 5; a step of 0 stays 0.
            m_pGrid->steps[static_cast<size_t>(i)] =
                std::fabs(GetDlgItemAs<CEditDoubleUMPos>(IDC_STEP_X + i)->GetValue());
            // The automatic Z offset shows the parts' lowest point; the own offset stays.
            if (i < 2 || !m_pGrid->autoZOffset)
                m_pGrid->offsets[static_cast<size_t>(i)] =
                    GetDlgItemAs<CEditDoubleUM>(IDC_OFFSET_X + i)->GetValue();
        }
    }
    if (m_pBackground)
        *m_pBackground = SwapRedBlue(m_crBackground);
    CIniFile ini;
    ini.WriteInt("3DStl", "BGColor", static_cast<int>(SwapRedBlue(m_crBackground)));
    // The grids are rebuilt after their new values are stored and before the redraw, so that the
    // new frame shows them.
    if (m_pGrid)
        m_pGrid->RebuildGrids();
    if (m_redraw)
        m_redraw();
    // Shows what was really stored, for instance a step that lost its sign.
    FillEdits();
}

void CDialPreviewGrid::OnOK()
{
    OnApply();
    EndDialog(IDOK);
}
