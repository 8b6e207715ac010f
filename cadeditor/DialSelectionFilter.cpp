/*
 * Edits a bit mask of selectable object kinds through check boxes. One table ties each box to its
 * control id, caption and bits, and drives building, loading and saving alike. The mask changes
 * only on OK, so Enable All and Disable All can still be cancelled.
 */
#include "cadeditor/DialSelectionFilter.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

// A box may own several bits: Text covers three (0x7000) and Dimension seven (0x7F0000). No bit
// belongs to two boxes.
const CDialSelectionFilter::Box CDialSelectionFilter::kBoxes[18] = {
    {1141, "Line", 0x1},
    {1142, "Construction line", 0x2},
    {1143, "Ray", 0x4},
    {1144, "Arc", 0x8},
    {1145, "Circle", 0x10},
    {1146, "Polyline", 0x20},
    {1147, "Spline", 0x40},
    {1148, "Ellipse", 0x80},
    {1149, "Elliptical arc", 0x100},
    {1150, "Point", 0x200},
    {1151, "Smart Shape", 0x400},
    {1152, "Region", 0x800},
    {1021, "Text", 0x7000},
    {1933, "Raster image", 0x8000},
    {1934, "Dimension", 0x7F0000},
    {1935, "Insert Block", 0x800000},
    {1936, "Attribute", 0x1000000},
    {1937, "External Reference (XRef)", 0x2000000},
};

CDialSelectionFilter::CDialSelectionFilter(UINT mask, QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_nMask(mask)
{
    setWindowTitle(QStringLiteral("Selectable objects filtering :"));
    auto* box = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 18; ++i)
    {
        auto* check = new QCheckBox(QString::fromLatin1(kBoxes[i].text), this);
        SetDlgCtrlID(check, kBoxes[i].id);
        // Fills two columns of nine, top to bottom: entry 12, Text, lands in row 3 of column 1.
        grid->addWidget(check, i % 9, i / 9);
    }
    box->addLayout(grid);
    box->addLayout(MakeButtonRow({{IDC_ENABLE_ALL, "Enable All"}, {IDC_DISABLE_ALL, "Disable All"}}));
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    connect(GetDlgItemAs<QPushButton>(IDC_ENABLE_ALL), &QPushButton::clicked, this, [this] { CheckAll(true); });
    connect(GetDlgItemAs<QPushButton>(IDC_DISABLE_ALL), &QPushButton::clicked, this, [this] { CheckAll(false); });
}

BOOL CDialSelectionFilter::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    // One set bit is enough to check a box. A mask of 0x2000 checks Text, and OK then stores the
    // full 0x7000.
    for (const Box& b : kBoxes)
        CheckDlgButton(b.id, (m_nMask & b.bits) != 0 ? 1 : 0);
    CenterWindow();
    return TRUE;
}

void CDialSelectionFilter::CheckAll(bool on)
{
    for (const Box& b : kBoxes)
    {
        CheckDlgButton(b.id, on ? 1 : 0);
        GetDlgItem(b.id)->show();
    }
}

void CDialSelectionFilter::OnOK()
{
    // Rebuilt from zero, so bits without a box are dropped, except kPrintAreaBit, which is always
    // set.
    UINT mask = 0;
    for (const Box& b : kBoxes)
        if (IsDlgButtonChecked(b.id))
            mask |= b.bits;
    m_nMask = mask | kPrintAreaBit;
    EndDialog(IDOK);
}
