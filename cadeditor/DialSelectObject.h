#pragma once
// CDialSelectObject: dialog 319 "Select single object :", the choice of one object among
// those under the cursor. The chosen candidate blinks red and green in the view.
#include "controls/ContextDialog.h"
#include "platform/afx/Array.h"

#include <QTimer>

#include <memory>
#include <vector>

class CCadObject;
class CDrawingView;
class QTreeWidget;

// Dialog 319 over the view's candidates: the index chosen, -1 for Cancel.
int ChooseSingleObject(CDrawingView* view, const CDWordArray& ids, const CDWordArray& types);

class CDialSelectObject : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 319,
        IDC_LIST = 1000,
    };
    static constexpr int kBlinkMs = 250;
    explicit CDialSelectObject(QWidget* pParentWnd = nullptr);
    ~CDialSelectObject() override;

    // The candidates: object ids with their types, and the view whose objects they are.
    std::vector<int> m_ids;
    std::vector<int> m_types;
    CDrawingView* m_pView = nullptr;
    // The index into the candidate lists after OK; -1 when nothing was chosen.
    int m_nResult = -1;

    // One tick of the blink (timer 2).
    void OnBlink();
    int GetBlinkCount() const { return m_nBlink; }
    CCadObject* GetHighlight() const { return m_pHighlight.get(); }
    // Ends the blink and takes its image away.
    void done(int result) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void moveEvent(QMoveEvent* event) override;

private:
    void OnSelectionChanged();
    int SelectedIndex() const;

    QTreeWidget* m_pList = nullptr;
    QTimer m_timer;
    int m_nBlink = 0;
    std::unique_ptr<CCadObject> m_pHighlight;
    // The image last drawn in the view.
    std::unique_ptr<CCadObject> m_pShown;
};
