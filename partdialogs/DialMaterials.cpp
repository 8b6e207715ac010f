#include "partdialogs/DialMaterials.h"

#include "cadeditor/DialogUnits.h"
#include "controls/ColorButton.h"
#include "controls/ResImages.h"
#include "core/IniFile.h"
#include "core/SortedArrays.h"
#include "partdialogs/DialMaterialProps.h"

#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace
{
constexpr int kRowIconCount = 6;

// The icons of the dialog unless the program's resources bring their own: a letter of the
// weight type on grey (built-in) or yellow (custom) rows, and the button symbols.
QImage MakeIcon(UINT id)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    auto symbol = [&](QColor colour, const char* text)
    {
        p.setBrush(colour);
        p.setPen(QColor(60, 60, 60));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
        p.setPen(Qt::black);
        QFont f;
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString::fromUtf8(text));
    };
    if (id >= CDialMaterials::kFirstRowIcon && id < CDialMaterials::kFirstRowIcon + kRowIconCount)
    {
        const int k = static_cast<int>(id - CDialMaterials::kFirstRowIcon);
        static const char* const kLetters[3] = {"V", "A", "L"};
        symbol(k < 3 ? QColor(200, 200, 200) : QColor(255, 230, 0), kLetters[k % 3]);
    }
    else if (id == CDialMaterials::kIconAdd)
        symbol(QColor(140, 220, 140), "+");
    else if (id == CDialMaterials::kIconRemove)
        symbol(QColor(240, 140, 140), "-");
    else if (id == CDialMaterials::kIconModify)
        symbol(QColor(160, 190, 240), "e");
    else
        symbol(QColor(240, 200, 120), "R");
    return img;
}

QImage IconOf(UINT id)
{
    QImage img = LoadResImage(id);
    return img.isNull() ? MakeIcon(id) : img;
}

void EnsureIcon(UINT id)
{
    if (LoadResImage(id).isNull())
        RegisterResImage(id, MakeIcon(id));
}

QString Q(const CString& s)
{
    return QString::fromUtf8(s.GetString());
}
} // namespace

