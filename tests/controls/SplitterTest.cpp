// The splitter that keeps its panes in the registry profile.
#include "controls/SavedSplitterWnd.h"

#include "platform/win/RegistryProfile.h"

#include "TempDir.h"

#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
// Points the configuration directory at a temporary one, so the stored pane values never touch the
// user's own settings and each test starts with none.
class SplitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Copies the old value into a string, because the pointer from getenv may not survive the
        // setenv that follows. The variable is set before the registry key, so the profile is
        // opened under the temporary directory.
        m_oldConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
        setenv("XDG_CONFIG_HOME", m_dir.path().c_str(), 1);
        CRegistryProfile::SetRegistryKey("TarnelTeam software", "hollamCam");
    }
    void TearDown() override
    {
        // An empty old value stands for a variable that was not set, so it is removed again and
        // not left as an empty string.
        if (m_oldConfig.empty())
            unsetenv("XDG_CONFIG_HOME");
        else
            setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
    }
    static CString Saved(int id)
    {
        return CRegistryProfile::GetProfileString("SplitterWnd", FormatString("Panes_%d", id));
    }
    static void Store(int id, const char* value)
    {
        CRegistryProfile::WriteProfileString("SplitterWnd", FormatString("Panes_%d", id), value);
    }
    // A stored value has four numbers: hidden column, size of the first pane, hidden row, size of
    // the second pane, with -1 for nothing hidden. ASSERT_EQ returns from its function, which must
    // therefore be void, so the numbers come back through out.
    static void Scan(const CString& value, int out[4])
    {
        ASSERT_EQ(std::sscanf(value, "%d %d %d %d", &out[0], &out[1], &out[2], &out[3]), 4)
            << value.GetString();
    }

    // A frame: the splitter fills a shown window of 500 x 300.
    std::unique_ptr<QWidget> Frame()
    {
        auto frame = std::make_unique<QWidget>();
        frame->resize(500, 300);
        return frame;
    }
    static void Show(QWidget* frame, CSavedSplitterWnd* splitter)
    {
        // The frame has no layout, so the splitter is sized to it by hand before it is shown.
        splitter->setGeometry(frame->rect());
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }

    TempDir m_dir;
    std::string m_oldConfig;
};
} // namespace

TEST_F(SplitterTest, FirstFrameStoresItsSizesWithNothingHidden)
{
    auto frame = Frame();
    auto* splitter = new CSavedSplitterWnd(0);
    splitter->Create(frame.get(), new QWidget, new QWidget, true, 59648);
    EXPECT_FALSE(splitter->HasSavedState());
    Show(frame.get(), splitter);
    splitter->setSizes({180, 300});
    // The splitter fits requested sizes to the room it really has, handle included, so the test
    // compares with what it reports and not with 180 and 300. They are read now because the next
    // line destroys the splitter.
    const QList<int> shown = splitter->sizes();
    frame.reset();

    int v[4];
    Scan(Saved(0), v);
    EXPECT_EQ(v[0], -1);
    EXPECT_EQ(v[1], shown[0]);
    EXPECT_EQ(v[2], -1);
    EXPECT_EQ(v[3], shown[1]);
}

TEST_F(SplitterTest, StoredHiddenColumnOpensHiddenAndComesBackWithItsWidth)
{
    // Column 1 is hidden, the panes are 120 and 200 wide, and no row is hidden.
    Store(0, "1 120 -1 200");
    auto frame = Frame();
    auto* splitter = new CSavedSplitterWnd(0);
    QWidget* left = new QWidget;
    QWidget* right = new QWidget;
    splitter->Create(frame.get(), left, right, true, 59648);
    ASSERT_TRUE(splitter->HasSavedState());
    // The state is loaded after Create, when the panes exist, and before the frame is shown.
    splitter->LoadState();
    Show(frame.get(), splitter);
    EXPECT_EQ(splitter->GetHiddenColumn(), 1);
    EXPECT_TRUE(right->isHidden());
    EXPECT_EQ(left->objectName(), "59648");
    EXPECT_EQ(right->objectName(), "59649") << "the hidden pane takes the id past the visible ones";

    splitter->TogglePane(0);
    EXPECT_EQ(splitter->GetHiddenColumn(), 1) << "another column while one is hidden does nothing";
    EXPECT_FALSE(left->isHidden());

    splitter->TogglePane(1);
    EXPECT_EQ(splitter->GetHiddenColumn(), -1);
    EXPECT_FALSE(right->isHidden());
    EXPECT_EQ(splitter->GetRememberedSize(1), 200);
    const QList<int> sizes = splitter->sizes();
    // The stored widths share the frame in their proportion.
    EXPECT_NEAR(static_cast<double>(sizes[1]) / sizes[0], 200.0 / 120.0, 0.05);
}

