#pragma once
// The box project opened in the wizard: the twenty pages in a sheet shown offscreen, every
// message box recorded and answered, the page pipeline's steps recorded.
#include "BoxFixture.h"
#include "ModalRun.h"

#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "project/Progetto.h"
#include "wizard/ProgettoPageBase.h"
#include "wizard/ProgettoSheet.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class WizardTest : public BoxProjectTest
{
protected:
    void SetUp() override
    {
        BoxProjectTest::SetUp();
        SetMessageBoxHandler(
            [this](const CString& text, UINT)
            {
                messages.push_back(text.GetString());
                return answer;
            });
        CProgetto::SetPipelineStepRecorder(
            [this](int page, const char* step) {
                steps.push_back({page, step});
            });
        CProgetto::SetInitialFormersDialog({});
    }
    void TearDown() override
    {
        sheet.reset();
        project.reset();
        CProgetto::SetPipelineStepRecorder({});
        SetMessageBoxHandler({});
        SetFileChooserHandler({});
        SetSaveFileChooserHandler({});
        BoxProjectTest::TearDown();
    }
    // The box project with the wizard's twenty pages; false when it did not load.
    bool OpenWizard(const char* name = "box_marked")
    {
        project = OpenBox(name);
        if (!project)
            return false;
        sheet = std::make_unique<CProgettoSheet>(*project);
        sheet->AddWizardPages();
        return true;
    }
    // The wizard run modally while the actions play; its result.
    INT_PTR Run(std::function<void()> actions) { return RunModal(*sheet, std::move(actions)); }
    CProgettoPageBase* Page(int index) const { return sheet->GetProjectPage(index); }
    template <class P> P* PageAs(int index) const { return qobject_cast<P*>(Page(index)); }
    // Presses Next until the wizard reaches the page or stops moving.
    void NextUntil(int index)
    {
        for (int guard = 0; guard < 25 && sheet->GetActiveIndex() < index; ++guard)
        {
            const int before = sheet->GetActiveIndex();
            sheet->PressButton(PSBTN_NEXT);
            if (sheet->GetActiveIndex() == before)
                break;
        }
    }
    // Closes the popup menu that a command opens, after the command has opened it.
    static void ClosePopupSoon()
    {
        QTimer::singleShot(0,
                           []
                           {
                               if (QWidget* popup = QApplication::activePopupWidget())
                                   popup->close();
                           });
    }

public:
    struct Step
    {
        int page;
        std::string name;
    };

protected:
    std::unique_ptr<CProgetto> project;
    std::unique_ptr<CProgettoSheet> sheet;
    std::vector<std::string> messages;
    std::vector<Step> steps;
    int answer = IDOK;
};
