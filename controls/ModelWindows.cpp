/*
 * Connects the model's progress requests to windows. InstallModelWindows registers a factory that
 * calls MakeWindowProgress for a request, which picks one of two adapters by its kind. The model
 * then drives the adapter through Step and Refresh, whose false result asks it to stop.
 */
#include "controls/ModelWindows.h"

#include "controls/DialProgress.h"
#include "controls/DialUnitaMisuraWnd.h"
#include "controls/LoadingProgressDlg.h"
#include "platform/ui/MainWindow.h"
#include "platform/ui/StringTable.h"

namespace
{
// A bar and a status line; only repaints, so no input reaches a command meanwhile.
class CWorkingProgress : public CModelProgress
{
public:
    CWorkingProgress(const char* text, QWidget* owner) : m_dialog(text, owner) {}
    bool Step(long long done, long long total) override
    {
        m_dialog.SetProgress(done, total);
        // This kind cannot be stopped, so the answer is constantly true.
        return true;
    }
    bool Refresh() override
    {
        m_dialog.Refresh();
        return true;
    }

private:
    CDialProgress m_dialog;
};

// The percentage window, with its stop button when the request offers one. It disables
// the owner and handles the waiting events at every step.
class CLoadingProgress : public CModelProgress
{
public:
    CLoadingProgress(const CModelProgressRequest& request, QWidget* owner)
        : m_dialog(0, request.canStop ? TRUE : FALSE)
    {
        // Create comes before SetText, since OnInitDialog writes the default caption and would
        // replace the request's text.
        m_dialog.Create(owner);
        m_dialog.SetRange(0, kRange);
        if (!request.text.IsEmpty())
            SetText(request.text.GetString());
    }
    ~CLoadingProgress() override { m_dialog.DestroyWindow(); }
    bool Step(long long done, long long total) override
    {
        // Scales to 0 to 1000 in long long: 3 of 8 becomes 375. A total of zero or less shows 0
        // instead of dividing by it.
        m_dialog.SetPos(total > 0 ? static_cast<int>(done * kRange / total) : 0);
        return !m_dialog.IsCancelled();
    }
    bool Refresh() override
    {
        // Repaints without dispatching events, so the answer reflects clicks handled earlier, for
        // instance in Step.
        m_dialog.repaint();
        return !m_dialog.IsCancelled();
    }
    void SetText(const char* text) override { m_dialog.SetWindowText(text); }

private:
    static constexpr int kRange = 1000;
    CLoadingProgressDlg m_dialog;
};

} // namespace

std::unique_ptr<CModelProgress> MakeWindowProgress(const CModelProgressRequest& request, QWidget* owner)
{
    if (!owner)
        return nullptr;
    if (request.kind == CModelProgressRequest::kLoading)
        return std::make_unique<CLoadingProgress>(request, owner);
    return std::make_unique<CWorkingProgress>(request.text.GetString(), owner);
}

void InstallModelWindows()
{
    // The main window is looked up at the time of a request, not at installation; without one the
    // factory returns null.
    SetModelProgressFactory([](const CModelProgressRequest& request)
                            { return MakeWindowProgress(request, AfxGetMainWnd()); });
    InstallUnitDialog();
}
