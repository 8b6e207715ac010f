/*
 * Runs the dialog that edits one print layout: scale, printed area, printer and paper, tiling, and
 * output to a raster file. The pages work on one CPrintAreaData record reached through
 * CStampaContext; each fills its controls from it in OnSetActive and writes them back in
 * OnKillActive, so the record is how one page sees another's changes. Two flags on the first page
 * decide which other tabs exist, and RebuildPages must follow a change to them. Pages 1 and 2 also
 * recompute the area when left. Printer access goes through PrintSeams hooks, each of which may be
 * unset.
 */
#include "controls/StampaSheet.h"

#include "controls/EditDouble.h"
#include "controls/PaperSizes.h"
#include "controls/PrintSeams.h"
#include "controls/RasterFormats.h"
#include "drawgeom/PrintArea.h"
#include "drawing/CadObject.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr double kDegPerRad = 57.29577951308232;
constexpr double kRadPerDeg = 0.017453292519943295;

QString Text(const char* s)
{
    return QString::fromUtf8(s);
}

CEditDoublePos* AddNumber(CDialog* page, QFormLayout* form, int id, const char* label)
{
    auto* edit = new CEditDoublePos(page);
    // SetNumber and GetNumber find the field by this id later on, so it has to be unique within
    // its page.
    CDialog::SetDlgCtrlID(edit, id);
    form->addRow(Text(label), edit);
    return edit;
}

CEditDouble* AddSignedNumber(CDialog* page, QFormLayout* form, int id, const char* label)
{
    auto* edit = new CEditDouble(page);
    CDialog::SetDlgCtrlID(edit, id);
    form->addRow(Text(label), edit);
    return edit;
}

QCheckBox* AddCheck(CDialog* page, QLayout* box, int id, const char* label)
{
    auto* check = new QCheckBox(Text(label), page);
    CDialog::SetDlgCtrlID(check, id);
    box->addWidget(check);
    return check;
}

// An infinite or NaN value is shown as 0, and an id without a numeric field is ignored.
void SetNumber(CDialog* page, int id, double value, int decimals)
{
    if (auto* e = page->GetDlgItemAs<CEditDouble>(id))
        e->SetValue(std::isfinite(value) ? value : 0.0, decimals);
}

// The number of the field; a field that does not hold a finite number keeps the value.
double GetNumber(CDialog* page, int id, double keep)
{
    auto* e = page->GetDlgItemAs<CEditDouble>(id);
    if (!e)
        return keep;
    const double v = e->GetValue();
    return std::isfinite(v) ? v : keep;
}

