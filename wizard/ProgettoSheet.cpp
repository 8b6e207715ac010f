/*
 * Runs the project wizard as a modal sheet whose pages share one CProgetto. The sheet refers to
 * the project and owns the page objects, while the project's PageState decides which page shows: a
 * move is made in the project first, and ShowProjectPage then brings the sheet to its ActivePage.
 * AddWizardPages has to run before a page is selected or the sheet is shown, because the
 * constructor adds none. Save commands and the status colour are passed on to the project.
 */
#include "wizard/ProgettoSheet.h"

#include "controls/DialogSizing.h"
#include "project/Progetto.h"
#include "wizard/ProgettoPageAllegg.h"
#include "wizard/ProgettoPageBase.h"
#include "wizard/ProgettoPageBoxes.h"
#include "wizard/ProgettoPageCoperture.h"
#include "wizard/ProgettoPageDecks.h"
#include "wizard/ProgettoPageGen.h"
#include "wizard/ProgettoPageImages.h"
#include "wizard/ProgettoPageLast.h"
#include "wizard/ProgettoPageOrdinate.h"
#include "wizard/ProgettoPageOrdinateAngled.h"
#include "wizard/ProgettoPageOutlines.h"
#include "wizard/ProgettoPageScaletto.h"
#include "wizard/ProgettoPageSideSlots.h"
#include "wizard/ProgettoPageSidesAllegg.h"
#include "wizard/ProgettoPageSidesBreaks.h"
#include "wizard/ProgettoPageSpars.h"
#include "wizard/ProgettoPageSpessOrd.h"
#include "wizard/ProgettoPageSplits.h"

#include "platform/ui/StringTable.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPainter>

namespace
{
// An id listed here is used both as the string id of the item's text and as the data of its
// action, which OnSaveCommand receives. A new id also needs a case there, or choosing it does
// nothing.
const UINT kSaveMenu[] = {
#include "resources/menus/ProjectSave.inc"
};
} // namespace

// Keeps a reference to the project, so the project must outlive the sheet.
CProgettoSheet::CProgettoSheet(CProgetto& project, QWidget* pParentWnd)
    : CContextPropertySheet(kCaptionId, pParentWnd, 0), m_project(project)
{
    SetWizardMode();
}

// m_ownedPages is destroyed after this body and before the base sheet, so without the loop the
// base destructor would run with its pages already deleted.
CProgettoSheet::~CProgettoSheet()
{
    // The pages leave the sheet before they go.
    for (const auto& page : m_ownedPages)
        RemovePage(page.get());
}

namespace
{
// The pages that later work fills: a page with its caption and the navigation column.
class CProgettoPagePlaceholder : public CProgettoPageBase
{
public:
    CProgettoPagePlaceholder(UINT templateId, const char* caption) : CProgettoPageBase(templateId, caption) {}

protected:
    BOOL OnInitDialog() override
    {
        InitPage(&GetWizardProject());
        return TRUE;
    }
    BOOL OnSetActive() override
    {
        SetWizardState(PSWIZB_BACK | PSWIZB_NEXT, 1);
        return CProgettoPageBase::OnSetActive();
    }
    // The project makes the move and ShowProjectPage displays the result. In MFC a return of 0
    // asks the sheet to advance by itself; 1 is returned because the move has already been made.
    LRESULT OnWizardNext() override
    {
        CProgettoPageBase::OnWizardNext();
        GetWizardProject().GoNext();
        ShowProjectPage();
        return 1;
    }
    LRESULT OnWizardBack() override
    {
        CProgettoPageBase::OnWizardBack();
        GetWizardProject().GoBack();
        ShowProjectPage();
        return 1;
    }

private:
    CProgetto& GetWizardProject() const { return GetWizard()->GetProject(); }
};

// The index names the slot in the page list of AddWizardPages, so the order of the table entries
// has no effect on the wizard order.
struct PlaceholderPage
{
    int index;
    UINT templateId;
    const char* caption;
};

// Captions and templates of the pages built later, in wizard order.
constexpr PlaceholderPage kLaterPages[] = {
    {CPageState::kSlots, 556, "8 - Slots and Fairings for wings, rudder and canopy setting:"},
    {CPageState::kBoxes, 565, "9 - Boxes setting:"},
    {CPageState::kSideSlots, 567, "10 - Apply optional slots at lateral sides/former crossings"},
    {CPageState::kSideSplits, 557, "11 - Apply optional splittings to lateral sides:"},
    {CPageState::kSideLightening, 558, "12 - Apply optional lightening to lateral sides:"},
    {CPageState::kDecksVert, 564, "14 - Apply Vertical Decks (vertical interpoled formers)"},
    {CPageState::kDecks, 562, "15 - Apply Horizontal Decks (horizontal interpoled formers)"},
    {CPageState::kLightening, 500, "16 - Lightening holes setting:"},
    {CPageState::kSplits, 501, "17 - Formers splitting:"},
};
} // namespace

void CProgettoSheet::AddProjectPage(CProgettoPageBase* page)
{
    // The count is read before AddPage raises it, which makes it the zero-based index: the first
    // page gets 0.
    page->SetPageIndex(GetPageCount());
    AddPage(page);
}

