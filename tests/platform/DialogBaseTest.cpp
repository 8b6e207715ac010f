// The dialog, page and sheet bases driven as a user would: the handlers must run in the
// order the dialogs above rely on.
#include "platform/ui/PropertySheet.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Log = std::vector<std::string>;

// Runs the modal call with the actions played inside its loop; a dialog the actions leave
// open is ended with -99 so a failing test cannot hang.
template <class D> INT_PTR RunModal(D& dialog, std::function<void()> actions)
{
    // The timer is started before DoModal, but its callback cannot run until the modal loop
    // processes events, so the actions find the dialog open. Capturing the dialog by reference is
    // enough because DoModal returns only after the loop has ended.
    QTimer::singleShot(0, &dialog,
                       [&dialog, actions]
                       {
                           actions();
                           // When the actions have already closed the dialog, its result must stay
                           // untouched, so -99 is set only for one that is still visible.
                           if (dialog.isVisible())
                               dialog.done(-99);
                       });
    return dialog.DoModal();
}

// Records the order of its handlers. Each override logs before it calls the base class, so
// whatever the base triggers, such as the data exchange, appears after it in the log.
class TestDialog : public CDialog
{
public:
    explicit TestDialog(Log& log) : CDialog(300), m_log(log)
    {
        auto* edit = new QLineEdit(this);
        SetDlgCtrlID(edit, 1001);
        auto* ok = new QPushButton("OK", this);
        SetDlgCtrlID(ok, IDOK);
        // The default button is what lets Enter in the edit field act as OK.
        ok->setDefault(true);
        auto* cancel = new QPushButton("Cancel", this);
        SetDlgCtrlID(cancel, IDCANCEL);
        cancel->move(0, 40);
    }
    int m_nValue = 7;

protected:
    BOOL OnInitDialog() override
    {
        m_log.push_back("OnInitDialog");
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        // The flag gives the direction: true copies from the control to the member and validates
        // it, false fills the control from the member.
        m_log.push_back(pDX->m_bSaveAndValidate ? "DDX save" : "DDX load");
        DDX_Text(pDX, 1001, m_nValue);
    }
    void OnOK() override
    {
        m_log.push_back("OnOK");
        // The base class runs the save exchange and closes the dialog only if that succeeds. This
        // is why "DDX save" follows "OnOK" in the expected logs.
        CDialog::OnOK();
    }
    void OnCancel() override
    {
        m_log.push_back("OnCancel");
        CDialog::OnCancel();
    }

private:
    // Held by reference, so the log has to be declared before the dialog and outlive it.
    Log& m_log;
};

struct DialogCase
{
    const char* name;
    std::function<void(TestDialog&)> act;
    INT_PTR result;
    Log log;
};

TEST(DialogBase, HandlersRunInOrder)
{
    // Both ways of cancelling must skip the save exchange, so edits are discarded. Both ways of
    // accepting must go through OnOK first and save afterwards.
    const DialogCase cases[] = {
        {"Esc",
         [](TestDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); },
         IDCANCEL,
         {"OnInitDialog", "DDX load", "OnCancel"}},
        {"Enter",
         [](TestDialog& d) { QTest::keyClick(d.GetDlgItem(1001), Qt::Key_Return); },
         IDOK,
         {"OnInitDialog", "DDX load", "OnOK", "DDX save"}},
        {"OK click",
         [](TestDialog& d) { QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton); },
         IDOK,
         {"OnInitDialog", "DDX load", "OnOK", "DDX save"}},
        {"Cancel click",
         [](TestDialog& d) { QTest::mouseClick(d.GetDlgItem(IDCANCEL), Qt::LeftButton); },
         IDCANCEL,
         {"OnInitDialog", "DDX load", "OnCancel"}},
    };
    for (const DialogCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Log log;
        // A fresh dialog and log for each case keep the expected sequences independent of each
        // other.
        TestDialog d(log);
        EXPECT_EQ(RunModal(d, [&] { c.act(d); }), c.result);
        EXPECT_EQ(log, c.log);
    }
}