void SetCheck(CDialog* page, int id, int on)
{
    page->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

BYTE GetCheck(CDialog* page, int id)
{
    return page->IsDlgButtonChecked(id) == BST_CHECKED ? 1 : 0;
}

// The pictures of the printer page: upright or on its side with a letter on it, and in
// colour or in black and white.
enum class PageIconKind
{
    Portrait,
    Landscape,
    Colour,
    Mono
};
QPixmap PageIcon(PageIconKind kind)
{
    QPixmap pm(36, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The colour and mono pictures use the upright sheet too; only Landscape swaps it to 32 by 22.
    // The inner rectangle keeps a white border around the patches: on the upright sheet it starts
    // at (12, 6) and measures 14 by 24.
    const QRect sheet = kind == PageIconKind::Landscape ? QRect(2, 8, 32, 22) : QRect(8, 2, 22, 32);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(sheet);
    const QRect inner = sheet.adjusted(4, 4, -4, -4);
    switch (kind)
    {
    case PageIconKind::Colour:
        p.fillRect(QRect(inner.topLeft(), QSize(inner.width() / 2, inner.height() / 2)), QColor(220, 40, 40));
        p.fillRect(QRect(inner.center().x(), inner.top(), inner.width() / 2, inner.height() / 2),
                   QColor(40, 160, 40));
        p.fillRect(QRect(inner.left(), inner.center().y(), inner.width(), inner.height() / 2),
                   QColor(40, 70, 220));
        break;
    case PageIconKind::Mono:
        p.fillRect(QRect(inner.topLeft(), QSize(inner.width() / 2, inner.height() / 2)), Qt::black);
        p.fillRect(QRect(inner.center().x(), inner.top(), inner.width() / 2, inner.height() / 2),
                   QColor(128, 128, 128));
        p.fillRect(QRect(inner.left(), inner.center().y(), inner.width(), inner.height() / 2),
                   QColor(200, 200, 200));
        break;
    default:
    {
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(14);
        p.setFont(font);
        p.drawText(sheet, Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    }
    return pm;
}

// The tiling order: where the first cell of the grid lies.
QPixmap TilingPicture(bool topLeft)
{
    QPixmap pm(96, 72);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(Qt::gray);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.drawRect(4 + c * 22, 4 + r * 21, 20, 19);
    // Cells repeat every 22 by 21 pixels, so the first cell sits at y 4 in the top row or at 4 + 2
    // * 21 = 46 in the bottom one. The fill starts a pixel further in on both axes, which leaves
    // the grey outline visible.
    const QRect first(4, topLeft ? 4 : 4 + 2 * 21, 20, 19);
    p.fillRect(first.adjusted(1, 1, 0, 0), QColor(255, 200, 120));
    p.setPen(Qt::black);
    p.drawText(first, Qt::AlignCenter, QStringLiteral("1"));
    return pm;
}
} // namespace

// ---- context ----

CPrintAreaData* CStampaContext::Data() const
{
    return area ? area->GetPrintAreaData() : nullptr;
}

// Const because only the area behind the pointer changes, not the context. Without an area it does
// nothing, just as Data gives null, so a page can call either one and needs to test only the
// record.
void CStampaContext::RebuildArea() const
{
    if (area)
        area->UpdatePrintAreaAuto(drawing, view);
}

CStampaPageBase::CStampaPageBase(UINT nIDTemplate, const CStampaContext& context)
    : CContextPropertyPage(nIDTemplate, nIDTemplate), m_ctx(context)
{
}

// Null while the page sits in no CStampaSheet, so callers test the result before they use it.
CStampaSheet* CStampaPageBase::Sheet() const
{
    return qobject_cast<CStampaSheet*>(GetSheet());
}

// ---- the sheet ----

CStampaSheet::CStampaSheet(CCadObject* area, int* pickOption, CGVKCurves* drawing, CCadDC* view,
                           QWidget* pParentWnd)
    : CContextPropertySheet(IDS_CAPTION, pParentWnd)
{
    m_ctx.area = area;
    m_ctx.pickOption = pickOption;
    m_ctx.drawing = drawing;
    m_ctx.view = view;
    m_page1 = std::make_unique<CStampaPage1>(m_ctx);
    m_page2 = std::make_unique<CStampaPage2>(m_ctx);
    m_page3 = std::make_unique<CStampaPage3>(m_ctx);
    m_page4 = std::make_unique<CStampaPage4>(m_ctx);
    m_page5 = std::make_unique<CStampaPage5>(m_ctx);
    // Without a record the sheet is left with no pages at all, and OnInitDialog then returns
    // FALSE.
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return;
    // The printer is selected up front only for printer output with the pick option off; a raster
    // layout skips this step.
    const bool pick = pickOption && *pickOption;
    if (!pick && !d->rasterOutput && PrintSeams().selectPrinter)
        PrintSeams().selectPrinter(d->printerSettings, FALSE);
    if (d->fitExtents)
        m_ctx.RebuildArea();
    // Page 1 is added once and stays first; RebuildPages touches only the pages after it.
    AddPage(m_page1.get());
    RebuildPages();
}

CStampaSheet::~CStampaSheet()
{
    // The pages go first, while the sheet can still let them go.
    m_page5.reset();
    m_page4.reset();
    m_page3.reset();
    m_page2.reset();
    m_page1.reset();
}

// Takes pages 2 to 5 out and adds back those that the two flags call for, so the tab order is the
// same whatever was there before. With fitExtents 0 and rasterOutput 0 the tabs are 1, 2, 3, 4;
// with both set they are 1 and 5. The flags come from the record, so a caller has to store the
// controls first.
void CStampaSheet::RebuildPages()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return;
    for (CPropertyPage* p :
         {static_cast<CPropertyPage*>(m_page2.get()), static_cast<CPropertyPage*>(m_page3.get()),
          static_cast<CPropertyPage*>(m_page4.get()), static_cast<CPropertyPage*>(m_page5.get())})
        RemovePage(p);
    if (!d->fitExtents)
    {
        AddPage(m_page2.get());
        m_page2->m_bPick = 1;
    }
    if (d->rasterOutput)
        AddPage(m_page5.get());
    else
    {
        AddPage(m_page3.get());
        AddPage(m_page4.get());
    }
}

BOOL CStampaSheet::OnInitDialog()
{
    CContextPropertySheet::OnInitDialog();
    if (!m_ctx.Data())
        return FALSE;
    if (QPushButton* apply = GetButton(ID_APPLY_NOW))
        apply->hide();
    return TRUE;
}

// ---- page 1: general ----

CStampaPage1::CStampaPage1(const CStampaContext& context) : CStampaPageBase(IDD, context)
{
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* name = new QLineEdit(this);
    SetDlgCtrlID(name, IDC_NAME);
    name->setReadOnly(true);
    form->addRow(Text("Name : "), name);
    auto* description = new QLineEdit(this);
    SetDlgCtrlID(description, IDC_DESCRIPTION);
    description->setReadOnly(true);
    form->addRow(Text("Description : "), description);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(new QLabel(Text("1 : "), this));
    auto* scale = new CEditDoublePos(this);
    SetDlgCtrlID(scale, IDC_SCALE);
    scaleRow->addWidget(scale, 1);
    form->addRow(Text("Scale :"), scaleRow);
    box->addLayout(form);
    QCheckBox* full = AddCheck(this, box, IDC_FULL, "Print full drawing ");
    QCheckBox* raster = AddCheck(this, box, IDC_RASTER, "Print on raster file");
    AddCheck(this, box, IDC_CENTRED, "Print centered");
    AddCheck(this, box, IDC_BLACK, "Force line color to Black");
    auto* toPage = new QPushButton(Text("Scale to full page"), this);
    SetDlgCtrlID(toPage, IDC_SCALE_TO_PAGE);
    box->addWidget(toPage, 0, Qt::AlignLeft);
    box->addStretch(1);
    // clicked reports the user's own clicks and not a setChecked from code, so filling the boxes
    // in OnSetActive does not rebuild the tabs.
    connect(full, &QCheckBox::clicked, this, [this] { OnLayoutChecks(); });
    connect(raster, &QCheckBox::clicked, this, [this] { OnLayoutChecks(); });
    connect(toPage, &QPushButton::clicked, this, [this] { OnScaleToFullPage(); });
}

BOOL CStampaPage1::OnInitDialog()
{
    CStampaPageBase::OnInitDialog();
    for (int id : {IDC_NAME, IDC_DESCRIPTION})
        GetDlgItem(id)->setEnabled(false);
    // The layout prints to a raster file or to the printer, as the user chooses.
    GetDlgItem(IDC_RASTER)->setEnabled(true);
    GetDlgItem(IDC_CENTRED)->setEnabled(true);
    GetDlgItem(IDC_SCALE_TO_PAGE)->setEnabled(true);
    return TRUE;
}

BOOL CStampaPage1::OnSetActive()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return TRUE;
    SetDlgItemText(IDC_NAME, d->name);
    SetDlgItemText(IDC_DESCRIPTION, d->description);
    SetNumber(this, IDC_SCALE, d->scale, 6);
    SetCheck(this, IDC_FULL, d->fitExtents);
    SetCheck(this, IDC_RASTER, d->rasterOutput);
    SetCheck(this, IDC_CENTRED, d->centred);
    SetCheck(this, IDC_BLACK, d->forceBlack);
    return TRUE;
}

void CStampaPage1::ReadControls()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return;
    // A field without a finite number hands back the stored scale, and zero, a negative number or
    // anything up to 1e-12 leaves it as it was.
    const double scale = GetNumber(this, IDC_SCALE, d->scale);
    // A scale of zero would divide every length of the layout.
    if (scale > 1e-12)
        d->scale = scale;
    d->fitExtents = GetCheck(this, IDC_FULL);
    d->rasterOutput = GetCheck(this, IDC_RASTER);
    d->centred = GetCheck(this, IDC_CENTRED);
    d->forceBlack = GetCheck(this, IDC_BLACK);
}

