// Context help of the dialog, page and sheet bases: which help a request at a point
// gives, and the help file check.
#include "ModalRun.h"
#include "TempDir.h"

#include "controls/ContextDialog.h"
#include "core/Globals.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace
{
// Routes both help handlers into its vectors for as long as it lives, so a test reads the requests
// back in the order they were made. The handlers hold the address of this object, so it must stay
// where it was built.
struct HelpRecord
{
    // The data value comes first and the help command second.
    std::vector<std::pair<DWORD, UINT>> winHelp;
    struct Popup
    {
        QWidget* caller;
        std::string topic;
        // The dialog or page id in the high word and the control id in the low word.
        UINT id;
    };
    std::vector<Popup> popups;

    HelpRecord()
    {
        SetWinHelpHandler([this](DWORD data, UINT cmd) { winHelp.emplace_back(data, cmd); });
        SetHtmlHelpPopupHandler(
            [this](QWidget* caller, const CString& topic, const HH_POPUP& popup)
            {
                popups.push_back({caller, topic.GetString(), popup.idString});
                return true;
            });
    }
    ~HelpRecord()
    {
        // Empty handlers replace the lambdas before the vectors are destroyed, so no later request
        // writes into a dead record.
        SetWinHelpHandler({});
        SetHtmlHelpPopupHandler({});
    }
};

// A "?" click on the widget at its centre, or at a point of it.
void WhatsThisClick(QWidget* w, QPoint local = QPoint(-1, -1))
{
    // A negative x stands for "no point given", so a point left of the widget cannot be passed.
    if (local.x() < 0)
        local = w->rect().center();
    QHelpEvent e(QEvent::WhatsThis, local, w->mapToGlobal(local));
    // sendEvent delivers at once, so the request has been handled when the function returns.
    QApplication::sendEvent(w, &e);
}

// Gives each help case its own control: a popup id, an id below 1000, a group box around a
// sibling, a group box with a child, and a static without an id of its own. The dialog id 185
// comes back in the recorded values.
class HelpDialog : public CContextDialog
{
public:
    explicit HelpDialog(QWidget* parent = nullptr) : CContextDialog(185, parent)
    {
        resize(300, 200);
        auto* ok = new QPushButton("OK", this);
        SetDlgCtrlID(ok, IDOK);
        ok->setGeometry(10, 160, 80, 30);
        // A group box around an edit that comes later in creation order.
        group = new QGroupBox(this);
        SetDlgCtrlID(group, 1300);
        // Covers x 10 to 209 and y 10 to 109, and so the whole edit, which is its sibling and not
        // its child. A search by position that stopped at the first control created would give
        // 1300 for a click on the edit.
        group->setGeometry(10, 10, 200, 100);
        edit = new QLineEdit(this);
        SetDlgCtrlID(edit, 1256);
        edit->setGeometry(20, 30, 100, 24);
        // A control inside its own group box.
        auto* inner = new QGroupBox(this);
        SetDlgCtrlID(inner, 1301);
        inner->setGeometry(220, 10, 70, 100);
        nested = new QLineEdit(inner);
        SetDlgCtrlID(nested, 1302);
        // Relative to the inner box, its parent: (5, 20) here is (225, 30) in the dialog.
        nested->setGeometry(5, 20, 60, 24);
        unnamed = new QLabel("label", this);
        SetDlgCtrlID(unnamed, IDC_STATIC);
        unnamed->setGeometry(130, 120, 60, 16);
    }
    QGroupBox* group;
    QLineEdit* edit;
    QLineEdit* nested;
    QLabel* unnamed;
};

// Points the two help globals at a fresh temporary folder before each test and empties them
// afterwards, since a test or a run dialog may change them.
class ContextHelp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Only the presence of this file counts for the check made by a dialog; the popup texts
        // are read from a separate text file.
        WriteWholeFile(dir.file("cshelp.chm"), "compiled help");
        g_strContextHelpFile = dir.file("cshelp.chm").c_str();
        g_strContextHelpPopups = "cshelp.txt";
    }
    void TearDown() override
    {
        g_strContextHelpFile.Empty();
        g_strContextHelpPopups.Empty();
    }
    TempDir dir;
};