CDialMaterials::CDialMaterials(QWidget* pParentWnd) : CContextDialog(IDD, pParentWnd)
{
    setWindowTitle(QStringLiteral("Materials management"));
    SetDialogUnitsFont(this);
    setFixedSize(DialogUnitsRect(0, 0, 560, 250).size());
    auto* caption = new QLabel(QStringLiteral("Material list   (Yellow icon = Custom material) :"), this);
    caption->setGeometry(DialogUnitsRect(7, 7, 300, 8));
    m_pList = new QTreeWidget(this);
    SetDlgCtrlID(m_pList, IDC_LIST);
    m_pList->setGeometry(DialogUnitsRect(7, 18, 546, 160));
    m_pList->setColumnCount(5);
    m_pList->setHeaderLabels({QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Weight Type:"),
                              QStringLiteral("Weight:"), QStringLiteral("Description :")});
    for (int c = 0; c < 5; ++c)
    {
        static const int kWidths[5] = {50, 200, 110, 110, 330};
        m_pList->header()->resizeSection(c, kWidths[c]);
        m_pList->headerItem()->setTextAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    m_pList->setRootIsDecorated(false);
    m_pList->setIconSize(QSize(16, 16));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setAllColumnsShowFocus(true);
    struct ButtonRow
    {
        int id;
        const char* text;
        int x, y, w;
    };
    const ButtonRow rows[4] = {
        {IDC_ADD, "Add new Custom Material", 7, 185, 180},
        {IDC_MODIFY, "Modify selected Material (or double click..)", 192, 185, 180},
        {IDC_REMOVE, "Remove selected Custom Material", 377, 185, 176},
        {IDC_RESET, "Reset to Default materials (all modifications and Custom Material will be removed)", 7,
         205, 365},
    };
    for (int i = 0; i < 4; ++i)
    {
        auto* b = new CColorButton(this);
        SetDlgCtrlID(b, rows[i].id);
        b->setText(QString::fromUtf8(rows[i].text));
        b->setGeometry(DialogUnitsRect(rows[i].x, rows[i].y, rows[i].w, 16));
        b->setAutoDefault(false);
        m_pButtons[i] = b;
    }
    auto button = [this](int id, const char* text, QRect r)
    {
        QPushButton* b = MakeButton(id, text);
        b->setGeometry(r);
        b->setAutoDefault(false);
        return b;
    };
    button(IDOK, "OK", DialogUnitsRect(393, 229, 50, 14))->setDefault(true);
    button(IDCANCEL, "Cancel", DialogUnitsRect(448, 229, 50, 14));
    button(IDHELP, "Help", DialogUnitsRect(503, 229, 50, 14));

    connect(m_pButtons[0], &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_pButtons[1], &QPushButton::clicked, this, [this] { OnModify(); });
    connect(m_pButtons[2], &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(m_pButtons[3], &QPushButton::clicked, this, [this] { OnReset(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { OnDblclkList(item); });
}

BOOL CDialMaterials::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    m_db.Load();
    FillList();
    static const UINT kButtonIcons[4] = {kIconAdd, kIconModify, kIconRemove, kIconReset};
    for (int i = 0; i < 4; ++i)
    {
        EnsureIcon(kButtonIcons[i]);
        m_pButtons[i]->SetIcon(kButtonIcons[i], 0);
        m_pButtons[i]->update();
    }
    return TRUE;
}

int CDialMaterials::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    return selected.isEmpty() ? -1 : m_pList->indexOfTopLevelItem(selected.front());
}

void CDialMaterials::SetRow(int row, const CMaterial& m)
{
    QTreeWidgetItem* item = m_pList->topLevelItem(row);
    if (!item)
        return;
    item->setText(0, Q(FormatString("%li", static_cast<long>(m.Id))));
    item->setText(1, Q(m.Nome));
    item->setText(2, Q(m.GetWeightTypeText()));
    item->setText(3, Q(m.GetWeightText()));
    item->setText(4, Q(m.Descrizione));
    item->setData(0, Qt::UserRole, m.Id);
    const int icon = m.GetWeightTypeIndex() + (row < CMaterialsDB::NumDefault ? 0 : 3);
    item->setIcon(0, QIcon(QPixmap::fromImage(IconOf(kFirstRowIcon + static_cast<UINT>(icon)))));
}

void CDialMaterials::FillList()
{
    const int selected = SelectedRow();
    const QSignalBlocker quiet(m_pList);
    m_pList->clear();
    for (int i = 0; i < m_db.GetSize(); ++i)
    {
        m_pList->addTopLevelItem(new QTreeWidgetItem());
        SetRow(i, *m_db.GetAt(i));
    }
    const int count = m_pList->topLevelItemCount();
    if (count > 0)
    {
        QTreeWidgetItem* item = m_pList->topLevelItem(std::clamp(selected, 0, count - 1));
        m_pList->setCurrentItem(item);
        item->setSelected(true);
        m_pList->scrollToItem(item);
    }
    UpdateButtons();
}

void CDialMaterials::UpdateButtons()
{
    const int row = SelectedRow();
    GetDlgItem(IDC_MODIFY)->setEnabled(row >= 0);
    GetDlgItem(IDC_REMOVE)->setEnabled(row >= CMaterialsDB::NumDefault);
    GetDlgItem(IDC_ADD)->setEnabled(true);
    GetDlgItem(IDC_RESET)->setEnabled(true);
}

void CDialMaterials::CollectOtherNames(CSortedStringArray& out, const CString& except) const
{
    CString exceptUpper = except;
    exceptUpper.MakeUpper();
    for (int i = 0; i < m_db.GetSize(); ++i)
    {
        CString name = m_db.GetAt(i)->Nome;
        name.MakeUpper();
        if (except.IsEmpty() || name != exceptUpper)
            out.Add(name);
    }
}

bool CDialMaterials::RunProps(CMaterial& material, const CSortedStringArray& otherNames)
{
    CDialMaterialProps dlg(this);
    dlg.m_Material.CopyFrom(material);
    for (INT_PTR i = 0; i < otherNames.GetSize(); ++i)
        dlg.m_OtherNames.Add(otherNames.GetAt(i));
    if (dlg.DoModal() != IDOK)
        return false;
    material.CopyFrom(dlg.m_Material);
    return true;
}

void CDialMaterials::OnAdd()
{
    CMaterial m;
    m.Nome = "Undefined";
    m.TipoPeso = CMaterial::kWeightPerVolume;
    m.Peso = 0;
    m.Id = m_db.GetMaxId() + 1;
    CSortedStringArray others(0);
    CollectOtherNames(others, "");
    if (!RunProps(m, others))
        return;
    const CMaterial* added = m_db.AddCopy(m);
    const int row = m_db.GetSize() - 1;
    m_pList->addTopLevelItem(new QTreeWidgetItem());
    SetRow(row, *added);
    UpdateButtons();
}

void CDialMaterials::OnModify()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    CMaterial* stored = m_db.GetById(m_pList->topLevelItem(row)->data(0, Qt::UserRole).toInt());
    if (!stored)
        return;
    CMaterial m;
    m.CopyFrom(*stored);
    CSortedStringArray others(0);
    CollectOtherNames(others, stored->Nome);
    if (!RunProps(m, others))
        return;
    stored->CopyFrom(m);
    SetRow(row, *stored);
}

void CDialMaterials::OnDblclkList(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (!item->isSelected())
    {
        m_pList->setCurrentItem(item);
        item->setSelected(true);
    }
    OnModify();
}

void CDialMaterials::OnRemove()
{
    const int row = SelectedRow();
    if (row < CMaterialsDB::NumDefault)
        return;
    m_db.RemoveById(m_pList->topLevelItem(row)->data(0, Qt::UserRole).toInt());
    delete m_pList->takeTopLevelItem(row);
    UpdateButtons();
}

void CDialMaterials::OnReset()
{
    if (AfxMessageBox(
            "Resetting to Default materials all modifications and Custom Material will be removed.\n"
            "Are you sure you want to reset Materials?",
            MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    m_db.RemoveAll();
    m_db.CreateDefaults();
    FillList();
}

void CDialMaterials::OnOK()
{
    if (!m_db.Save())
    {
        AfxMessageBox(FormatString("The Material database could not be saved into \"%s\".\nThe changes are "
                                   "still in this window.",
                                   CIniFile::DefaultFileName().GetString()),
                      MB_ICONERROR);
        return;
    }
    EndDialog(IDOK);
}

bool RunMaterialsDialog(QWidget* parent)
{
    CDialMaterials dlg(parent);
    return dlg.DoModal() == IDOK;
}