void CStampaPage1::OnLayoutChecks()
{
    // The flags have to reach the record first, because RebuildPages decides from the record and
    // not from the check boxes.
    ReadControls();
    if (CStampaSheet* sheet = Sheet())
        sheet->RebuildPages();
}

// Stores the page and prepares page 2 for its first showing. When the full drawing is not wanted
// and the pick option is on, PresetCustomPick clears the format name so that page 2 opens on the
// custom format. A page 2 that was already shown is left alone, so the choice made there survives.
// RebuildArea comes last, to work from the new scale and flags.
BOOL CStampaPage1::OnKillActive()
{
    ReadControls();
    CPrintAreaData* d = m_ctx.Data();
    CStampaSheet* sheet = Sheet();
    if (d && !d->fitExtents && sheet && !sheet->Page2()->WasShown() && m_ctx.pickOption && *m_ctx.pickOption)
        sheet->Page2()->PresetCustomPick();
    m_ctx.RebuildArea();
    return TRUE;
}

void CStampaPage1::OnScaleToFullPage()
{
    ReadControls();
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return;
    m_ctx.RebuildArea();
    m_ctx.RebuildArea();
    double h = 0, v = 0;
    // The negated comparisons also turn away NaN. Leaving here keeps the old scale, though the
    // controls are already stored.
    if (!PrintSeams().printablePage || !PrintSeams().printablePage(&h, &v) || !(h > 0) || !(v > 0))
        return;
    const double x = d->scale;
    const double uf = d->paperScale;
    if (!(uf > 0) || !(x > 0))
        return;
    auto toDrawing = [&](double l) { return l / uf * x; };
    // The paper scale cancels out, so each term is the old scale times paper length over page
    // length. With scale 100, paper 400 by 200 and page 200 by 250 they are 200 and 80. The larger
    // one wins, as 80 would make the width run over the page; the paper size then becomes 200 by
    // 100.
    const double xNew = std::max(toDrawing(d->paperWidth) / h * uf, toDrawing(d->paperHeight) / v * uf);
    if (!(xNew > 1e-12) || !std::isfinite(xNew))
        return;
    d->scale = xNew;
    // The drawing region stays; on paper it now fills the page on its tighter side.
    d->paperWidth *= x / xNew;
    d->paperHeight *= x / xNew;
    m_ctx.RebuildArea();
    // The field must follow, or the next ReadControls would put the old scale back.
    SetNumber(this, IDC_SCALE, xNew, 6);
}

// ---- page 2: printing area ----

CStampaPage2::CStampaPage2(const CStampaContext& context) : CStampaPageBase(IDD, context)
{
    auto* box = new QVBoxLayout(this);
    auto* standard = new QRadioButton(Text("Select a standard format :"), this);
    SetDlgCtrlID(standard, IDC_STANDARD);
    box->addWidget(standard);
    auto* formats = new QComboBox(this);
    SetDlgCtrlID(formats, IDC_FORMAT);
    box->addWidget(formats);
    QCheckBox* common = AddCheck(this, box, IDC_COMMON, "Show most  commonly used");
    auto* custom = new QRadioButton(Text("Specify a custom format :"), this);
    SetDlgCtrlID(custom, IDC_CUSTOM);
    box->addWidget(custom);
    auto* form = new QFormLayout;
    AddNumber(this, form, IDC_WIDTH, "width :");
    AddNumber(this, form, IDC_HEIGHT, "height : ");
    AddSignedNumber(this, form, IDC_CENTRE_X, "X central point :");
    AddSignedNumber(this, form, IDC_CENTRE_Y, "Y central point :");
    AddSignedNumber(this, form, IDC_ROTATION, "Rotation angle :");
    box->addLayout(form);
    AddCheck(this, box, IDC_CLIP, "Apply Clipping - Draw only inside printing area");
    QCheckBox* pick = AddCheck(this, box, IDC_PICK, "Pick graphically the printing area");
    box->addStretch(1);
    // Choosing a standard format with none selected takes the first entry that starts with A4 and
    // a space. setCurrentIndex does not emit activated, so OnFormatChosen is called by hand to
    // store it. An existing selection is left as it is.
    connect(standard, &QRadioButton::clicked, this,
            [this, formats]
            {
                m_nCustom = 0;
                if (formats->currentIndex() < 0)
                {
                    for (int i = 0; i < formats->count(); ++i)
                        if (formats->itemText(i).startsWith(QStringLiteral("A4 ")))
                        {
                            formats->setCurrentIndex(i);
                            break;
                        }
                    OnFormatChosen();
                }
                UpdateEnabling();
            });
    connect(custom, &QRadioButton::clicked, this,
            [this]
            {
                m_nCustom = 1;
                UpdateEnabling();
            });
    connect(pick, &QCheckBox::clicked, this,
            [this]
            {
                m_bPick = GetCheck(this, IDC_PICK);
                UpdateEnabling();
            });
    connect(common, &QCheckBox::clicked, this, [this] { FillFormats(); });
    // activated comes only from the user's choice, so refilling the list does not overwrite the
    // stored format.
    connect(formats, &QComboBox::activated, this, [this] { OnFormatChosen(); });
}