TEST_F(ContextHelp, RequestsGoToPopupOrDialogPage)
{
    HelpRecord rec;
    QWidget owner;
    // The owner, not the dialog, is what the popups are expected to name as caller.
    HelpDialog d(&owner);
    RunModal(d,
             [&]
             {
                 EXPECT_TRUE(d.windowFlags() & Qt::WindowContextHelpButtonHint);
                 WhatsThisClick(d.edit);                   // inside the earlier group box
                 WhatsThisClick(d.nested);                 // inside its own group box
                 // (150, 80) in the box is (160, 90) in the dialog, outside the edit, which ends
                 // at x 119 and y 53.
                 WhatsThisClick(d.group, QPoint(150, 80)); // the box itself
                 WhatsThisClick(d.GetDlgItem(IDOK));       // id below 1000
                 WhatsThisClick(d.unnamed);                // unnamed static
                 // Escape ends the modal run; the records are checked after RunModal has returned.
                 QTest::keyClick(&d, Qt::Key_Escape);
             });
    const std::string topic = g_strContextHelpFile.GetString() + std::string("::/cshelp.txt");
    ASSERT_EQ(rec.popups.size(), 3u);
    // 185 << 16 is 12124160, and with control 1256 the id is 12125416.
    EXPECT_EQ(rec.popups[0].id, (185u << 16) | 1256u);
    EXPECT_EQ(rec.popups[1].id, (185u << 16) | 1302u);
    EXPECT_EQ(rec.popups[2].id, (185u << 16) | 1300u);
    for (auto& p : rec.popups)
    {
        EXPECT_EQ(p.topic, topic);
        EXPECT_EQ(p.caller, &owner);
    }
    ASSERT_EQ(rec.winHelp.size(), 2u);
    // The dialog page is the dialog id plus 0x20000, here 185 + 131072 = 131257. The OK button and
    // the static without an id both end here.
    EXPECT_EQ(rec.winHelp[0], std::make_pair(DWORD(185 + 0x20000), HELP_CONTEXT));
    EXPECT_EQ(rec.winHelp[1], rec.winHelp[0]);
}

// The check empties the global path when the file is missing. That outlasts the first dialog, so
// the second one gets no caption button either.
TEST_F(ContextHelp, MissingFileTurnsHelpOffForTheRun)
{
    g_strContextHelpFile = dir.file("missing.chm").c_str();
    HelpRecord rec;
    HelpDialog first;
    RunModal(first,
             [&]
             {
                 EXPECT_FALSE(first.windowFlags() & Qt::WindowContextHelpButtonHint);
                 // The edit has an id that would give a popup if the help file were there, so this
                 // shows that the popup route is off and not just the caption button.
                 QTest::keyClick(first.edit, Qt::Key_F1);
                 QTest::keyClick(&first, Qt::Key_Escape);
             });
    EXPECT_TRUE(g_strContextHelpFile.IsEmpty());
    // The file coming back later changes nothing.
    WriteWholeFile(dir.file("missing.chm"), "x");
    HelpDialog second;
    RunModal(second,
             [&]
             {
                 EXPECT_FALSE(second.windowFlags() & Qt::WindowContextHelpButtonHint);
                 QTest::keyClick(second.edit, Qt::Key_F1);
                 QTest::keyClick(&second, Qt::Key_Escape);
             });
    EXPECT_TRUE(rec.popups.empty());
    // F1 falls to the default: the dialog's own page.
    ASSERT_EQ(rec.winHelp.size(), 2u);
    // The high part is the same as for a click on a control without a popup.
    EXPECT_EQ(rec.winHelp[0].first, 185u + 0x20000u);
}

// Running the dialog turns word wrap off for its direct child labels that are left aligned and
// less than 20 high. Heights 19 and 20 mark the two sides of that limit.
TEST_F(ContextHelp, OneLineLabelsLoseWordWrap)
{
    struct Case
    {
        int height;
        Qt::Alignment align;
        bool wrapAfter;
    };
    const Case cases[] = {
        {19, Qt::AlignLeft, false},
        {20, Qt::AlignLeft, true},
        {19, Qt::AlignHCenter, true},
        {12, Qt::AlignRight, true},
    };
    HelpDialog d;
    std::vector<QLabel*> labels;
    for (const Case& c : cases)
    {
        // The labels are added before the run because the change is made by running the dialog.
        // They may overlap, since only height and alignment matter.
        auto* l = new QLabel("text", &d);
        l->setWordWrap(true);
        l->setAlignment(c.align);
        l->setGeometry(10, 10, 100, c.height);
        labels.push_back(l);
    }
    // Labels inside a group box are not the dialog's direct children.
    auto* inner = new QLabel("inner", d.group);
    // Low and left aligned, so only its parent keeps it from losing the wrap.
    inner->setWordWrap(true);
    inner->setGeometry(5, 5, 60, 12);
    RunModal(d, [&] { QTest::keyClick(&d, Qt::Key_Escape); });
    for (size_t i = 0; i < labels.size(); ++i)
        EXPECT_EQ(labels[i]->wordWrap(), cases[i].wrapAfter) << i;
    EXPECT_TRUE(inner->wordWrap());
}

class HelpPage : public CContextPropertyPage
{
public:
    HelpPage() : CContextPropertyPage(501)
    {
        edit = new QLineEdit(this);
        SetDlgCtrlID(edit, 1100);
        edit->setGeometry(10, 10, 100, 24);
        // Leaves room for the click at (200, 120), which must hit the bare page and not the edit
        // in its corner.
        setMinimumSize(300, 150);
    }
    QLineEdit* edit;
};

