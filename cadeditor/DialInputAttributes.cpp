/*
 * Asks for the attribute values of a block, page by page, in a fixed grid of rows that is reused
 * for each page. The constructor copies the values into m_values; ShowPage fills the rows from
 * there and StorePage writes them back, so a page must be stored before it is left. The attribute
 * objects themselves are changed only in OnOK, which is why cancelling leaves them as they were.
 * InstallInsertAttributeDialog registers the function that collects an insert's attributes and
 * runs the dialog.
 */
#include "cadeditor/DialInputAttributes.h"

#include "controls/EditFiltered.h"
#include "core/FileHelpers.h"
#include "drawing/CadBlockInsert.h"
#include "drawing/CadObject.h"
#include "drawing/CadTextData.h"
#include "drawing/GVKCurves.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>

namespace
{
QString Text(const char* s)
{
    return QString::fromUtf8(s);
}

// Rewrites typed text as a plain number: an integer for kind 1, otherwise a real with six
// decimals. "2.5" becomes "2.500000", "1.2.3" stops at the second point and becomes "1.200000",
// and an empty text becomes "0" or "0.000000". The buffer limits the result to 63 characters.
CString NumberText(const CString& typed, short kind)
{
    char buffer[64];
    if (kind == 1)
        std::snprintf(buffer, sizeof buffer, "%li", std::strtol(typed.GetString(), nullptr, 10));
    else
        std::snprintf(buffer, sizeof buffer, "%lf", std::strtod(typed.GetString(), nullptr));
    return CString(buffer);
}
} // namespace

CDialInputAttributes::CDialInputAttributes(const CString& blockName, std::vector<CCadObject*> attributes,
                                           QWidget* pParentWnd)
    : CContextDialog(IDD, pParentWnd), m_strBlockName(blockName), m_attributes(std::move(attributes))
{
    setWindowTitle(Text("Input attribute values"));
    const int count = static_cast<int>(m_attributes.size());
    // Finds the first attribute that is not constant. Only the constants before it are left out;
    // the pages run through every index after it.
    for (int i = 0; i < count; ++i)
    {
        const CCadAttributeData* a = m_attributes[static_cast<size_t>(i)]->GetAttributeData();
        if (a && a->constant != 1)
        {
            m_nFirst = i;
            break;
        }
    }
    // Rounds up to whole pages of ten: 12 attributes with the first at index 1 leave 11, and (11 +
    // 9) / 10 gives 2 pages, while exactly 10 give 1.
    m_nPages = m_nFirst < 0 ? 0 : (count - m_nFirst + 9) / 10;
    for (CCadObject* o : m_attributes)
    {
        const CCadAttributeData* a = o->GetAttributeData();
        // An attribute without data still gets an empty entry, so that m_values and m_attributes
        // share their indexes.
        m_values.push_back(a ? a->value : CString());
    }

    auto* box = new QVBoxLayout(this);
    auto* name = new QLabel(this);
    SetDlgCtrlID(name, IDC_BLOCK_NAME);
    box->addWidget(name);
    auto* grid = new QGridLayout;
    for (int r = 0; r < kRows; ++r)
    {
        auto* label = new QLabel(this);
        // The ids of each kind lie 3 apart, so the row number alone leads to its label, edit and
        // date: row 2 uses the first ids plus 6.
        SetDlgCtrlID(label, IDC_FIRST_LABEL + 3 * r);
        auto* edit = new CEditFiltered(this);
        SetDlgCtrlID(edit, IDC_FIRST_EDIT + 3 * r);
        edit->setMinimumWidth(220);
        // Each row has both an edit and a date field; ShowPage shows the one that suits the
        // attribute's format.
        auto* date = new QDateEdit(this);
        SetDlgCtrlID(date, IDC_FIRST_DATE + 3 * r);
        date->setDisplayFormat(QStringLiteral("M/d/yyyy"));
        date->setCalendarPopup(true);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
        grid->addWidget(date, r, 2);
    }
    box->addLayout(grid);
    auto* pages = new QHBoxLayout;
    auto* previous = new QPushButton(Text("<- Previous page"), this);
    SetDlgCtrlID(previous, IDC_PREVIOUS);
    auto* next = new QPushButton(Text("Next page ->"), this);
    SetDlgCtrlID(next, IDC_NEXT);
    pages->addWidget(previous);
    pages->addStretch(1);
    pages->addWidget(next);
    box->addLayout(pages);
    box->addLayout(MakeButtonRow({{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDHELP, "Help"}}));
    GetDlgItemAs<QPushButton>(IDOK)->setDefault(true);
    connect(previous, &QPushButton::clicked, this, [this] { OnPreviousPage(); });
    connect(next, &QPushButton::clicked, this, [this] { OnNextPage(); });
}

BOOL CDialInputAttributes::OnInitDialog()
{
    CContextDialog::OnInitDialog();
    CenterWindow();
    SetDlgItemText(IDC_BLOCK_NAME, m_strBlockName);
    if (m_nPages < 2)
    {
        GetDlgItem(IDC_PREVIOUS)->hide();
        GetDlgItem(IDC_NEXT)->hide();
    }
    m_nPage = 0;
    ShowPage();
    return TRUE;
}

