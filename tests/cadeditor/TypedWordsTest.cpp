// Everyday words typed into the real command pane: a text keeps the case typed, the ZOOM
// prompt takes points as window corners and numbers as factors, ZOOM A follows new
// objects, an unknown word is told, and counts of one read in the singular.
#include "CadEditorTestSupport.h"
#include "cadeditor/CadSnapSeams.h"
#include "platform/ui/StringTable.h"

#include <QTest>

namespace
{
class TypedWordsTest : public CadEditorTest
{
protected:
    void SetUp() override
    {
        frame = Show(DocumentWithLines({{0, 0, 100, 0}, {0, 0, 0, 50}}));
        view = frame->GetView();
        pane = frame->GetPane();
        curves = view->GetDrawing()->GetCurves();
    }
    // Types the text into the pane as keys and presses Enter.
    void Type(const char* text)
    {
        pane->setFocus();
        if (*text)
            QTest::keyClicks(pane, text);
        QTest::keyClick(pane, Qt::Key_Return);
    }
    CCadObject* Newest() const
    {
        for (int i = curves->GetSize() - 1; i >= 0; --i)
            if (CCadObject* o = curves->GetAt(i); o && !o->IsErased() && o->GetType() != CAD_OBJ_PRINT_AREA)
                return o;
        return nullptr;
    }

    CChildFrameCad* frame = nullptr;
    CViewCad* view = nullptr;
    CViewCad_EditPanel* pane = nullptr;
    CGVKCurves* curves = nullptr;
};
} // namespace

TEST_F(TypedWordsTest, TextKeepsTheCaseTypedWhileCommandWordsMatchWithout)
{
    // The command and its options typed in lower case still work.
    for (const char* line : {"text", "10,10", "5", "0", "Rib 3: Balsa, 2mm"})
        Type(line);
    CCadObject* text = Newest();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetType(), CAD_OBJ_TEXT);
    EXPECT_EQ(text->GetText(), CString("Rib 3: Balsa, 2mm"));
    EXPECT_EQ(view->m_nCommand, 0);
    // Back at "Command:" the keys are upper-cased again.
    QTest::keyClicks(pane, "line");
    EXPECT_EQ(pane->GetTypedText(), CString("LINE"));
}

TEST_F(TypedWordsTest, ZoomPromptTakesPointsAsCornersAndNumbersAsFactors)
{
    view->ZoomExtents();
    const CRectD before = view->GetVisibleWorldRect();
    // "0,0" and "50,25" are the two corners of the window.
    Type("ZOOM");
    Type("0,0");
    EXPECT_NE(view->m_nCommand, 0) << "the first corner waits for the second";
    Type("50,25");
    const CRectD window = view->GetVisibleWorldRect();
    EXPECT_LT(window.Width(), before.Width() * 0.75) << "zoomed in onto the window";
    EXPECT_GT(window.Width(), 40.0) << "not zoomed out 1000 times";
    EXPECT_LE(window.left, 1.0);
    EXPECT_GE(window.right, 49.0);

    // A bare number is a factor.
    const double width = view->GetVisibleWorldRect().Width();
    Type("ZOOM");
    Type("2");
    EXPECT_NEAR(view->GetVisibleWorldRect().Width(), width / 2, width * 0.02);
    EXPECT_EQ(view->m_nCommand, 0);
}

TEST_F(TypedWordsTest, ZoomAllFitsObjectsDrawnSinceTheLastExtents)
{
    Type("ZOOM");
    Type("A");
    const CRectD first = view->GetVisibleWorldRect();
    EXPECT_LT(first.right, 400.0);
    Type("LINE");
    Type("0,0");
    Type("900,600");
    Type("");
    Type("ZOOM");
    Type("A");
    const CRectD all = view->GetVisibleWorldRect();
    EXPECT_GE(all.right, 899.0) << "the new line is in the view";
    EXPECT_GE(all.top, 599.0);
    // Asked again with nothing new, the view stays as it is.
    Type("ZOOM");
    Type("A");
    const CRectD again = view->GetVisibleWorldRect();
    EXPECT_DOUBLE_EQ(again.left, all.left);
    EXPECT_DOUBLE_EQ(again.right, all.right);
}

TEST_F(TypedWordsTest, UnknownWordAtCommandIsTold)
{
    Type("FROBNICATE");
    EXPECT_NE(pane->GetText().Find("Unknown command \"FROBNICATE\"."), -1) << pane->GetText().GetString();
    EXPECT_EQ(view->m_nCommand, 0);
    // Inside a command an answer it does not take is asked again, not called unknown.
    Type("LINE");
    Type("FROBNICATE");
    EXPECT_EQ(pane->GetText().Find("Unknown command \"FROBNICATE\".", pane->GetText().GetLength() - 80), -1);
    EXPECT_NE(view->m_nCommand, 0);
}

TEST_F(TypedWordsTest, CountsOfOneReadInTheSingular)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Selected 1 objects", "Selected 1 object"},
        {"Moved 1 vertices", "Moved 1 vertex"},
        {"Selected 11 objects", "Selected 11 objects"},
        {"Moved 21 vertices", "Moved 21 vertices"},
        {"Copied 2.1 objects", "Copied 2.1 objects"},
        {"1 objects of 3 not copied", "1 object of 3 not copied"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CViewCad_EditPanel::SingularCounts(c.in), CString(c.out)) << c.in;
    view->PrintPaneMessage(FormatString(LoadResString(62937).GetString(), 1));
    EXPECT_NE(pane->GetText().Find("Selected 1 object"), -1);
    EXPECT_EQ(pane->GetText().Find("1 objects"), -1);
}

TEST(SnapMarkers, HalfSideIsHalfTheSizeOptionAndAtLeastThreePixels)
{
    const std::pair<int, int> cases[] = {{6, 3}, {10, 5}, {11, 5}, {4, 3}, {1, 3}, {0, 3}, {40, 20}};
    for (auto [size, half] : cases)
        EXPECT_EQ(SnapMarkerHalfSide(size), half) << size;
}
