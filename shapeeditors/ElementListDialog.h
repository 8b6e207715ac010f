#pragma once
// CElementListDialog: the frame the hole (559) and split-line (561) editors share: the editor
// view over its placeholder, Esc aborting the editor's command, the green stripe, and Cancel
// asking before it drops changes and putting the element's list back.
#include <QDialog>

#include "platform/afx/String.h"
#include "platform/ui/Dialog.h"

class CShapeEditorWnd;

class CElementListDialog : public CDialog
{
    Q_OBJECT
public:
    int IsModified() const { return m_bModified; }

protected:
    CElementListDialog(UINT templateId, QWidget* parent);

    virtual CShapeEditorWnd* ListEditor() const = 0;
    // The element's list as it was when the dialog opened.
    virtual void RestoreBackup() = 0;
    void PlaceEditor();

    void OnCancel() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

    int m_bInitialised = 0;
    int m_bModified = 0;
};