CStampaPage2::~CStampaPage2() = default;

// OnInitDialog sets both members again on the first showing, so what carries over to it is the
// emptied name, which it turns into m_nCustom = 1. Page 1 calls this with a non-zero pick option,
// and OnInitDialog takes m_bPick from that same option.
void CStampaPage2::PresetCustomPick()
{
    m_nCustom = 1;
    m_bPick = 1;
    // The page's first showing reads the custom choice from the empty format name.
    if (CPrintAreaData* d = m_ctx.Data())
        d->formatName.Empty();
}

BOOL CStampaPage2::OnInitDialog()
{
    CStampaPageBase::OnInitDialog();
    const int option = m_ctx.pickOption ? *m_ctx.pickOption : 0;
    GetDlgItem(IDC_PICK)->setEnabled(option != 0);
    m_bPick = option;
    if (!m_papers)
        m_papers = std::make_unique<CPaperSizes>();
    CPrintAreaData* d = m_ctx.Data();
    if (d)
    {
        // The lookup is made for common; the sizes are not used. The box must be set before
        // FillFormats below, which reads it and passes its state on to the list.
        double w, h;
        int common = 0;
        m_papers->LookUpFormat(d->formatName, &w, &h, &common);
        SetCheck(this, IDC_COMMON, common);
        m_nCustom = d->formatName.IsEmpty() ? 1 : 0;
    }
    FillFormats();
    return TRUE;
}

void CStampaPage2::FillFormats()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d || !m_papers)
        return;
    m_bFilling = true;
    m_papers->FillFormatCombo(GetDlgItemAs<QComboBox>(IDC_FORMAT), GetCheck(this, IDC_COMMON) != 0,
                              d->formatName, d->paperWidth, d->paperHeight);
    m_bFilling = false;
}

// Copies the chosen format to the record and then to the width and height fields. The last step
// matters even while those fields are disabled: OnKillActive reads them back, so old text there
// would overwrite the new size. m_bFilling drops calls made while the list is being refilled.
void CStampaPage2::OnFormatChosen()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d || !m_papers || m_bFilling)
        return;
    CString name;
    double w = 0, h = 0;
    bool rotated = false;
    if (!m_papers->GetChosenFormat(GetDlgItemAs<QComboBox>(IDC_FORMAT), &name, &w, &h, &rotated))
        return;
    d->formatName = name;
    CPaperSizes::PrintAreaOfPaper(w, h, &d->paperWidth, &d->paperHeight);
    ShowArea();
}

void CStampaPage2::ShowArea()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return;
    SetNumber(this, IDC_WIDTH, d->paperWidth, 2);
    SetNumber(this, IDC_HEIGHT, d->paperHeight, 2);
}

// Works from m_nCustom and m_bPick, not from the controls, so both must be current. A standard
// format without pick leaves the centre and rotation fields open but locks width and height; a
// custom one without pick opens all five, and pick closes all five.
void CStampaPage2::UpdateEnabling()
{
    const bool standard = m_nCustom == 0;
    GetDlgItem(IDC_FORMAT)->setEnabled(standard);
    GetDlgItem(IDC_COMMON)->setEnabled(standard);
    const bool free = !m_bPick;
    GetDlgItem(IDC_WIDTH)->setEnabled(!standard && free);
    GetDlgItem(IDC_HEIGHT)->setEnabled(!standard && free);
    for (int id : {IDC_CENTRE_X, IDC_CENTRE_Y, IDC_ROTATION})
        GetDlgItem(id)->setEnabled(free);
}

BOOL CStampaPage2::OnSetActive()
{
    m_bShown = true;
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return TRUE;
    CheckRadioButton(IDC_STANDARD, IDC_CUSTOM, m_nCustom ? IDC_CUSTOM : IDC_STANDARD);
    ShowArea();
    SetNumber(this, IDC_CENTRE_X, d->centre.x, 4);
    SetNumber(this, IDC_CENTRE_Y, d->centre.y, 4);
    // The record holds radians and the field shows degrees, so pi / 2 appears as 90.
    SetNumber(this, IDC_ROTATION, d->rotation * kDegPerRad, 4);
    SetCheck(this, IDC_CLIP, d->clip);
    SetCheck(this, IDC_PICK, m_bPick);
    UpdateEnabling();
    return TRUE;
}