void CProgettoSheet::AddWizardPages()
{
    // Slots start out null and the last loop dereferences each one, so every index below
    // kPageCount must be filled by then.
    std::vector<std::unique_ptr<CProgettoPageBase>> pages(CPageState::kPageCount);
    pages[CPageState::kGeneral] = std::make_unique<CProgettoPageGen>();
    pages[CPageState::kImages] = std::make_unique<CProgettoPageImages>();
    pages[CPageState::kOutlines] = std::make_unique<CProgettoPageOutlines>();
    pages[CPageState::kFormers] = std::make_unique<CProgettoPageOrdinate>();
    pages[CPageState::kThickness] = std::make_unique<CProgettoPageSpessOrd>();
    pages[CPageState::kSheetings] = std::make_unique<CProgettoPageCoperture>();
    pages[CPageState::kAngled] = std::make_unique<CProgettoPageOrdinateAngled>();
    for (const PlaceholderPage& later : kLaterPages)
        pages[static_cast<size_t>(later.index)] =
            std::make_unique<CProgettoPagePlaceholder>(later.templateId, later.caption);
    // These assignments must follow the placeholder loop, because the later page replaces and
    // deletes the one in its slot. kSlots gets no such assignment and keeps its placeholder.
    pages[CPageState::kBoxes] = std::make_unique<CProgettoPageBoxes>();
    pages[CPageState::kSideSlots] = std::make_unique<CProgettoPageSideSlots>();
    pages[CPageState::kSideSplits] = std::make_unique<CProgettoPageSidesBreaks>();
    pages[CPageState::kSideLightening] = std::make_unique<CProgettoPageSidesAllegg>();
    pages[CPageState::kLightening] = std::make_unique<CProgettoPageAllegg>();
    pages[CPageState::kSplits] = std::make_unique<CProgettoPageSplits>();
    pages[CPageState::kDecksVert] = std::make_unique<CProgettoPageDecksVert>();
    pages[CPageState::kDecks] = std::make_unique<CProgettoPageDecks>();
    pages[CPageState::kSpars] = std::make_unique<CProgettoPageSpars>();
    pages[CPageState::kJig] = std::make_unique<CProgettoPageScaletto>(0);
    pages[CPageState::kJigTopDown] = std::make_unique<CProgettoPageScaletto>(1);
    pages[CPageState::kLast] = std::make_unique<CProgettoPageLast>();
    for (auto& page : pages)
    {
        // The raw pointer goes to the sheet first, since the move on the next line leaves page
        // empty.
        AddProjectPage(page.get());
        m_ownedPages.push_back(std::move(page));
    }
}

// Null when the index yields no page or the page is not a CProgettoPageBase.
CProgettoPageBase* CProgettoSheet::GetProjectPage(int index) const
{
    return qobject_cast<CProgettoPageBase*>(GetPage(index));
}

void CProgettoSheet::ShowProjectPage()
{
    SetActivePage(m_project.PageState.ActivePage);
    // The active index is read after the switch, so the focus request is used up only if the sheet
    // really stands on the General page; otherwise it stays set.
    if (m_project.PageState.FocusNameField && GetActiveIndex() == CPageState::kGeneral)
    {
        m_project.PageState.FocusNameField = 0;
        if (CPropertyPage* page = GetActivePage())
            if (QWidget* name = page->GetDlgItem(1002))
                name->setFocus();
    }
}

INT_PTR RunProjectWizard(CProgetto& project, QWidget* parent)
{
    // The sheet and its pages live on the stack frame of this call and are gone when DoModal's
    // result reaches the caller.
    CProgettoSheet sheet(project, parent);
    sheet.AddWizardPages();
    sheet.SetActivePage(project.PageState.ActivePage);
    return sheet.DoModal();
}

BOOL CProgettoSheet::OnInitDialog()
{
    const BOOL result = CContextPropertySheet::OnInitDialog();
    FitSheetToMainWindow(this);
    return result;
}

void CProgettoSheet::OnCancel()
{
    if (!m_project.QueryExit())
        return;
    CContextPropertySheet::OnCancel();
}

// Any index other than 0 and 1 gives green, so -1 and 7 do so as well as 2.
QColor CProgettoSheet::StatusColourRgb(int index)
{
    switch (index)
    {
    case 0:
        return QColor(255, 0, 0);
    case 1:
        return QColor(255, 255, 0);
    default:
        return QColor(0, 255, 0);
    }
}

void CProgettoSheet::SetStatusColour(int index)
{
    m_project.SetStatusColour(index);
    // repaint() draws before it returns, where update() would wait for the event loop, so the bar
    // also changes during long work. Just the strip of 3 pixels is redrawn.
    repaint(0, 0, width(), kColourBarHeight);
}

// The base paints first so that the bar ends up on top.
void CProgettoSheet::paintEvent(QPaintEvent* event)
{
    CContextPropertySheet::paintEvent(event);
    // A value beyond the last colour is stored back as the last one.
    m_project.StatusColour = m_project.GetStatusColour();
    QPainter painter(this);
    painter.fillRect(0, 0, width(), kColourBarHeight, StatusColourRgb(m_project.StatusColour));
}

std::unique_ptr<QMenu> CProgettoSheet::MakeSaveMenu()
{
    auto menu = std::make_unique<QMenu>(this);
    for (UINT id : kSaveMenu)
        menu->addAction(QString::fromUtf8(static_cast<const char*>(LoadResString(id))))->setData(id);
    return menu;
}

void CProgettoSheet::ShowSaveMenu()
{
    // The menu owns the chosen action, so it has to stay alive until the action's data has been
    // read. A dismissed menu gives null and runs nothing.
    const std::unique_ptr<QMenu> menu = MakeSaveMenu();
    if (QAction* chosen = menu->exec(QCursor::pos()))
        OnSaveCommand(chosen->data().toUInt());
}

bool CProgettoSheet::OnSaveCommand(UINT id)
{
    switch (id)
    {
    case ID_PROJECT_SAVE:
        return m_project.OnSave();
    case ID_PROJECT_RENAME_AND_SAVE:
        return m_project.OnRenameAndSave();
    case ID_PROJECT_SAVE_AS:
        return m_project.OnSaveAs();
    case ID_PROJECT_SAVE_COPY_AS:
        return m_project.OnSaveCopyAs();
    default:
        return false;
    }
}