TEST(DialogBase, ExchangeFillsControlsAndRefusesBadNumbers)
{
    Log log;
    TestDialog d(log);
    std::vector<std::string> messages;
    // The refused number brings up a message box inside the modal loop. Without this handler the
    // test would wait there for a user.
    SetMessageBoxHandler(
        [&](const CString& text, UINT)
        {
            messages.push_back(text.GetString());
            return IDOK;
        });
    INT_PTR r = RunModal(d,
                         [&]
                         {
                             auto* edit = d.GetDlgItemAs<QLineEdit>(1001);
                             EXPECT_EQ(edit->text().toStdString(), "7");
                             // "abc" fails the integer exchange: one message appears, the dialog
                             // stays open and m_nValue is not accepted. The second attempt shows
                             // that blanks around a number are tolerated, since " 42 " is stored
                             // as 42.
                             edit->setText("abc");
                             QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
                             EXPECT_TRUE(d.isVisible()) << "a bad number must keep the dialog open";
                             edit->setText(" 42 ");
                             QTest::mouseClick(d.GetDlgItem(IDOK), Qt::LeftButton);
                         });
    // The handler refers to the local vector, so it is removed before the test returns.
    SetMessageBoxHandler({});
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(d.m_nValue, 42);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Please enter an integer.");
}

TEST(DialogBase, HelpButtonAndF1GoToTheApplicationsHelp)
{
    std::vector<std::pair<DWORD, UINT>> requests;
    SetWinHelpHandler([&](DWORD data, UINT cmd) { requests.emplace_back(data, cmd); });
    Log log;
    TestDialog d(log);
    auto* help = new QPushButton("Help", &d);
    CDialog::SetDlgCtrlID(help, IDHELP);
    RunModal(d,
             [&]
             {
                 QTest::mouseClick(help, Qt::LeftButton);
                 // The key goes to the edit field and not to the dialog, so the request must find
                 // its way up from the focused control.
                 QTest::keyClick(d.GetDlgItem(1001), Qt::Key_F1);
                 QTest::keyClick(&d, Qt::Key_Escape);
             });
    SetWinHelpHandler({});
    ASSERT_EQ(requests.size(), 2u);
    for (auto& r : requests)
    {
        // The help context is the dialog's template id plus 0x20000: 300 + 131072 = 131372. The
        // button and F1 must give the same number.
        EXPECT_EQ(r.first, 300u + 0x20000u);
        EXPECT_EQ(r.second, HELP_CONTEXT);
    }
}

TEST(DialogBase, ModelessCreateAndDestroy)
{
    Log log;
    TestDialog d(log);
    EXPECT_FALSE(d.IsWindow());
    // Construction alone does not make a window. Create runs the initialisation and the load
    // exchange, even before show is called.
    d.Create(nullptr);
    EXPECT_TRUE(d.IsWindow());
    d.show();
    EXPECT_TRUE(d.DestroyWindow());
    EXPECT_FALSE(d.IsWindow());
    EXPECT_FALSE(d.isVisible());
    // Destroying the dialog directly runs neither OnCancel nor a save exchange.
    EXPECT_EQ(log, (Log{"OnInitDialog", "DDX load"}));
}

// A page that logs its handlers with its name and can be told what to answer.
class TestPage : public CPropertyPage
{
public:
    TestPage(Log& log, const char* name, UINT id) : CPropertyPage(id), m_log(log), m_name(name)
    {
        SetWindowText(name);
        auto* edit = new QLineEdit(this);
        SetDlgCtrlID(edit, 1100);
    }
    // The wizard reads these answers as follows: 0 goes to the neighbouring page, -1 stays, and
    // any other value is taken as the template id of the page to open.
    LRESULT m_nextAnswer = 0;
    LRESULT m_backAnswer = 0;
    BOOL m_killAnswer = TRUE;
    BOOL m_finishAnswer = TRUE;
    DWORD m_buttons = PSWIZB_BACK | PSWIZB_NEXT;

