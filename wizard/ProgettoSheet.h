#pragma once
// CProgettoSheet: the wizard window of a fuselage project. The project holds the data; the
// sheet shows its pages, paints the status bar at its top and asks the exit question
// before Cancel or the close box end it.
#include "controls/ContextDialog.h"

#include <memory>
#include <vector>

class CProgetto;
class CProgettoPageBase;
class QMenu;

class CProgettoSheet : public CContextPropertySheet
{
    Q_OBJECT
public:
    static constexpr UINT kCaptionId = 102;
    static constexpr int kColourBarHeight = 3;

    // The commands of the save menu (207).
    enum : UINT
    {
        ID_PROJECT_SAVE = 32828,
        ID_PROJECT_SAVE_AS = 32829,
        ID_PROJECT_SAVE_COPY_AS = 32830,
        ID_PROJECT_RENAME_AND_SAVE = 32831,
    };

    explicit CProgettoSheet(CProgetto& project, QWidget* pParentWnd = nullptr);
    ~CProgettoSheet() override;

    // Builds the twenty pages in wizard order; the sheet owns them.
    void AddWizardPages();
    // Adds a page at the next wizard index.
    void AddProjectPage(CProgettoPageBase* page);
    CProgettoPageBase* GetProjectPage(int index) const;
    // Shows the page where the project's last page move ended; a move refused on the
    // General page puts the keyboard focus into the project name.
    void ShowProjectPage();

    // The save menu at the cursor; the chosen command runs.
    void ShowSaveMenu();
    // Its items, each carrying its command id as data.
    std::unique_ptr<QMenu> MakeSaveMenu();
    // Runs a save command; false for another id or when nothing was saved.
    bool OnSaveCommand(UINT id);

    CProgetto& GetProject() const { return m_project; }
    // Stores the index (limited to 0 .. 2) and repaints the bar at once.
    void SetStatusColour(int index);
    // Red, yellow or green for the indices 0, 1 and 2.
    static QColor StatusColourRgb(int index);

protected:
    BOOL OnInitDialog() override;
    // Cancel, Escape and the close box end the wizard only when the exit question allows it.
    void OnCancel() override;
    void paintEvent(QPaintEvent* event) override;

private:
    CProgetto& m_project;
    std::vector<std::unique_ptr<CProgettoPageBase>> m_ownedPages;
};

// Runs the wizard on the project, from the project's active page; the sheet's result
// (ID_WIZFINISH after Finish, IDCANCEL otherwise).
INT_PTR RunProjectWizard(CProgetto& project, QWidget* parent = nullptr);
