#pragma once
// CProgettoSheet: the wizard window of a fuselage project. The project holds the data; the
// sheet shows its pages, paints the status bar at its top and asks the exit question
// before Cancel or the close box end it.
#include "controls/ContextDialog.h"

#include <memory>

class CProgetto;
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
};
