/*
 * Collects the printers a user can pick and lets one be chosen together with a paper size and an
 * orientation. The constructor lays out the controls and fills the printer box in the order of
 * m_printers, so a row number there is also an index into that vector. OnInitDialog turns the
 * public members into a selection, ShowPrinter refills the paper box whenever the printer changes,
 * and DoDataExchange writes the choice back to the public members when the dialog saves. The paper
 * box holds the QPageSize values themselves as item data, which is where both the change handler
 * and DoDataExchange read them.
 */
#include "controls/PrintSetupDlg.h"
#include "controls/PrinterList.h"

#include "platform/ui/StringTable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace
{
// A sheet with a folded corner and a letter on it, upright or on its side.
QPixmap PagePicture(bool landscape)
{
    const QSize size = landscape ? QSize(44, 34) : QSize(34, 44);
    QPixmap picture(48, 48);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the one-pixel outline on pixel centres, and the width and height are one
    // less so that the far edges stay inside the sheet. Upright, the sheet starts at (48 - 34) / 2
    // + 0.5 = 7.5 across and 2.5 down and measures 33 by 43, so it ends at 40.5 and 45.5.
    const QRectF sheet(QPointF((48 - size.width()) / 2.0 + 0.5, (48 - size.height()) / 2.0 + 0.5),
                       QSizeF(size.width() - 1, size.height() - 1));
    const double fold = 8;
    QPainterPath outline;
    outline.moveTo(sheet.topLeft());
    outline.lineTo(sheet.right() - fold, sheet.top());
    outline.lineTo(sheet.right(), sheet.top() + fold);
    outline.lineTo(sheet.bottomRight());
    outline.lineTo(sheet.bottomLeft());
    outline.closeSubpath();
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    // The path is left open on purpose of its shape: the brush fills the whole triangle, while the
    // pen draws just the two inner edges, as the slanted edge is already part of the outline.
    QPainterPath corner;
    corner.moveTo(sheet.right() - fold, sheet.top());
    corner.lineTo(sheet.right() - fold, sheet.top() + fold);
    corner.lineTo(sheet.right(), sheet.top() + fold);
    p.setBrush(QColor(225, 225, 225));
    p.drawPath(corner);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(18);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    p.drawText(sheet, Qt::AlignCenter, QStringLiteral("A"));
    return picture;
}

QString Text(UINT id)
{
    return LoadResString(id).ToQString();
}
} // namespace

// Takes each printer's record from the print system and appends the PDF entry last, so the result
// is never empty and the dialog has at least one row.
std::vector<CPrinterChoice> GetInstalledPrinters()
{
    std::vector<CPrinterChoice> printers;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
    {
        CPrinterChoice c;
        c.name = CString::FromQString(info.printerName());
        c.type = CString::FromQString(info.makeAndModel());
        c.location = CString::FromQString(info.location());
        for (const QPageSize& size : info.supportedPageSizes())
            c.paperSizes.push_back(size);
        // This can be an invalid size, so ShowPrinter tests it before use.
        c.defaultPaper = info.defaultPageSize();
        c.isDefault = info.printerName() == defaultName;
        printers.push_back(std::move(c));
    }
    // The PDF file needs no print system; it is the default when there is no printer.
    CPrinterChoice pdf;
    pdf.name = kPdfFilePrinter;
    pdf.type = "Portable Document Format";
    for (QPageSize::PageSizeId id :
         {QPageSize::A4, QPageSize::A3, QPageSize::A2, QPageSize::A1, QPageSize::A0, QPageSize::A5,
          QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid})
        pdf.paperSizes.emplace_back(id);
    pdf.defaultPaper = QPageSize(QPageSize::A4);
    // Worked out before the PDF entry joins the vector. It is also true when printers exist but
    // none of them is the default, so the returned list has a default entry in either case.
    pdf.isDefault =
        std::none_of(printers.begin(), printers.end(), [](const CPrinterChoice& c) { return c.isDefault; });
    printers.push_back(std::move(pdf));
    return printers;
}