// Buttons of the sheet and controls of the page give help under different ids: the sheet's caption
// id for the buttons, the page's id for what lies on the page.
TEST_F(ContextHelp, WizardSheetAndPage)
{
    HelpRecord rec;
    HelpPage page;
    // With caption id 0 the high word is 0, so the popup id of a button is its bare control id.
    CContextPropertySheet sheet(0);
    sheet.AddPage(&page);
    sheet.SetWizardMode();
    RunModal(sheet,
             [&]
             {
                 EXPECT_TRUE(sheet.windowFlags() & Qt::WindowContextHelpButtonHint);
                 WhatsThisClick(sheet.GetButton(ID_WIZNEXT));
                 // IDCANCEL is 2, below 1000, so it leads to the sheet's page and not to a popup.
                 WhatsThisClick(sheet.GetButton(IDCANCEL));
                 WhatsThisClick(page.edit);
                 WhatsThisClick(&page, QPoint(200, 120));
                 QTest::keyClick(&sheet, Qt::Key_Escape);
             });
    ASSERT_EQ(rec.popups.size(), 2u);
    EXPECT_EQ(rec.popups[0].id, 0x3024u);
    // The sheet has no owner, so there is no caller to name.
    EXPECT_EQ(rec.popups[0].caller, nullptr);
    EXPECT_EQ(rec.popups[1].id, (501u << 16) | 1100u);
    ASSERT_EQ(rec.winHelp.size(), 2u);
    EXPECT_EQ(rec.winHelp[0].first, 0x20000u);        // the sheet's own page (caption id 0)
    EXPECT_EQ(rec.winHelp[1].first, 501u + 0x20000u); // the page's own page
}

// The sheet itself asks for the caption's "?" button, whatever its pages do, and keeps
// its Help push button hidden.
TEST_F(ContextHelp, SheetShowsTheCaptionButtonNotTheHelpButton)
{
    // A plain page without context help, so the caption button can only come from the sheet.
    CPropertyPage page(500);
    CContextPropertySheet sheet(0);
    sheet.AddPage(&page);
    RunModal(sheet,
             [&]
             {
                 EXPECT_TRUE(sheet.windowFlags() & Qt::WindowContextHelpButtonHint);
                 EXPECT_FALSE(sheet.GetButton(IDHELP)->isVisible());
                 QTest::keyClick(&sheet, Qt::Key_Escape);
             });
}

TEST_F(ContextHelp, PopupTextComesFromThePopupFileBesideTheHelpFile)
{
    // A ".topic" line with a number starts a topic, which runs to the next such line. The break
    // inside the text is kept and the blank line at its end is dropped.
    WriteWholeFile(dir.file("cshelp.txt"), ".topic 12124416\nThe unit in which lengths\nare shown.\n\n"
                                           ".topic 7\nOther\n");
    EXPECT_STREQ(ReadPopupTopic(dir.file("cshelp.txt").c_str(), 12124416).GetString(),
                 "The unit in which lengths\nare shown.");
    // An unknown topic reads as an empty string, which HtmlHelpTextPopup below reports as FALSE.
    EXPECT_STREQ(ReadPopupTopic(dir.file("cshelp.txt").c_str(), 8).GetString(), "");
    HH_POPUP popup;
    popup.idString = 7;
    // The part before "::/" gives the folder and the part after it the popup file, so the text is
    // read from the folder of the help file.
    CString topic = g_strContextHelpFile + "::/cshelp.txt";
    EXPECT_TRUE(HtmlHelpTextPopup(nullptr, topic, popup));
    popup.idString = 8;
    EXPECT_FALSE(HtmlHelpTextPopup(nullptr, topic, popup));
}
} // namespace

namespace
{
// A help-aware page shown for the first time while its plain sheet is on screen.
TEST_F(ContextHelp, LaterPageKeepsTheSheetOpen)
{
    CPropertyPage first(500);
    HelpPage second;
    CPropertySheet sheet("Options");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    INT_PTR r = RunModal(sheet,
                         [&]
                         {
                             // The index counts from 0, so this shows the help-aware page. In Qt a
                             // change of window flags hides a visible window, and a hidden modal
                             // dialog leaves its loop, so the sheet must still be visible
                             // afterwards.
                             sheet.SetActivePage(1);
                             EXPECT_TRUE(sheet.isVisible());
                             EXPECT_TRUE(second.IsInitialised());
                             QTest::keyClick(&sheet, Qt::Key_Escape);
                         });
    // IDCANCEL comes from the Escape key: the run lasted until then.
    EXPECT_EQ(r, IDCANCEL);
}
} // namespace