// Stores the fields, then rebuilds the area from them. Width and height change only when positive,
// so an entry of 0 keeps the old size, while the centre and the rotation take any finite number.
BOOL CStampaPage2::OnKillActive()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return TRUE;
    const double w = GetNumber(this, IDC_WIDTH, d->paperWidth);
    const double h = GetNumber(this, IDC_HEIGHT, d->paperHeight);
    if (w > 0)
        d->paperWidth = w;
    if (h > 0)
        d->paperHeight = h;
    d->centre.x = GetNumber(this, IDC_CENTRE_X, d->centre.x);
    d->centre.y = GetNumber(this, IDC_CENTRE_Y, d->centre.y);
    // The fallback is converted to degrees as well, because the result is multiplied back to
    // radians whichever way it came.
    d->rotation = GetNumber(this, IDC_ROTATION, d->rotation * kDegPerRad) * kRadPerDeg;
    d->clip = GetCheck(this, IDC_CLIP);
    m_bPick = GetCheck(this, IDC_PICK);
    if (m_ctx.pickOption)
        *m_ctx.pickOption = m_bPick;
    // An empty name is how a custom format is recorded; OnInitDialog reads it back as m_nCustom =
    // 1.
    if (m_nCustom)
        d->formatName.Empty();
    m_ctx.RebuildArea();
    return TRUE;
}

// ---- page 3: printer and paper ----

CStampaPage3::CStampaPage3(const CStampaContext& context) : CStampaPageBase(IDD, context)
{
    auto* box = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const std::pair<int, const char*> rows[] = {{IDC_PRINTER_NAME, "Printer :"},
                                                {IDC_PRINTER_FORMAT, "Format :"},
                                                {IDC_PRINTER_RESOLUTION, "Resolution :"}};
    int r = 0;
    for (const auto& [id, label] : rows)
    {
        grid->addWidget(new QLabel(Text(label), this), r, 0);
        auto* value = new QLabel(this);
        SetDlgCtrlID(value, id);
        grid->addWidget(value, r++, 1);
    }
    box->addLayout(grid);
    auto* icons = new QHBoxLayout;
    // All four pictures are created here, and ShowPrinter then shows one of each pair.
    const std::pair<int, QPixmap> pictures[] = {{IDC_PORTRAIT_ICON, PageIcon(PageIconKind::Portrait)},
                                                {IDC_LANDSCAPE_ICON, PageIcon(PageIconKind::Landscape)},
                                                {IDC_COLOR_ICON, PageIcon(PageIconKind::Colour)},
                                                {IDC_MONO_ICON, PageIcon(PageIconKind::Mono)}};
    for (const auto& [id, picture] : pictures)
    {
        auto* icon = new QLabel(this);
        SetDlgCtrlID(icon, id);
        icon->setPixmap(picture);
        icons->addWidget(icon);
    }
    icons->addStretch(1);
    box->addLayout(icons);
    auto* setting = new QPushButton(Text("Printer setting....."), this);
    SetDlgCtrlID(setting, IDC_PRINTER_SETTING);
    box->addWidget(setting, 0, Qt::AlignLeft);
    QCheckBox* centred = AddCheck(this, box, IDC_CENTRED, "Print centered");
    auto* form = new QFormLayout;
    AddNumber(this, form, IDC_LEFT_MARGIN, "Left margin : ");
    AddNumber(this, form, IDC_BOTTOM_MARGIN, "Bottom margin : ");
    box->addLayout(form);
    box->addStretch(1);
    connect(setting, &QPushButton::clicked, this, [this] { OnPrinterSetting(); });
    connect(centred, &QCheckBox::clicked, this, [this] { UpdateEnabling(); });
}

// A positive quality is a resolution: 600 gives "600 dpi". The values -4 to -1 each have a text in
// the string table, and 0 or anything below -4 gives an empty string.
CString CStampaPage3::QualityText(int quality)
{
    if (quality > 0)
        return FormatString("%i dpi", quality);
    switch (quality)
    {
    case -4:
        return LoadResString(63871);
    case -3:
        return LoadResString(63872);
    case -2:
        return LoadResString(63873);
    case -1:
        return LoadResString(63874);
    default:
        return CString();
    }
}

void CStampaPage3::ShowPrinter()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return;
    const CPrinterSettingsRecord& dm = d->printerSettings;
    SetDlgItemText(IDC_PRINTER_NAME, dm.GetDeviceName());
    SetDlgItemText(IDC_PRINTER_RESOLUTION, QualityText(dm.GetPrintQuality()));
    double w = 0, h = 0;
    // On failure the name and resolution are already updated, while the format and the icons keep
    // their previous state; the user gets a message and the printer is reset if that hook is set.
    if (!PrintSeams().printablePage || !PrintSeams().printablePage(&w, &h))
    {
        AfxMessageBox(63890, MB_ICONERROR);
        if (PrintSeams().resetPrinter)
            PrintSeams().resetPrinter();
        return;
    }
    // The casts drop the fraction, so 209.9 is shown as 209.
    SetDlgItemText(IDC_PRINTER_FORMAT, FormatString("%s - %i x %i mm", dm.GetFormName().GetString(),
                                                    static_cast<int>(w), static_cast<int>(h)));
    const bool portrait = dm.GetOrientation() == 1;
    GetDlgItem(IDC_PORTRAIT_ICON)->setVisible(portrait);
    GetDlgItem(IDC_LANDSCAPE_ICON)->setVisible(!portrait);
    const bool mono = dm.GetColor() == 1;
    GetDlgItem(IDC_MONO_ICON)->setVisible(mono);
    GetDlgItem(IDC_COLOR_ICON)->setVisible(!mono);
}

