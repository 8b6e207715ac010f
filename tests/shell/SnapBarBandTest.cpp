// The snap bar on the main frame's band: made for the active CAD drawing, handed to the next
// one, removed when no drawing is active.
#include "ShellTestHome.h"

#include "cadeditor/ChildFrameCad.h"
#include "cadeditor/SnapBar.h"
#include "cadeditor/ViewCad.h"
#include "shell/MainFrame.h"
#include "shell/ShellSeams.h"

#include <QApplication>
#include <QMdiArea>
#include <QToolBar>

namespace
{
using SnapBarBandTest = ShellHomeTest;
} // namespace

TEST_F(SnapBarBandTest, TheActiveDrawingHasTheOnlySnapBarOnTheBand)
{
    StoreLanguage(1);
    auto app = std::make_unique<CTestHollamApp>();
    app->m_strProgramFolder = program.c_str();
    app->InstallDocumentTemplates();
    ASSERT_TRUE(app->InitInstance());
    CMainFrame* frame = app->GetMainFrame();
    frame->show();
    ASSERT_TRUE(ShellSeams().newDocument(1));
    ASSERT_TRUE(PumpUntil([&] { return frame->GetActiveCadFrame() != nullptr; }));
    CViewCad* first = frame->GetActiveCadFrame()->GetView();
    auto* bar = dynamic_cast<CSnapBar*>(first->m_pSnapBar);
    ASSERT_NE(bar, nullptr);
    QToolBar* band = frame->FindBandBar();
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(bar->parentWidget(), band);
    EXPECT_EQ(band->findChildren<CSnapBar*>().size(), 1);

    ASSERT_TRUE(ShellSeams().newDocument(1));
    ASSERT_TRUE(PumpUntil([&] { return frame->GetActiveCadFrame()->GetView() != first; }));
    CViewCad* second = frame->GetActiveCadFrame()->GetView();
    EXPECT_EQ(first->m_pSnapBar, nullptr);
    ASSERT_NE(second->m_pSnapBar, nullptr);
    const QList<CSnapBar*> bars = band->findChildren<CSnapBar*>();
    ASSERT_EQ(bars.size(), 1);
    EXPECT_EQ(bars[0]->GetView(), second);

    frame->GetMdiArea()->closeAllSubWindows();
    ASSERT_TRUE(PumpUntil([&] { return frame->GetMdiArea()->subWindowList().isEmpty(); }));
    EXPECT_TRUE(band->findChildren<CSnapBar*>().isEmpty());
    app->ExitInstance();
}
