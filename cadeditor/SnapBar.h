#pragma once
// CSnapBar: the six toggle buttons SNAP, GRID, SMART, ORTHO, POLAR and OSNAP that sit on the
// main frame's band bar while a CAD drawing is active. Each runs the view's command and
// shows the state of the view's switch.
#include "controls/ContextDialog.h"
#include "platform/afx/AfxTypes.h"

#include <QPointer>

#include <functional>

class CGradientButton;
class CViewCad;

// What a snap bar reads and runs of its view: the switch of a button (0 SNAP ... 5 OSNAP),
// the view's command and giving the focus back.
struct CSnapBarSource
{
    std::function<int(int index)> switchOf;
    std::function<void(UINT command)> run;
    std::function<void()> focus;
};

class CSnapBar : public CContextDialog
{
    Q_OBJECT
public:
    // The view is not owned; the bar is a child widget of the parent.
    CSnapBar(CViewCad* view, QWidget* parent);
    // A bar of another view; the source's functions must not outlive the view.
    CSnapBar(const CSnapBarSource& source, QWidget* parent, UINT templateId);
    ~CSnapBar() override;

    // Every button's state and text colour from its switch (the argument is ignored).
    void Refresh(int);
    // Buttons whose state differs from the switch follow it; colours stay.
    void QuickRefresh();
    // The button of a control id (1877, 1457, 1464, 1458, 1459, 1461); null for others.
    CGradientButton* GetButton(int controlId) const;
    CViewCad* GetView() const;

    struct Entry
    {
        int control;
        const char* text;
        int x, width;
        UINT bitmap;
        UINT command;
    };
    static const Entry kEntries[6];

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int SwitchOf(int index) const;
    void OnButton(int index);

    CSnapBarSource m_source;
    QPointer<CViewCad> m_pView;
    CGradientButton* m_buttons[6] = {};
};
