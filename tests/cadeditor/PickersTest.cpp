// The selection filter (362), the object picker (319), the symbol picker (317) and the naming
// of a new symbol (312).
#include "EditingFixture.h"
#include "ModalRun.h"
#include "cadeditor/DialLineTypeSetting.h"
#include "cadeditor/DialNewSymbol.h"
#include "cadeditor/DialSelectObject.h"
#include "cadeditor/DialSelectSymbol.h"
#include "cadeditor/DialSelectionFilter.h"
#include "controls/EditFileName.h"
#include "styles/StyleLibraries.h"
#include "styles/Symbol.h"

#include <QCheckBox>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace
{
// Buttons are named by their decimal command id, so IDOK is found as "1". A failed ASSERT returns
// only from this helper, and the calling test goes on.
void Click(QWidget& dialog, int id)
{
    auto* button = dialog.findChild<QPushButton*>(QString::number(id));
    ASSERT_NE(button, nullptr) << id;
    button->click();
}

TEST(SelectionFilter, MasksAndEnableDisableAll)
{
    // The checked list describes the boxes as the dialog opens, before any button is pressed. The
    // expected mask is the one left after it has closed.
    struct Case
    {
        UINT mask;
        int button; // 0: none
        int result;
        UINT expected;
        std::vector<int> checked;
    };
    // A box can stand for several bits. Opening with 0x1000 checks one box, and OK then returns
    // 0x7000 for it plus 0x4000000, which OK sets even after everything was disabled. In the same
    // way 0x30000 grows to 0x7F0000 plus 0x4000000, which is 0x47F0000. Cancel leaves the mask at
    // 0x1 although the boxes had been cleared.
    const Case cases[] = {
        // One text kind checks "Text"; OK gives all three and the print areas.
        {0x1000, 0, IDOK, 0x4007000, {1021}},
        {0x1000, CDialSelectionFilter::IDC_DISABLE_ALL, IDOK, 0x4000000, {1021}},
        {0x21, CDialSelectionFilter::IDC_ENABLE_ALL, IDOK, 0x7FFFFFF, {1141, 1146}},
        {0x30000, 0, IDOK, 0x47F0000, {1934}},
        {0x1, CDialSelectionFilter::IDC_DISABLE_ALL, IDCANCEL, 0x1, {1141}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mask);
        CDialSelectionFilter dialog(c.mask);
        const INT_PTR result = RunModal(dialog,
                                        [&]
                                        {
                                            // Walking through all boxes, and not only the listed
                                            // ones, also catches a box that is checked when it
                                            // should be clear.
                                            for (const auto& b : CDialSelectionFilter::kBoxes)
                                            {
                                                const bool expected = std::find(c.checked.begin(), c.checked.end(),
                                                                                b.id) != c.checked.end();
                                                EXPECT_EQ(dialog.IsDlgButtonChecked(b.id) != 0, expected) << b.text;
                                            }
                                            if (c.button)
                                                Click(dialog, c.button);
                                            // The result doubles as the id of the button to press,
                                            // since the dialog returns the id of the button that
                                            // closed it.
                                            Click(dialog, c.result);
                                        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(dialog.m_nMask, c.expected);
    }
}

TEST(SelectionFilter, Screenshot)
{
    // This mask joins the bits of two cases above, 0x1000 and 0x21, so the picture shows several
    // boxes checked at once.
    CDialSelectionFilter dialog(0x1021);
    RunModal(dialog,
             [&]
             {
                 dialog.grab().save(QString::fromStdString(ArtifactsFolder() + "selection_filter.png"));
                 Click(dialog, IDCANCEL);
             });
}

class ObjectPickerTest : public EditingFixture
{
};

// A single candidate is still listed and blinks red and green until the dialog closes.
TEST_F(ObjectPickerTest, OneCandidateIsListedAndBlinks)
{
    CDialSelectObject dialog(view);
    dialog.m_pView = view;
    // The ids and the types are parallel lists: entry i of one belongs to entry i of the other, so
    // both need the same length.
    dialog.m_ids = {lineIds[2]};
    dialog.m_types = {CAD_OBJ_POLYLINE};
    const INT_PTR result = RunModal(
        dialog,
        [&]
        {
            auto* list = dialog.findChild<QTreeWidget*>("1000");
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->topLevelItemCount(), 1);
            CString type;
            GetCadObjectTypeName(&type, CAD_OBJ_POLYLINE);
            EXPECT_EQ(list->topLevelItem(0)->text(0), type.ToQString());
            EXPECT_EQ(list->topLevelItem(0)->text(1), QString::number(lineIds[2]));
            EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Element type"));
            EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Element Id"));
            // The only row is selected without a click, which is why OK alone gives the result 0
            // at the end.
            EXPECT_TRUE(list->topLevelItem(0)->isSelected());
            EXPECT_EQ(dialog.pos(), QPoint(0, 0));
            // The highlight copy is the candidate; each tick draws it in the other colour.
            ASSERT_NE(dialog.GetHighlight()->curve, nullptr);
            // The ticks are called directly, so the test does not wait for a timer. The count of 2
            // checked below includes just these two calls.
            dialog.OnBlink();
            ASSERT_NE(view->m_pBlinking->curve, nullptr);
            // A COLORREF keeps red in its lowest byte, so 65280, or 0xFF00, is green and 255 is
            // red. The first tick draws green, the second red.
            EXPECT_EQ(view->m_crBlink, 65280u);
            ExpectVertices(*view->m_pBlinking, {{20, 20}, {30, 30}});
            dialog.OnBlink();
            EXPECT_EQ(view->m_crBlink, 255u);
            EXPECT_EQ(dialog.GetBlinkCount(), 2);
            // The second tick left the colour at red, so the view is repainted now, before the
            // grab, to have that colour in the image.
            view->RepaintNow();
            // The view shows the candidate in red.
            const QImage image = view->viewport()->grab().toImage();
            // Only pure red pixels count. The threshold asks for a visible stretch of line and
            // leaves room for differences in how it is drawn.
            int red = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    red += image.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
            EXPECT_GT(red, 20);
            // The dialog is painted on the left and the view on the right, with a gap of 20 pixels
            // between them.
            QImage shot(image.size() + QSize(dialog.width() + 20, 0), QImage::Format_RGB32);
            shot.fill(Qt::white);
            {
                QPainter p(&shot);
                p.drawImage(dialog.width() + 20, 0, image);
                p.drawImage(0, 0, dialog.grab().toImage());
            }
            shot.save(QString::fromStdString(ArtifactsFolder() + "select_object.png"));
            // The blinking line, magnified.
            const QRect around =
                QRect(view->WorldToClient(20, 30), view->WorldToClient(30, 20)).normalized().adjusted(-4, -4, 4, 4);
            image.copy(around)
                .scaled(around.size() * 3)
                .save(QString::fromStdString(ArtifactsFolder() + "select_object_blink.png"));
            Click(dialog, IDOK);
        });
    EXPECT_EQ(result, IDOK);
    // The result is the index of the chosen candidate in the list, not its element id.
    EXPECT_EQ(dialog.m_nResult, 0);
    // Closing takes the image away.
    EXPECT_EQ(view->m_pBlinking->curve, nullptr);
}

TEST_F(ObjectPickerTest, ChoosingAmongSeveralAndCancel)
{
    struct Case
    {
        int row;
        int button;
        int expected;
    };
    // Cancel gives -1 even though a row had been selected, so a caller can tell it from the valid
    // index 0.
    for (const Case& c : {Case{1, IDOK, 1}, Case{2, IDOK, 2}, Case{1, IDCANCEL, -1}})
    {
        CDialSelectObject dialog(view);
        dialog.m_pView = view;
        dialog.m_ids = {lineIds[0], lineIds[1], lineIds[2]};
        dialog.m_types = {CAD_OBJ_POLYLINE, CAD_OBJ_POLYLINE, CAD_OBJ_POLYLINE};
        RunModal(dialog,
                 [&]
                 {
                     auto* list = dialog.findChild<QTreeWidget*>("1000");
                     list->setCurrentItem(list->topLevelItem(c.row));
                     // The new choice blinks from the start again.
                     EXPECT_EQ(dialog.GetBlinkCount(), 0);
                     // The start values of -1 match none of the expected ones, so a call that
                     // fills in nothing is noticed. The three lines start at y 0, 5 and 20, which
                     // makes y enough to tell them apart.
                     GeoPoint start{-1, -1};
                     ASSERT_NE(dialog.GetHighlight()->curve, nullptr);
                     dialog.GetHighlight()->GetEndPoint(0, &start);
                     EXPECT_EQ(start.y, c.row == 0 ? 0 : (c.row == 1 ? 5 : 20));
                     Click(dialog, c.button);
                 });
        EXPECT_EQ(dialog.m_nResult, c.expected);
    }
}

// The symbol library is shared by the whole program. The fixture replaces its contents with three
// known symbols for the length of a test and puts the former ones back afterwards.
class SymbolDialogsTest : public CadEditorTest
{
public:
    SymbolDialogsTest()
    {
        // The copy has to be made before RemoveAll, since it is all the destructor has to restore
        // the library from.
        m_saved = std::make_unique<CSymbolTable>();
        m_saved->CopyFrom(SymbolLibrary());
        SymbolLibrary().RemoveAll();
        // The names are added out of order. Rows used by the tests, such as 2 for "wing", depend
        // on the table sorting them.
        for (const char* name : {"Arrow", "wing", "Star"})
        {
            CSymbol s;
            s.name = name;
            SymbolLibrary().AddCopy(s);
        }
    }
    // The picker and the name seam are global as well. They are emptied here so that later tests
    // do not find the ones installed by this test.
    ~SymbolDialogsTest() override
    {
        SymbolLibrary().CopyFrom(*m_saved);
        LineTypeSymbolPicker() = {};
        SetSymbolNameSeam({});
    }
    std::unique_ptr<CSymbolTable> m_saved;
};

TEST_F(SymbolDialogsTest, SymbolPickerGivesTheSelectedName)
{
    struct Case
    {
        int row; // -1: none selected
        int button;
        const char* expected;
    };
    // The library keeps its symbols in name order: Arrow, Star, wing.
    for (const Case& c : {Case{2, IDOK, "wing"}, Case{1, IDOK, "Star"}, Case{-1, IDOK, ""}, Case{0, IDCANCEL, ""}})
    {
        CDialSelectSymbol dialog;
        const INT_PTR result = RunModal(dialog,
                                        [&]
                                        {
                                            auto* list = dialog.findChild<QTreeWidget*>("1000");
                                            ASSERT_EQ(list->topLevelItemCount(), 3);
                                            EXPECT_EQ(list->iconSize(), QSize(32, 32));
                                            // With row -1 nothing is selected, and OK still closes
                                            // the dialog but gives an empty name. Callers have to
                                            // expect that.
                                            if (c.row >= 0)
                                                list->topLevelItem(c.row)->setSelected(true);
                                            Click(dialog, c.button);
                                        });
        EXPECT_EQ(result, c.button);
        if (c.button == IDOK)
        {
            EXPECT_EQ(std::string(dialog.m_strResult.GetString()), c.expected);
        }
    }
}

// The installed picker is what the linetype editor asks.
TEST_F(SymbolDialogsTest, InstalledPickersAnswerTheSeams)
{
    // Installing fills the global hook that LineTypeSymbolPicker returns. It is checked before use
    // because an empty hook cannot be called.
    InstallSymbolPickers();
    ASSERT_TRUE(static_cast<bool>(LineTypeSymbolPicker()));
    CString name;
    // The picker creates and runs its dialog itself, so there is no object to hand to RunModal.
    // The timer reaches the dialog through the active modal widget, and has to be queued before
    // the call that blocks.
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* dialog = qobject_cast<CDialSelectSymbol*>(QApplication::activeModalWidget());
                           ASSERT_NE(dialog, nullptr);
                           dialog->findChild<QTreeWidget*>("1000")->topLevelItem(2)->setSelected(true);
                           Click(*dialog, IDOK);
                       });
    EXPECT_TRUE(LineTypeSymbolPicker()(nullptr, &name));
    EXPECT_EQ(std::string(name.GetString()), "wing");
}