// The parameter is moved into m_printers first, so the body must read the member and not the
// emptied argument. The widgets get Qt parents, which delete them along with the dialog.
CPrintSetupDlg::CPrintSetupDlg(std::vector<CPrinterChoice> printers, QWidget* pParentWnd)
    : CDialog(IDD, pParentWnd), m_printers(std::move(printers))
{
    setWindowTitle(Text(65330));
    auto* box = new QVBoxLayout(this);

    auto* printer = new QGroupBox(Text(65331), this);
    auto* printerRows = new QFormLayout(printer);
    auto* names = new QComboBox(printer);
    SetDlgCtrlID(names, IDC_PRINTER);
    // Rows are added in vector order without sorting or skipping; SelectedPrinter relies on this
    // to map a row back to its record.
    for (const CPrinterChoice& c : m_printers)
        names->addItem(c.name.ToQString());
    names->setMinimumContentsLength(28);
    auto* nameLabel = new QLabel(Text(65332), printer);
    nameLabel->setBuddy(names);
    printerRows->addRow(nameLabel, names);
    auto* type = new QLabel(printer);
    SetDlgCtrlID(type, IDC_TYPE);
    printerRows->addRow(Text(65333), type);
    auto* where = new QLabel(printer);
    SetDlgCtrlID(where, IDC_WHERE);
    printerRows->addRow(Text(65334), where);
    box->addWidget(printer);

    auto* row = new QHBoxLayout;
    auto* paper = new QGroupBox(Text(65335), this);
    auto* paperRows = new QFormLayout(paper);
    auto* sizes = new QComboBox(paper);
    SetDlgCtrlID(sizes, IDC_PAPER);
    sizes->setMinimumContentsLength(16);
    auto* sizeLabel = new QLabel(Text(65336), paper);
    sizeLabel->setBuddy(sizes);
    paperRows->addRow(sizeLabel, sizes);
    row->addWidget(paper, 1);

    auto* orientation = new QGroupBox(Text(65337), this);
    auto* orientationRow = new QHBoxLayout(orientation);
    auto* icon = new QLabel(orientation);
    SetDlgCtrlID(icon, IDC_ORIENTATION_ICON);
    icon->setFixedSize(48, 48);
    orientationRow->addWidget(icon);
    auto* radios = new QVBoxLayout;
    auto* portrait = new QRadioButton(Text(65338), orientation);
    SetDlgCtrlID(portrait, IDC_PORTRAIT);
    auto* landscape = new QRadioButton(Text(65339), orientation);
    SetDlgCtrlID(landscape, IDC_LANDSCAPE);
    // The group makes the two buttons exclusive, so checking one unchecks the other.
    auto* group = new QButtonGroup(orientation);
    group->addButton(portrait);
    group->addButton(landscape);
    radios->addWidget(portrait);
    radios->addWidget(landscape);
    orientationRow->addLayout(radios);
    row->addWidget(orientation);
    box->addLayout(row);

    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}}));
    // The button is looked up by its id, so this has to follow the line that creates the button
    // row.
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);

    // Connected after the names are filled, since adding the first item to an empty combo box
    // already changes its current index. When the handler runs, the printer box shows the new
    // printer but the paper box still lists the old one's sizes, so the size has to be read before
    // ShowPrinter clears them. With A3 selected, a printer that offers A3 keeps it; another one
    // falls back to its default paper.
    connect(names, &QComboBox::currentIndexChanged, this,
            [this, sizes]
            {
                const CPrinterChoice* c = SelectedPrinter();
                const int at = sizes->currentIndex();
                QPageSize kept;
                if (c && at >= 0)
                    kept = sizes->itemData(at).value<QPageSize>();
                ShowPrinter(kept);
            });
    // One connection covers both buttons, because a change of orientation in either direction
    // toggles the portrait button.
    connect(portrait, &QRadioButton::toggled, this, [this] { ShowOrientation(); });
}

// Returns a pointer into m_printers, valid as long as that vector is not changed, or null when no
// row is selected.
const CPrinterChoice* CPrintSetupDlg::SelectedPrinter() const
{
    auto* names = GetDlgItemAs<QComboBox>(IDC_PRINTER);
    const int at = names ? names->currentIndex() : -1;
    return at >= 0 && at < static_cast<int>(m_printers.size()) ? &m_printers[static_cast<size_t>(at)]
                                                               : nullptr;
}

