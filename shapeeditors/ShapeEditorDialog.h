#pragma once
// CShapeEditorDialog: the host dialog of a shape editor window. A yellow stripe across the
// top, the editor laid over placeholder 1297, status line 1007, the command buttons, zoom
// and measure, the transparency slider, OK, Cancel and Help; Esc aborts the editor's
// command instead of closing, Alt keys are swallowed, the buttons' letters reach them
// without Alt, and the wheel zooms only over the editor. Cancel puts the drawing back from
// the snapshot taken when the dialog opened.
#include <QDialog>

#include "platform/afx/MemFile.h"
#include "platform/afx/String.h"
#include "platform/ui/Dialog.h"

#include <functional>
#include <map>
#include <vector>

class CShapeEditorWnd;
class CGVKCurves;
class CHoverButton;
class QAction;
class QCheckBox;
class QLabel;
class QMenuBar;
class QSlider;
class QHBoxLayout;
class QColor;
class QEvent;

// One entry of a menu given as data: a popup with its items, or a top-level item.
enum ShapeMenuKind
{
    kShapeMenuPopup,
    kShapeMenuItem,
    kShapeMenuEnd,
    kShapeMenuTopItem,
};
struct ShapeMenuEntry
{
    ShapeMenuKind kind;
    UINT id;
    const char* text;
};

// A command button: control id, caption with its letter, bitmap and tooltip string.
struct ShapeButton
{
    int id;
    const char* caption;
    UINT bitmap;
    UINT tooltip;
};

class CShapeEditorDialog : public CDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDC_PLACEHOLDER = 1297,
        IDC_STATUS = 1007,
        IDC_TRANSPARENCY = 1008,
        IDC_TRANSPARENCY_LABEL = 1023,
        IDC_UNDO = 1025,
        IDC_REDO = 1026,
        IDC_ZOOM_FIT = 1016,
        IDC_ZOOM_IN = 1017,
        IDC_ZOOM_OUT = 1018,
        IDC_MEASURE = 1019,
    };
    enum : UINT
    {
        ID_UNDO = 33152,
        ID_REDO = 33227,
        ID_ZOOM_FIT = 32773,
        ID_ZOOM_IN = 32774,
        ID_ZOOM_OUT = 32775,
        ID_MEASURE = 32791,
    };

    CShapeEditorDialog(UINT templateId, QWidget* parent);
    ~CShapeEditorDialog() override;

    CShapeEditorWnd* GetEditor() const { return m_pEditor; }
    // Runs a menu command or button of the dialog; false for an id it does not know.
    virtual bool OnCommand(UINT id);
    // The answer to the editor's messages 1026-1028.
    virtual LRESULT OnEditorMessage(UINT message);
    QAction* GetMenuAction(UINT id) const;
    QMenuBar* GetMenuBar() const { return m_pMenuBar; }
    // Set while a wheel zoom redraws.
    int m_bEraseBackground = 1;

protected:
    // Builds the controls: derived constructors call it once their editor exists.
    void BuildControls(CShapeEditorWnd* editor, const ShapeMenuEntry* menu, int menuCount,
                       const std::vector<ShapeButton>& commands, QWidget* extra);
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(QObject* target, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Between the snapshot and ResetCommand at the opening: the editor's selection and
    // reference objects.
    virtual void PrepareEditor() {}
    void PlaceEditor();

    CShapeEditorWnd* m_pEditor = nullptr;
    // The yellow stripe across the top.
    bool m_bStripe = true;
    CMemFile m_snapshot{1024};
    QLabel* m_pStatus = nullptr;
    QSlider* m_pSlider = nullptr;
    QLabel* m_pTransparencyLabel = nullptr;
    QMenuBar* m_pMenuBar = nullptr;
    QHBoxLayout* m_pBottomRow = nullptr;
    std::map<UINT, QAction*> m_actions;
    std::map<int, CHoverButton*> m_buttons;
    // Caption letter -> button id.
    std::map<int, int> m_mnemonics;
};

// A three-frame bitmap with the caption's letter, for a button whose bitmap is missing.
QImage MakeLetterBitmap(const char* caption);
// A bitmap command button with its tooltip and no focus; a missing bitmap is drawn from the
// letter of the caption (or of letter when given).
CHoverButton* MakeShapeButton(QWidget* parent, const ShapeButton& b, const char* letter = nullptr);

// What every editor host dialog shares, for those that are not built on CShapeEditorDialog.
// Zoom fit, zoom in, zoom out and measure on the editor, by button or menu id; false for
// any other id.
bool RunEditorViewCommand(CShapeEditorWnd* editor, UINT id);
// A key press the dialog keeps from its controls: Esc, after onEscape has run, or any key
// with Alt. False for every other event.
bool TakeEditorKey(QEvent* event, const std::function<void()>& onEscape);
// Lays the editor over the dialog's placeholder control and sets its scroll area to the
// client less a scroll bar; with growOnly, only when the drawing is smaller than that.
void PlaceEditorOver(QWidget* dialog, CShapeEditorWnd* editor, int placeholder, bool growOnly);
// The three-pixel stripe across the top of a dialog.
void PaintTopStripe(QWidget* dialog, const QColor& color);
// Drops the erased curves and clears both selections, as OK leaves the drawing.
void SettleCurves(CGVKCurves* curves);