TEST_F(SymbolDialogsTest, NewSymbolNames)
{
    struct Case
    {
        const char* typed;
        int answer; // to the overwrite question
        bool accepted;
        const char* name;
        const char* message;
    };
    // Surrounding blanks are removed, so "  Tail  " becomes "Tail". The library holds "wing", and
    // "WING" still raises the question because case is ignored, but the spelling just typed is the
    // one returned. Answering no, or typing only blanks, refuses the name.
    const Case cases[] = {
        {"  Tail  ", IDYES, true, "Tail", nullptr},
        {"WING", IDYES, true, "WING", "A symbol with this name already exists, will you overwrite it?"},
        {"Wing", IDNO, false, "", "A symbol with this name already exists, will you overwrite it?"},
        {"   ", IDYES, false, "", "The symbol name is missing, or it includes some invalid chars"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        messages.clear();
        // The handler captures the current case by reference and is therefore set again in each
        // pass. Its return value acts as the button pressed in the message box.
        SetMessageBoxHandler(
            [&](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return c.answer;
            });
        CDialNewSymbol dialog;
        bool stillOpen = false;
        const INT_PTR result = RunModal(dialog,
                                        [&]
                                        {
                                            auto* ok = dialog.findChild<QPushButton*>("1");
                                            // OK is disabled while the edit is empty. Blanks alone
                                            // enable it, so a blank name is caught only when OK is
                                            // pressed.
                                            EXPECT_FALSE(ok->isEnabled());
                                            auto* edit = dialog.findChild<QLineEdit*>("1774");
                                            edit->setText(QString::fromLatin1(c.typed));
                                            EXPECT_TRUE(ok->isEnabled());
                                            Click(dialog, IDOK);
                                            // This is read right after the click, while the dialog
                                            // is still in its modal loop: a refused name must
                                            // leave it open for another try.
                                            stillOpen = dialog.isVisible();
                                        });
        EXPECT_EQ(stillOpen, !c.accepted);
        EXPECT_EQ(result == IDOK, c.accepted);
        if (c.accepted)
        {
            EXPECT_EQ(std::string(dialog.m_strName.GetString()), c.name);
        }
        if (c.message)
        {
            // The size is checked first because the next line reads element 0. It also shows that
            // the question is asked just once.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0], c.message);
        }
        else
            EXPECT_TRUE(messages.empty());
    }
}

TEST_F(SymbolDialogsTest, NewSymbolEditRefusesFileNameCharacters)
{
    CDialNewSymbol dialog;
    RunModal(dialog,
             [&]
             {
                 auto* edit = dialog.findChild<QLineEdit*>("1774");
                 EXPECT_EQ(edit->maxLength(), 64);
                 edit->setFocus();
                 // The characters are sent as key presses so that they pass through the edit's
                 // handling of typed input. The dot, slash, colon and asterisk are dropped and the
                 // five letters stay.
                 QTest::keyClicks(edit, "a.b/c:d*e");
                 EXPECT_EQ(edit->text(), QStringLiteral("abcde"));
                 // Choosing a listed symbol takes its name.
                 auto* list = dialog.findChild<QTreeWidget*>("1000");
                 // Row 1 is "Star" in name order. Its name replaces the whole typed text and is
                 // not added to it.
                 list->setCurrentItem(list->topLevelItem(1));
                 EXPECT_EQ(edit->text(), QStringLiteral("Star"));
                 Click(dialog, IDCANCEL);
             });
}
} // namespace