    BOOL OnSetActive() override
    {
        Add("OnSetActive");
        // Each page chooses its buttons when it becomes active, because the sheet has one set for
        // all pages. A tabbed sheet has no such buttons, hence the test.
        if (GetSheet()->IsWizard())
            GetSheet()->SetWizardButtons(m_buttons);
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        Add("OnKillActive");
        // When the page refuses, the short circuit skips the base class and with it the save
        // exchange, so the log shows OnKillActive with no save behind it.
        return m_killAnswer && CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override
    {
        Add("OnApply");
        return CPropertyPage::OnApply();
    }
    void OnReset() override { Add("OnReset"); }
    BOOL OnQueryCancel() override
    {
        Add("OnQueryCancel");
        return TRUE;
    }
    LRESULT OnWizardNext() override
    {
        Add("OnWizardNext");
        return m_nextAnswer;
    }
    LRESULT OnWizardBack() override
    {
        Add("OnWizardBack");
        return m_backAnswer;
    }
    BOOL OnWizardFinish() override
    {
        Add("OnWizardFinish");
        return m_finishAnswer;
    }

protected:
    BOOL OnInitDialog() override
    {
        Add("OnInitDialog");
        return CPropertyPage::OnInitDialog();
    }
    // Nothing is exchanged here, so a save cannot fail and a refusal comes from the answers alone.
    void DoDataExchange(CDataExchange* pDX) override { Add(pDX->m_bSaveAndValidate ? "save" : "load"); }

private:
    void Add(const char* what) { m_log.push_back(m_name + "." + what); }
    Log& m_log;
    std::string m_name;
};

// The member order matters: the pages keep a reference to the log and the sheet is given pointers
// to the pages. Members are destroyed in reverse, so the sheet goes first and the log last.
struct Wizard
{
    Log log;
    TestPage p0{log, "p0", 500};
    TestPage p1{log, "p1", 501};
    TestPage p2{log, "p2", 502};
    CPropertySheet sheet{"Wizard"};
    Wizard()
    {
        sheet.AddPage(&p0);
        sheet.AddPage(&p1);
        sheet.AddPage(&p2);
        sheet.SetWizardMode();
        // The first page has nothing to go back to, and the last one offers Finish in place of
        // Next.
        p0.m_buttons = PSWIZB_NEXT;
        p2.m_buttons = PSWIZB_BACK | PSWIZB_FINISH;
    }
    void Click(int id) { QTest::mouseClick(sheet.GetButton(id), Qt::LeftButton); }
};

TEST(PropertySheet, WizardMovesThroughItsPages)
{
    Wizard w;
    INT_PTR r = RunModal(w.sheet,
                         [&]
                         {
                             EXPECT_FALSE(w.sheet.GetButton(ID_WIZBACK)->isEnabled());
                             w.Click(ID_WIZNEXT);
                             EXPECT_EQ(w.sheet.GetActiveIndex(), 1);
                             w.Click(ID_WIZBACK);
                             EXPECT_EQ(w.sheet.GetActiveIndex(), 0);
                             // 502 is the id of p2, so the wizard goes from index 0 straight to 2.
                             // A page's answer thus overrides the order in which the pages were
                             // added.
                             w.p0.m_nextAnswer = 502; // jump by template id
                             w.Click(ID_WIZNEXT);
                             EXPECT_EQ(w.sheet.GetActiveIndex(), 2);
                             EXPECT_TRUE(w.sheet.GetButton(ID_WIZFINISH)->isVisible());
                             EXPECT_FALSE(w.sheet.GetButton(ID_WIZNEXT)->isVisible());
                             w.Click(ID_WIZFINISH);
                         });
    EXPECT_EQ(r, ID_WIZFINISH);
    // A first visit logs OnInitDialog, load, OnSetActive. A return visit logs OnSetActive and then
    // load, without a second initialisation. Leaving a page in either direction runs OnKillActive
    // and save before the next page is touched. Finish ends the log with OnWizardFinish.
    const Log expected = {"p0.OnInitDialog",  "p0.load",         "p0.OnSetActive",  "p0.OnWizardNext",
                          "p0.OnKillActive",  "p0.save",         "p1.OnInitDialog", "p1.load",
                          "p1.OnSetActive",   "p1.OnWizardBack", "p1.OnKillActive", "p1.save",
                          "p0.OnSetActive",   "p0.load",         "p0.OnWizardNext", "p0.OnKillActive",
                          "p0.save",          "p2.OnInitDialog", "p2.load",         "p2.OnSetActive",
                          "p2.OnWizardFinish"};
    EXPECT_EQ(w.log, expected);
}

TEST(PropertySheet, WizardStaysWhenThePageRefuses)
{
    struct Case
    {
        const char* name;
        std::function<void(Wizard&)> setup;
    };
    // The three refusals happen at different stages: the page says stay, its answer matches no
    // template id, or it agrees to Next but will not give up the focus.
    const Case cases[] = {
        {"next answers -1", [](Wizard& w) { w.p0.m_nextAnswer = -1; }},
        {"next names no page", [](Wizard& w) { w.p0.m_nextAnswer = 1; }},
        {"kill active refuses", [](Wizard& w) { w.p0.m_killAnswer = FALSE; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Wizard w;
        c.setup(w);
        INT_PTR r = RunModal(w.sheet,
                             [&]
                             {
                                 w.Click(ID_WIZNEXT);
                                 EXPECT_EQ(w.sheet.GetActiveIndex(), 0);
                                 QTest::keyClick(&w.sheet, Qt::Key_Escape);
                             });
        EXPECT_EQ(r, IDCANCEL);
        // The next page must not even have been created, which shows that the refusal is settled
        // before the target page is built.
        EXPECT_FALSE(w.p1.IsInitialised());
    }
}

TEST(PropertySheet, FinishRefusedKeepsTheWizardOpen)
{
    Wizard w;
    // Offering Finish on the first page lets the test reach it without walking through the others.
    w.p0.m_buttons = PSWIZB_FINISH;
    w.p0.m_finishAnswer = FALSE;
    INT_PTR r = RunModal(w.sheet,
                         [&]
                         {
                             w.Click(ID_WIZFINISH);
                             EXPECT_TRUE(w.sheet.isVisible());
                             // After the refusal the wizard must still react to Cancel, and the
                             // shown page is then told to reset.
                             w.Click(IDCANCEL);
                         });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(w.log.back(), "p0.OnReset");
}

TEST(PropertySheet, TabbedSheetAppliesOnlyThePagesShown)
{
    Log log;
    TestPage a(log, "a", 600), b(log, "b", 601), c(log, "c", 602);
    // The last argument is the index of the page shown first, so b is opened before a.
    CPropertySheet sheet("Options", nullptr, 1);
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    sheet.AddPage(&c);
    INT_PTR r = RunModal(sheet,
                         [&]
                         {
                             EXPECT_EQ(sheet.GetActiveIndex(), 1);
                             EXPECT_FALSE(sheet.GetButton(ID_APPLY_NOW)->isEnabled());
                             // Apply stays disabled until a page reports a change.
                             b.SetModified();
                             EXPECT_TRUE(sheet.GetButton(ID_APPLY_NOW)->isEnabled());
                             b.m_killAnswer = FALSE;
                             // The switch is attempted twice. The first is refused and leaves
                             // index 1 active, the second goes through once the page agrees.
                             sheet.SetActivePage(0);
                             EXPECT_EQ(sheet.GetActiveIndex(), 1) << "a refusing page keeps the focus";
                             b.m_killAnswer = TRUE;
                             sheet.SetActivePage(0);
                             QTest::keyClick(a.GetDlgItem(1100), Qt::Key_Return);
                         });
    EXPECT_EQ(r, IDOK);
    // The first b.OnKillActive stands alone because it was refused, and the second is followed by
    // the save. OK then deactivates and saves the active page a, and OnApply goes to the visited
    // pages in sheet order, a before b. Page c was never opened and does not appear.
    const Log expected = {"b.OnInitDialog", "b.load",         "b.OnSetActive",  "b.OnKillActive",
                          "b.OnKillActive", "b.save",         "a.OnInitDialog", "a.load",
                          "a.OnSetActive",  "a.OnKillActive", "a.save",         "a.OnApply",
                          "b.OnApply"};
    EXPECT_EQ(log, expected);
}

TEST(PropertySheet, CancelAsksTheActivePageAndResetsTheShownOnes)
{
    Log log;
    TestPage a(log, "a", 600), b(log, "b", 601);
    CPropertySheet sheet("Options");
    sheet.AddPage(&a);
    sheet.AddPage(&b);
    INT_PTR r = RunModal(sheet, [&] { QTest::keyClick(&sheet, Qt::Key_Escape); });
    EXPECT_EQ(r, IDCANCEL);
    // The active page is asked first and the reset follows its consent. Cancel runs no
    // OnKillActive and no save, and b, which was never shown, receives nothing.
    EXPECT_EQ(log, (Log{"a.OnInitDialog", "a.load", "a.OnSetActive", "a.OnQueryCancel", "a.OnReset"}));
}
} // namespace