TEST_F(SplitterTest, HiddenPaneIsSavedAndIdsRenumber)
{
    auto frame = Frame();
    auto* splitter = new CSavedSplitterWnd(0);
    QWidget* left = new QWidget;
    QWidget* right = new QWidget;
    splitter->Create(frame.get(), left, right, true, 59648);
    Show(frame.get(), splitter);
    splitter->setSizes({150, 330});
    // Taken before hiding, because these are the widths to be saved: the hidden pane keeps its
    // former width, and the visible one is stored as it was before it took over the free room.
    const QList<int> before = splitter->sizes();
    splitter->HideColumn(0);
    EXPECT_TRUE(left->isHidden());
    // Visible panes are numbered first, so the right pane moves up to 59648 and the hidden left
    // one gets 59649.
    EXPECT_EQ(right->objectName(), "59648");
    EXPECT_EQ(left->objectName(), "59649");
    splitter->HideColumn(1);
    EXPECT_EQ(splitter->GetHiddenColumn(), 0) << "one hidden column at a time";
    splitter->HideRow(0);
    EXPECT_EQ(splitter->GetHiddenRow(), -1) << "a side-by-side splitter has no rows to hide";
    frame.reset();

    int v[4];
    Scan(Saved(0), v);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], before[0]);
    EXPECT_EQ(v[2], -1);
    EXPECT_EQ(v[3], before[1]);
}

TEST_F(SplitterTest, OuterAndInnerSplittersKeepSeparateValues)
{
    // Stored under id 1, this concerns the inner splitter alone: no hidden column, row 0 hidden,
    // sizes 150 and 90.
    Store(1, "-1 150 0 90");
    auto frame = Frame();
    auto* outer = new CSavedSplitterWnd(0);
    // The second pane is left null here and filled by AddSubSplitter below.
    outer->Create(frame.get(), new QWidget, nullptr, true, 59648);
    QWidget* view = new QWidget;
    QWidget* commandLine = new QWidget;
    CSavedSplitterWnd* inner = outer->AddSubSplitter(1, view, commandLine, false);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetId(), 1);
    EXPECT_EQ(outer->GetSubSplitter(1), inner);
    EXPECT_EQ(inner->objectName(), "59649") << "the nested splitter is the pane";
    EXPECT_EQ(view->objectName(), "59648");
    // The second row's id is 59648 + 16 = 59664, while a second column adds 1.
    EXPECT_EQ(commandLine->objectName(), "59664") << "rows count by 16";
    // Loading the outer splitter loads the nested one too: the inner row is found hidden below
    // without a call of its own.
    outer->LoadState();
    Show(frame.get(), outer);
    EXPECT_EQ(inner->GetHiddenRow(), 0);
    EXPECT_TRUE(view->isHidden());
    EXPECT_EQ(commandLine->objectName(), "59648");
    // The inner splitter is stacked, so the same TogglePane call acts on a row here and brings the
    // view back before saving.
    inner->TogglePane(0);
    EXPECT_FALSE(view->isHidden());
    frame.reset();

    int outerValues[4], innerValues[4];
    Scan(Saved(0), outerValues);
    Scan(Saved(1), innerValues);
    EXPECT_EQ(outerValues[0], -1);
    EXPECT_EQ(innerValues[2], -1);
    EXPECT_EQ(outerValues[2], -1);
}

TEST_F(SplitterTest, DamagedValueKeepsWhatCouldBeRead)
{
    // The first number can be read and takes effect; reading stops at "oops", and the size of pane
    // 1 stays at its default of 100.
    Store(0, "1 oops");
    auto frame = Frame();
    auto* splitter = new CSavedSplitterWnd(0);
    splitter->Create(frame.get(), new QWidget, new QWidget, true, 59648);
    splitter->LoadState();
    EXPECT_EQ(splitter->GetHiddenColumn(), 1);
    EXPECT_EQ(splitter->GetRememberedSize(1), 100);
}