// Tries up to twice to get the printer's settings. The first round selects the stored printer,
// runs the setup and takes over the resulting defaults. If those cannot be read, the record gets
// its old settings back and the second round selects again without the setup. When both fail, the
// record ends as it began.
void CStampaPage3::OnPrinterSetting()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return;
    const CPrinterSettingsRecord kept = d->printerSettings;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        if (PrintSeams().selectPrinter)
            PrintSeams().selectPrinter(d->printerSettings, FALSE);
        if (attempt == 0 && PrintSeams().printSetup)
            PrintSeams().printSetup();
        CPrinterSettingsRecord now;
        if (PrintSeams().getPrinterDefaults && PrintSeams().getPrinterDefaults(&now))
        {
            d->printerSettings = now;
            ShowPrinter();
            return;
        }
        d->printerSettings = kept;
    }
}

void CStampaPage3::UpdateEnabling()
{
    const bool centred = IsDlgButtonChecked(IDC_CENTRED) == BST_CHECKED;
    GetDlgItem(IDC_LEFT_MARGIN)->setEnabled(!centred);
    GetDlgItem(IDC_BOTTOM_MARGIN)->setEnabled(!centred);
}

BOOL CStampaPage3::OnSetActive()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return TRUE;
    ShowPrinter();
    // Page 1 shows the same flag. Both pages read it on entry and write it on leaving, so they
    // stay in step through the record.
    SetCheck(this, IDC_CENTRED, d->centred);
    SetNumber(this, IDC_LEFT_MARGIN, d->leftMargin, 2);
    SetNumber(this, IDC_BOTTOM_MARGIN, d->bottomMargin, 2);
    UpdateEnabling();
    return TRUE;
}

BOOL CStampaPage3::OnKillActive()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return TRUE;
    d->centred = GetCheck(this, IDC_CENTRED);
    d->leftMargin = GetNumber(this, IDC_LEFT_MARGIN, d->leftMargin);
    d->bottomMargin = GetNumber(this, IDC_BOTTOM_MARGIN, d->bottomMargin);
    return TRUE;
}

// ---- page 4: tiling ----

CStampaPage4::CStampaPage4(const CStampaContext& context) : CStampaPageBase(IDD, context)
{
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    AddNumber(this, form, IDC_OVERLAP_X, "X = ");
    AddNumber(this, form, IDC_OVERLAP_Y, "Y = ");
    box->addLayout(form);
    AddCheck(this, box, IDC_FANFOLD, "Optimize for fanfold printer");
    AddCheck(this, box, IDC_MARKERS, "Draw markers to help the Grid Foils patchwork");
    QCheckBox* topLeft = AddCheck(this, box, IDC_TOP_LEFT, "First tiling grid cell at Top/Left");
    auto* pictures = new QHBoxLayout;
    auto* bottom = new QLabel(this);
    SetDlgCtrlID(bottom, IDC_PICTURE_BOTTOM);
    bottom->setPixmap(TilingPicture(false));
    auto* top = new QLabel(this);
    SetDlgCtrlID(top, IDC_PICTURE_TOP);
    top->setPixmap(TilingPicture(true));
    pictures->addWidget(bottom);
    pictures->addWidget(top);
    pictures->addStretch(1);
    box->addLayout(pictures);
    box->addStretch(1);
    connect(topLeft, &QCheckBox::clicked, this, [this] { ShowPicture(); });
}

void CStampaPage4::ShowPicture()
{
    // Exactly one of the two pictures is switched on, chosen from the check box and not from the
    // record, so the box has to be set before this is called.
    const bool topLeft = IsDlgButtonChecked(IDC_TOP_LEFT) == BST_CHECKED;
    GetDlgItem(IDC_PICTURE_TOP)->setVisible(topLeft);
    GetDlgItem(IDC_PICTURE_BOTTOM)->setVisible(!topLeft);
}

BOOL CStampaPage4::OnInitDialog()
{
    CStampaPageBase::OnInitDialog();
    if (CPrintAreaData* d = m_ctx.Data())
        SetCheck(this, IDC_TOP_LEFT, d->firstCellTopLeft);
    ShowPicture();
    return TRUE;
}

BOOL CStampaPage4::OnSetActive()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return TRUE;
    SetNumber(this, IDC_OVERLAP_X, d->overlapX, 2);
    SetNumber(this, IDC_OVERLAP_Y, d->overlapY, 2);
    SetCheck(this, IDC_FANFOLD, d->fanfold);
    SetCheck(this, IDC_MARKERS, d->tileMarkers);
    SetCheck(this, IDC_TOP_LEFT, d->firstCellTopLeft);
    ShowPicture();
    return TRUE;
}

BOOL CStampaPage4::OnKillActive()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return TRUE;
    d->overlapX = GetNumber(this, IDC_OVERLAP_X, d->overlapX);
    d->overlapY = GetNumber(this, IDC_OVERLAP_Y, d->overlapY);
    d->fanfold = GetCheck(this, IDC_FANFOLD);
    d->tileMarkers = GetCheck(this, IDC_MARKERS);
    d->firstCellTopLeft = GetCheck(this, IDC_TOP_LEFT);
    return TRUE;
}

// ---- page 5: raster file ----