// Refills the paper box in one pass, noting on the way which row matches the wanted size and which
// matches the printer's default. An invalid wanted size matches nothing, which callers use to ask
// for the default paper.
void CPrintSetupDlg::ShowPrinter(const QPageSize& wanted)
{
    const CPrinterChoice* c = SelectedPrinter();
    SetDlgItemText(IDC_TYPE, c ? c->type.GetString() : "");
    SetDlgItemText(IDC_WHERE, c ? c->location.GetString() : "");
    auto* sizes = GetDlgItemAs<QComboBox>(IDC_PAPER);
    sizes->clear();
    // With no printer selected the two descriptions are blank and the paper box stays empty.
    if (!c)
        return;
    int chosen = -1;
    int fallback = -1;
    for (const QPageSize& size : c->paperSizes)
    {
        // The count is read before the item is added, so it is the row this size is about to get:
        // for the third size it is 2. The first match wins. Equivalence compares the dimensions
        // and not the names, so the same sheet is recognised under another printer's name for it.
        if (chosen < 0 && wanted.isValid() && size.isEquivalentTo(wanted))
            chosen = sizes->count();
        if (fallback < 0 && c->defaultPaper.isValid() && size.isEquivalentTo(c->defaultPaper))
            fallback = sizes->count();
        sizes->addItem(size.name(), QVariant::fromValue(size));
    }
    // A printer that lists no sizes still prints on its default paper.
    if (sizes->count() == 0 && c->defaultPaper.isValid())
    {
        sizes->addItem(c->defaultPaper.name(), QVariant::fromValue(c->defaultPaper));
        fallback = 0;
    }
    // The wanted size comes first, then the default paper, then the first row. If A3 is wanted but
    // not listed and the default A4 is in row 1, row 1 is selected. When the box is empty, index 0
    // selects nothing and the current index stays -1.
    sizes->setCurrentIndex(chosen >= 0 ? chosen : fallback >= 0 ? fallback : 0);
}

// Draws the picture from the state of the landscape button, so the buttons must be set before this
// is called.
void CPrintSetupDlg::ShowOrientation()
{
    auto* icon = GetDlgItemAs<QLabel>(IDC_ORIENTATION_ICON);
    if (icon)
        icon->setPixmap(PagePicture(IsDlgButtonChecked(IDC_LANDSCAPE) == BST_CHECKED));
}

// Loads the public members into the controls. They must be set before the dialog opens, as later
// changes to them are not shown.
BOOL CPrintSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    int at = -1;
    // The search runs to the end, so of several printers with the same name the last one is taken.
    for (size_t i = 0; i < m_printers.size(); ++i)
        if (m_printers[i].name == m_strPrinter)
            at = static_cast<int>(i);
    // Entered with at still below 0 when the name was not found; the same test ends the loop at
    // the first default printer.
    for (size_t i = 0; at < 0 && i < m_printers.size(); ++i)
        if (m_printers[i].isDefault)
            at = static_cast<int>(i);
    auto* names = GetDlgItemAs<QComboBox>(IDC_PRINTER);
    {
        // The list is shown once below, with the wanted paper.
        const QSignalBlocker quiet(names);
        names->setCurrentIndex(at >= 0 ? at : 0);
    }
    // Needed because the blocked signal did not reach the handler that normally fills the paper
    // box.
    ShowPrinter(m_paper);
    CheckRadioButton(IDC_PORTRAIT, IDC_LANDSCAPE,
                     m_orientation == QPageLayout::Landscape ? IDC_LANDSCAPE : IDC_PORTRAIT);
    // The toggled signal alone is not enough here: when the dialog starts in landscape, the
    // portrait button was unchecked before and stays so, no signal comes, and the picture would be
    // missing.
    ShowOrientation();
    return TRUE;
}

// Works in the saving direction only; OnInitDialog does the loading.
void CPrintSetupDlg::DoDataExchange(CDataExchange* pDX)
{
    if (!pDX->m_bSaveAndValidate)
        return;
    // Without a selected printer m_strPrinter keeps its earlier value, and m_paper below does the
    // same when the paper box has no current row.
    if (const CPrinterChoice* c = SelectedPrinter())
        m_strPrinter = c->name;
    auto* sizes = GetDlgItemAs<QComboBox>(IDC_PAPER);
    if (sizes && sizes->currentIndex() >= 0)
        m_paper = sizes->currentData().value<QPageSize>();
    m_orientation =
        IsDlgButtonChecked(IDC_LANDSCAPE) == BST_CHECKED ? QPageLayout::Landscape : QPageLayout::Portrait;
}