void CDialInputAttributes::ShowPage()
{
    GetDlgItem(IDC_PREVIOUS)->setEnabled(m_nPage > 0);
    GetDlgItem(IDC_NEXT)->setEnabled(m_nPage < m_nPages - 1);
    const int count = static_cast<int>(m_attributes.size());
    for (int r = 0; r < kRows; ++r)
    {
        auto* label = GetDlgItemAs<QLabel>(IDC_FIRST_LABEL + 3 * r);
        auto* edit = GetDlgItemAs<CEditFiltered>(IDC_FIRST_EDIT + 3 * r);
        auto* date = GetDlgItemAs<QDateEdit>(IDC_FIRST_DATE + 3 * r);
        // With the first attribute at index 1, row 2 of the second page (m_nPage 1) is index 1 +
        // 10 + 2 = 13. An index past the end leaves its row hidden.
        const int i = m_nFirst + 10 * m_nPage + r;
        const CCadAttributeData* a =
            m_nFirst >= 0 && i < count ? m_attributes[static_cast<size_t>(i)]->GetAttributeData() : nullptr;
        if (!a)
        {
            label->hide();
            edit->hide();
            date->hide();
            continue;
        }
        // The colon is added to a copy, so the attribute's own prompt stays as it is. An empty
        // prompt gets none.
        CString prompt = a->prompt;
        if (!prompt.IsEmpty() && prompt.Right(1) != ":")
            prompt += ":";
        label->setText(prompt.ToQString());
        label->show();
        if (a->valueFormat == 3)
        {
            edit->hide();
            const QDate value = ParseDateUS(m_values[static_cast<size_t>(i)]);
            // A value that is no readable date shows today. StorePage then stores today's date as
            // the value, even if the user never touched the field.
            m_dates[static_cast<size_t>(r)] = value.isValid() ? value : QDate::currentDate();
            date->setDate(m_dates[static_cast<size_t>(r)]);
            date->show();
            continue;
        }
        date->hide();
        // A positive spare is the greatest length allowed. It is set before the text, because the
        // edit served another attribute on the previous page and its old limit would cut the new
        // value.
        edit->setMaxLength(a->spare > 0 ? a->spare : 32767);
        if (a->valueFormat == 1)
            edit->SetAllowedChars("0123456789");
        else if (a->valueFormat == 2)
            edit->SetAllowedChars("0123456789.");
        else
            edit->SetForbiddenChars(CString());
        edit->setText(m_values[static_cast<size_t>(i)].ToQString());
        edit->show();
    }
}

// Copies the visible rows into m_values. The indexes come from m_nPage, which must therefore still
// be the page on screen.
void CDialInputAttributes::StorePage()
{
    const int count = static_cast<int>(m_attributes.size());
    for (int r = 0; r < kRows; ++r)
    {
        const int i = m_nFirst + 10 * m_nPage + r;
        const CCadAttributeData* a =
            m_nFirst >= 0 && i < count ? m_attributes[static_cast<size_t>(i)]->GetAttributeData() : nullptr;
        if (!a)
            continue;
        CString& value = m_values[static_cast<size_t>(i)];
        if (a->valueFormat == 3)
        {
            m_dates[static_cast<size_t>(r)] = GetDlgItemAs<QDateEdit>(IDC_FIRST_DATE + 3 * r)->date();
            value = FormatDateUS(m_dates[static_cast<size_t>(r)]);
            continue;
        }
        const CString typed =
            CString::FromQString(GetDlgItemAs<CEditFiltered>(IDC_FIRST_EDIT + 3 * r)->text());
        // Numbers are stored in their rewritten form, so a real typed as "2.5" is "2.500000" when
        // the user returns to the page, if its length limit allows.
        value = a->valueFormat == 1 || a->valueFormat == 2 ? NumberText(typed, a->valueFormat) : typed;
    }
}

void CDialInputAttributes::OnNextPage()
{
    if (m_nPage >= m_nPages - 1)
        return;
    // Stored under the old page number first; after the increment the rows would be written to the
    // next ten attributes.
    StorePage();
    ++m_nPage;
    ShowPage();
}

void CDialInputAttributes::OnPreviousPage()
{
    if (m_nPage <= 0)
        return;
    StorePage();
    --m_nPage;
    ShowPage();
}

void CDialInputAttributes::OnOK()
{
    // Only the current page is still unstored, as each page change has stored the one it left.
    StorePage();
    for (size_t i = 0; i < m_attributes.size(); ++i)
        if (CCadAttributeData* a = m_attributes[i]->GetAttributeData())
        {
            // This covers all attributes with data, not just those shown: leading constants and
            // pages never opened get back the value copied at the start, and useValue is set for
            // them too.
            a->value = m_values[i];
            a->useValue = 1;
        }
    EndDialog(IDOK);
}

void InstallInsertAttributeDialog()
{
    SetInsertAttributeEntry(
        [](CCadObject* insert)
        {
            CCadBlockInsertData* d = insert ? insert->GetBlockInsertData() : nullptr;
            // False stands for an object that is no block insert or has no attribute list, and
            // also for a cancelled dialog below.
            if (!d || !d->attributes)
                return false;
            std::vector<CCadObject*> attributes;
            // The dialog's constructor calls each pointer without a test, so null entries are left
            // out here. Only pointers are collected, so OK writes straight into the insert's own
            // attributes.
            for (CCadObject* a : *d->attributes)
                if (a && a->GetAttributeData())
                    attributes.push_back(a);
            CDialInputAttributes dialog(d->blockName, std::move(attributes));
            // With no attribute to ask for, the insert counts as confirmed and no dialog appears.
            if (dialog.GetFirstIndex() < 0)
                return true;
            return dialog.DoModal() == IDOK;
        });
}