CStampaPage5::CStampaPage5(const CStampaContext& context)
    : CStampaPageBase(IDD, context), m_formats(std::make_unique<CRasterFormats>())
{
    auto* box = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* resolution = new QComboBox(this);
    SetDlgCtrlID(resolution, IDC_RESOLUTION);
    // The four entries are suggestions; another number can be typed, and ReadControls brings it
    // into range.
    resolution->setEditable(true);
    resolution->addItems(
        {QStringLiteral("72"), QStringLiteral("150"), QStringLiteral("300"), QStringLiteral("600")});
    form->addRow(Text("Resolution : "), resolution);
    auto* type = new QComboBox(this);
    SetDlgCtrlID(type, IDC_TYPE);
    form->addRow(Text("File type : "), type);
    auto* colours = new QComboBox(this);
    SetDlgCtrlID(colours, IDC_COLORS);
    form->addRow(Text("Colors : "), colours);
    auto* nameRow = new QHBoxLayout;
    auto* name = new QLineEdit(this);
    SetDlgCtrlID(name, IDC_FILE_NAME);
    nameRow->addWidget(name, 1);
    auto* browse = new QPushButton(Text("<- Browse"), this);
    SetDlgCtrlID(browse, IDC_BROWSE);
    nameRow->addWidget(browse);
    form->addRow(Text("File name : "), nameRow);
    auto* margins = new QHBoxLayout;
    auto* mx = new CEditDoublePos(this);
    SetDlgCtrlID(mx, IDC_MARGIN_X);
    auto* my = new CEditDoublePos(this);
    SetDlgCtrlID(my, IDC_MARGIN_Y);
    margins->addWidget(mx);
    margins->addWidget(new QLabel(QStringLiteral("x"), this));
    margins->addWidget(my);
    form->addRow(Text("Margins  (X x Y) : "), margins);
    auto* size = new QLabel(this);
    SetDlgCtrlID(size, IDC_SIZE);
    // Two text lines plus 4 pixels, because SizeText puts the pixels and the bytes on separate
    // lines.
    size->setMinimumHeight(2 * size->fontMetrics().lineSpacing() + 4);
    form->addRow(Text("File size :"), size);
    box->addLayout(form);
    auto* test = new QPushButton(Text("Test Raster file creation"), this);
    SetDlgCtrlID(test, IDC_TEST);
    box->addWidget(test, 0, Qt::AlignLeft);
    box->addStretch(1);
    // These signals, unlike clicked, also fire when code sets a control. Without the m_bFilling
    // test, OnSetActive would run ShowSize and with it ReadControls after its first assignment,
    // and the file name field, not yet filled, would overwrite the name in the record.
    auto changed = [this]
    {
        if (!m_bFilling)
            ShowSize();
    };
    connect(resolution, &QComboBox::currentTextChanged, this, changed);
    connect(colours, &QComboBox::currentIndexChanged, this, changed);
    connect(mx, &QLineEdit::textChanged, this, changed);
    connect(my, &QLineEdit::textChanged, this, changed);
    connect(type, &QComboBox::currentIndexChanged, this,
            [this]
            {
                if (!m_bFilling)
                    OnTypeChanged();
            });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(test, &QPushButton::clicked, this, [this] { OnTest(); });
}

CStampaPage5::~CStampaPage5() = default;

BOOL CStampaPage5::OnSetActive()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return TRUE;
    m_bFilling = true;
    GetDlgItemAs<QComboBox>(IDC_RESOLUTION)->setEditText(QString::number(d->rasterDpi));
    auto* type = GetDlgItemAs<QComboBox>(IDC_TYPE);
    m_formats->FillTypeCombo(type);
    m_formats->SelectTypeByExtension(type, d->rasterFileType);
    auto* colours = GetDlgItemAs<QComboBox>(IDC_COLORS);
    // The colour list depends on the file type, so the type has to be selected first.
    m_formats->FillColorComboForExtension(colours, m_formats->GetSelectedExtension(type));
    m_formats->SelectByItemData(colours, d->rasterColors);
    SetDlgItemText(IDC_FILE_NAME, d->rasterFileName);
    SetNumber(this, IDC_MARGIN_X, d->rasterMarginX, 2);
    SetNumber(this, IDC_MARGIN_Y, d->rasterMarginY, 2);
    m_bFilling = false;
    // The guard held back the size text during the filling, so it is brought up to date once here.
    ShowSize();
    return TRUE;
}

void CStampaPage5::ReadControls()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return;
    const QByteArray text = GetDlgItemAs<QComboBox>(IDC_RESOLUTION)->currentText().trimmed().toUtf8();
    char* end = nullptr;
    // strtol stops at the first character that is no digit, so "300 dpi" gives 300. The stored
    // range is 72 to 32767: 50 becomes 72 and 40000 becomes 32767.
    const long dpi = std::strtol(text.constData(), &end, 10);
    // A text that is no number keeps the stored resolution; the record holds 16 bits.
    if (end != text.constData())
        d->rasterDpi = static_cast<std::int16_t>(std::clamp<long>(dpi < 73 ? 72 : dpi, 72, SHRT_MAX));
    auto* type = GetDlgItemAs<QComboBox>(IDC_TYPE);
    if (type->count() > 0)
        d->rasterFileType = m_formats->GetSelectedExtension(type);
    auto* colours = GetDlgItemAs<QComboBox>(IDC_COLORS);
    if (colours->currentIndex() >= 0)
        d->rasterColors = static_cast<std::int16_t>(colours->currentData().toInt());
    d->rasterMarginX = GetNumber(this, IDC_MARGIN_X, d->rasterMarginX);
    d->rasterMarginY = GetNumber(this, IDC_MARGIN_Y, d->rasterMarginY);
    d->rasterFileName = GetDlgItemText(IDC_FILE_NAME);
}

