#pragma once
// CProgettoSheet: the wizard window of a fuselage project. The project holds the data; the
// sheet shows its pages, paints the status bar at its top and asks the exit question
// before Cancel or the close box end it.
#include "controls/ContextDialog.h"

class CProgetto;

class CProgettoSheet : public CContextPropertySheet
{
    Q_OBJECT
public:
    static constexpr UINT kCaptionId = 102;
    static constexpr int kColourBarHeight = 3;

    explicit CProgettoSheet(CProgetto& project, QWidget* pParentWnd = nullptr);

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