// The margins are added on both sides: 1000 pixels with a margin of 50 make 1100.
void CStampaPage5::ImagePixels(const CPrintAreaData& d, int* width, int* height)
{
    int w = 0, h = 0, mx = 0, my = 0;
    d.GetRasterPixelSize(&w, &h, &mx, &my);
    *width = w + 2 * mx;
    *height = h + 2 * my;
}

// Estimates the uncompressed size from the pixel count: one bit a pixel in mode 0, three bytes in
// mode 3, one byte otherwise. 2480 x 3508 pixels give 8699840 bytes in mode 1, shown as 8496
// Kbytes, and 26099520 in mode 3, shown as 25 Mbytes. The product is taken in double, since it can
// exceed the int range.
CString CStampaPage5::SizeText(int width, int height, int colorMode)
{
    const double pixels = static_cast<double>(width) * height;
    const double bytes = colorMode == 0 ? pixels / 8 : colorMode == 3 ? pixels * 3 : pixels;
    if (bytes < 9999)
        return FormatString("%i x %i pixels\n%.0lf bytes", width, height, bytes);
    if (bytes >= 9999999)
        return FormatString("%i x %i pixels\n%.0lf Mbytes", width, height, bytes / 1048576);
    return FormatString("%i x %i pixels\n%.0lf Kbytes", width, height, bytes / 1024);
}

// Stores the controls before measuring, so each edit that gets here also changes the record.
void CStampaPage5::ShowSize()
{
    ReadControls();
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return;
    int w, h;
    ImagePixels(*d, &w, &h);
    SetDlgItemText(IDC_SIZE, SizeText(w, h, d->rasterColors));
}

// Refills the colours for the new type, asks for the previous colour mode again, and gives the
// file name the new extension. The guard holds back ShowSize until all three are done; the closing
// ShowSize then also stores the new type.
void CStampaPage5::OnTypeChanged()
{
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return;
    const int keep = d->rasterColors;
    m_bFilling = true;
    auto* type = GetDlgItemAs<QComboBox>(IDC_TYPE);
    const CString ext = m_formats->GetSelectedExtension(type);
    auto* colours = GetDlgItemAs<QComboBox>(IDC_COLORS);
    m_formats->FillColorComboForExtension(colours, ext);
    m_formats->SelectByItemData(colours, keep);
    CString name = GetDlgItemText(IDC_FILE_NAME);
    if (!name.IsEmpty())
    {
        // The dot counts only after the last slash: with png chosen, "out/plan.bmp" becomes
        // "out/plan.png", while "v1.2/plan" becomes "v1.2/plan.png" and keeps its folder.
        // ReverseFind gives -1 when nothing is found, so a plain "plan" just gets the extension.
        const int slash = name.ReverseFind('/');
        const int dot = name.ReverseFind('.');
        if (dot > slash)
            name = name.Left(dot);
        name += "." + ext;
        SetDlgItemText(IDC_FILE_NAME, name);
    }
    m_bFilling = false;
    ShowSize();
}

void CStampaPage5::OnBrowse()
{
    // Stores the typed name and type first, so browsing starts from what the page shows. The
    // chosen path goes to the field and reaches the record at the next ReadControls.
    ReadControls();
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return;
    CString path = d->rasterFileName;
    if (m_formats->BrowseFileForExtension(false, path, d->rasterFileType))
        SetDlgItemText(IDC_FILE_NAME, path);
}

// Tests whether an image of this size can be held in memory by creating one and dropping it again.
// QImage does not throw when memory is short but comes out null.
bool CStampaPage5::TryAllocate(int width, int height, int colorMode)
{
    if (width <= 0 || height <= 0)
        return false;
    // 20000 x 20000 pixels need 50000000 bytes in mode 0 but 1200000000 in mode 3, which is over
    // the limit of 1073741824.
    const double bits = colorMode == 0 ? 1 : colorMode == 3 ? 24 : 8;
    // Beyond a gigabyte the test fails without asking the allocator.
    if (static_cast<double>(width) * height * bits / 8 > 1024.0 * 1024.0 * 1024.0)
        return false;
    const QImage::Format format = colorMode == 0   ? QImage::Format_Mono
                                  : colorMode == 1 ? QImage::Format_Grayscale8
                                  : colorMode == 2 ? QImage::Format_Indexed8
                                                   : QImage::Format_RGB888;
    const QImage image(width, height, format);
    return !image.isNull();
}

void CStampaPage5::OnTest()
{
    ReadControls();
    CPrintAreaData* d = m_ctx.Data();
    if (!d)
        return;
    int w, h;
    ImagePixels(*d, &w, &h);
    // Override cursors form a stack, so each set needs its restore; the wait cursor is lifted
    // before the message boxes, which would otherwise show it too.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = TryAllocate(w, h, d->rasterColors);
    QGuiApplication::restoreOverrideCursor();
    if (ok)
    {
        AfxMessageBox(63897, MB_ICONINFORMATION);
        return;
    }
    // Mode 3 adds one extra text, modes 1 and 2 share another, and mode 0 gets the plain message.
    CString text = LoadResString(63898);
    if (d->rasterColors == 3)
        text += LoadResString(63899);
    else if (d->rasterColors == 1 || d->rasterColors == 2)
        text += LoadResString(63900);
    AfxMessageBox(text, MB_ICONWARNING);
}

BOOL CStampaPage5::OnKillActive()
{
    ReadControls();
    return TRUE;
}
