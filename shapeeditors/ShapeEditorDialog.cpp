/*
 * Builds and runs the common frame of the shape editors: menu, button row, transparency slider,
 * status line and an editor view laid over a placeholder. BuildControls must run before
 * OnInitDialog, which uses the editor and slider it stores. Menu actions, buttons and letter keys
 * all end in OnCommand, which forwards to the editor; the editor answers through m_notify, which
 * refreshes the undo state and status text. Edits go straight into the drawing's curves, so OK
 * only tidies them, while Cancel reloads the snapshot taken at the start. The free functions serve
 * dialogs outside this class too.
 */
#include "shapeeditors/ShapeEditorDialog.h"

#include "controls/DialogSizing.h"
#include "controls/HoverButton.h"
#include "controls/ResImages.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/gdi/Font.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"
#include "shapeeditors/ShapeEditorWnd.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

QImage MakeLetterBitmap(const char* caption)
{
    const char* amp = caption ? std::strchr(caption, '&') : nullptr;
    const QString letter = amp && amp[1] ? QString(QChar(amp[1])) : QString();
    QImage image(3 * 24, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QFont font(CFont::SubstituteFace("Verdana"));
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    const QColor faces[3] = {QColor(236, 236, 236), QColor(190, 190, 190), QColor(255, 255, 200)};
    for (int f = 0; f < 3; ++f)
    {
        // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so 23
        // fills a 24-pixel frame exactly: frame 1 covers x 24 to 47 and does not touch frame 2.
        const QRect r(f * 24, 0, 23, 23);
        p.fillRect(r, faces[f]);
        p.setPen(QColor(120, 120, 120));
        p.drawRect(r);
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, letter);
    }
    return image;
}

CHoverButton* MakeShapeButton(QWidget* parent, const ShapeButton& b, const char* letter)
{
    auto* button = new CHoverButton(parent);
    CDialog::SetDlgCtrlID(button, b.id);
    // When the bitmap cannot be loaded, a drawn one is registered under the same id and the load
    // is repeated, so registration has to come first.
    if (!button->LoadBitmap(b.bitmap))
    {
        RegisterResImage(b.bitmap, MakeLetterBitmap(letter ? letter : b.caption));
        button->LoadBitmap(b.bitmap);
    }
    button->setFixedSize(button->FrameSize());
    const CString tip = LoadResString(b.tooltip);
    button->SetToolTipText(&tip, TRUE);
    // A click must not take the focus from the editor, because the letter keys work only while the
    // editor or a child of it is the target.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

CShapeEditorDialog::CShapeEditorDialog(UINT templateId, QWidget* parent) : CDialog(templateId, parent) {}

CShapeEditorDialog::~CShapeEditorDialog() = default;

// Turns the menu table and button list into widgets and wires them to OnCommand. The editor is
// reparented to the dialog, so Qt deletes it along with the dialog.
void CShapeEditorDialog::BuildControls(CShapeEditorWnd* editor, const ShapeMenuEntry* menu, int menuCount,
                                       const std::vector<ShapeButton>& commands, QWidget* extra)
{
    m_pEditor = editor;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    m_pMenuBar = new QMenuBar(this);
    box->setMenuBar(m_pMenuBar);
    QMenu* popup = nullptr;
    auto makeAction = [this](UINT id, const char* text)
    {
        auto* a = new QAction(QString::fromUtf8(text), this);
        a->setObjectName(QString::number(id));
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_actions[id] = a;
        return a;
    };
    // The table is read in order with one current popup. An ordinary entry goes into that popup,
    // or becomes a separator when its id is 0; after an end entry, ordinary entries are ignored
    // until the next popup starts.
    for (int i = 0; i < menuCount; ++i)
    {
        const ShapeMenuEntry& e = menu[i];
        if (e.kind == kShapeMenuPopup)
            popup = m_pMenuBar->addMenu(QString::fromUtf8(e.text));
        else if (e.kind == kShapeMenuEnd)
            popup = nullptr;
        else if (e.kind == kShapeMenuTopItem)
            m_pMenuBar->addAction(makeAction(e.id, e.text));
        else if (popup && e.id == 0)
            popup->addSeparator();
        else if (popup)
            popup->addAction(makeAction(e.id, e.text));
    }

    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    auto addButton = [&](const ShapeButton& b)
    {
        auto* button = MakeShapeButton(this, b);
        // Stored by upper-case code, which equals Qt's key code for a letter: "&Z" is stored under
        // 90, the value of Qt::Key_Z. If two buttons share a letter, the one added later gets the
        // key.
        if (const char* amp = std::strchr(b.caption, '&'); amp && amp[1])
            m_mnemonics[QChar(amp[1]).toUpper().unicode()] = b.id;
        m_buttons[b.id] = button;
        top->addWidget(button);
        // Copied because b may refer to a temporary that is gone by the time the button is
        // clicked.
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(static_cast<UINT>(id)); });
    };
    addButton({IDC_UNDO, "&Z", 471, 64107});
    addButton({IDC_REDO, "&Y", 472, 64108});
    top->addSpacing(8);
    for (const ShapeButton& b : commands)
        addButton(b);
    top->addSpacing(8);
    addButton({IDC_ZOOM_FIT, "&F", 468, 64094});
    addButton({IDC_ZOOM_IN, "&E", 530, 64095});
    addButton({IDC_ZOOM_OUT, "&O", 470, 64096});
    top->addSpacing(8);
    addButton({IDC_MEASURE, "&Q", 476, 64127});
    top->addSpacing(12);
    m_pTransparencyLabel = new QLabel(QStringLiteral("Transparency :"), this);
    SetDlgCtrlID(m_pTransparencyLabel, IDC_TRANSPARENCY_LABEL);
    top->addWidget(m_pTransparencyLabel);
    m_pSlider = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(m_pSlider, IDC_TRANSPARENCY);
    m_pSlider->setMaximumWidth(160);
    top->addWidget(m_pSlider);
    top->addStretch(1);
    if (extra)
        top->addWidget(extra);
    box->addSpacing(3);
    box->addLayout(top);

    // Only reserves space in the layout. The editor itself is not in the layout and is moved over
    // this widget by PlaceEditor.
    auto* placeholder = new QWidget(this);
    SetDlgCtrlID(placeholder, IDC_PLACEHOLDER);
    placeholder->setMinimumSize(605, 245);
    box->addWidget(placeholder, 1);

    m_pBottomRow = new QHBoxLayout;
    m_pStatus = new QLabel(this);
    SetDlgCtrlID(m_pStatus, IDC_STATUS);
    m_pStatus->setMinimumWidth(200);
    m_pBottomRow->addWidget(m_pStatus, 1);
    for (auto [id, text] :
         {std::pair<int, const char*>{IDOK, "OK"}, std::pair<int, const char*>{IDCANCEL, "Cancel"},
          std::pair<int, const char*>{IDHELP, "Help"}})
        m_pBottomRow->addWidget(MakeButton(id, text));
    box->addLayout(m_pBottomRow);

    m_pEditor->setParent(this);
    m_pEditor->raise();
    m_pEditor->m_notify = [this](UINT message) { OnEditorMessage(message); };
    // Acts on release rather than on each slider step, so a drag invalidates the editor's cache
    // once. The focus then returns to the editor for its keys.
    connect(m_pSlider, &QSlider::sliderReleased, this,
            [this]
            {
                m_pEditor->m_nTransparency = m_pSlider->value();
                m_pEditor->InvalidateCache();
                m_pEditor->setFocus();
            });
}

// Gives null for an id that has no menu entry, so callers must test the result.
QAction* CShapeEditorDialog::GetMenuAction(UINT id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CShapeEditorDialog::PlaceEditor()
{
    PlaceEditorOver(this, m_pEditor, IDC_PLACEHOLDER, true);
}

// Moves the editor onto the placeholder and fits its scroll area to the visible size less the
// scroll bar. With growOnly, an area that is already large enough is kept: for a 600 by 400 view
// and a 16-pixel bar, 500 by 300 becomes 584 by 384, but 1000 by 800 stays.
void PlaceEditorOver(QWidget* dialog, CShapeEditorWnd* editor, int placeholder, bool growOnly)
{
    if (!editor)
        return;
    // Pending layout changes are applied first, otherwise the placeholder could still have its old
    // geometry.
    if (dialog->layout())
        dialog->layout()->activate();
    editor->PlaceOnControl(placeholder);
    const int bar = editor->ScrollBarThickness();
    const QSize client = editor->size();
    // The lower limit of 1 keeps the size positive when the view is no larger than the scroll bar.
    if (!growOnly || editor->GetTotalSize().width() < client.width() - bar ||
        editor->GetTotalSize().height() < client.height() - bar)
        editor->SetScrollSizes(QSize(std::max(1, client.width() - bar), std::max(1, client.height() - bar)));
}

BOOL CShapeEditorDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CCadDrawing* d = m_pEditor->GetEditedDrawing();
    // The transparency controls are shown only when the drawing has a background image to apply
    // them to.
    const bool image = d && d->background.HasImage();
    m_pTransparencyLabel->setVisible(image);
    m_pSlider->setVisible(image);
    m_pSlider->setRange(0, 255);
    m_pSlider->setValue(128);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setTickInterval(128);
    m_pEditor->m_nTransparency = 128;
    // The snapshot is taken before PrepareEditor, so Cancel also reverts whatever that step does
    // to the curves.
    m_snapshot.SetLength(0);
    m_snapshot.SeekToBegin();
    if (d && d->curves)
        d->curves->Save(&m_snapshot, FALSE, FALSE);
    PrepareEditor();
    FitSheetToMainWindow(this);
    PlaceEditor();
    m_pEditor->ResetCommand(false, false, false);
    // Undo is reset after the preparation and before the buttons are refreshed, so they start from
    // the new undo state.
    if (d)
        d->ResetUndo(100);
    OnEditorMessage(kMsgUndoStateChanged);
    // Fitting depends on the view's size, so it follows PlaceEditor.
    m_pEditor->ZoomFit();
    m_pEditor->setFocus();
    return TRUE;
}

// Returns 1 for a message it handled and 0 otherwise. The undo and redo menu entries are optional,
// so each is looked up and tested before use.
LRESULT CShapeEditorDialog::OnEditorMessage(UINT message)
{
    if (message == kMsgUndoStateChanged)
    {
        const bool undo = m_pEditor->CanUndo();
        const bool redo = m_pEditor->CanRedo();
        if (QAction* a = GetMenuAction(ID_UNDO))
            a->setEnabled(undo);
        if (QAction* a = GetMenuAction(ID_REDO))
            a->setEnabled(redo);
        if (QWidget* b = GetDlgItem(IDC_UNDO))
            b->setEnabled(undo);
        if (QWidget* b = GetDlgItem(IDC_REDO))
            b->setEnabled(redo);
        return 1;
    }
    if (message == kMsgStatusTextChanged)
    {
        if (m_pStatus)
            m_pStatus->setText(m_pEditor->m_strStatus.ToQString());
        return 1;
    }
    return 0;
}

bool CShapeEditorDialog::OnCommand(UINT id)
{
    switch (id)
    {
    case ID_UNDO:
    case IDC_UNDO:
        m_pEditor->Undo();
        return true;
    case ID_REDO:
    case IDC_REDO:
        m_pEditor->Redo();
        return true;
    default:
        return RunEditorViewCommand(m_pEditor, id);
    }
}

// Handles the view commands for a given editor, taking the menu id and the button id of each
// alike. False means the id is not one of them and nothing was done.
bool RunEditorViewCommand(CShapeEditorWnd* editor, UINT id)
{
    using D = CShapeEditorDialog;
    switch (id)
    {
    case D::ID_ZOOM_FIT:
    case D::IDC_ZOOM_FIT:
        editor->ZoomFit();
        return true;
    case D::ID_ZOOM_IN:
    case D::IDC_ZOOM_IN:
        editor->Zoom(1.5, false);
        return true;
    case D::ID_ZOOM_OUT:
    case D::IDC_ZOOM_OUT:
        // Near enough the inverse of 1.5: one step in and one step out give a factor of
        // 0.99999999.
        editor->Zoom(0.66666666, false);
        return true;
    case D::ID_MEASURE:
    case D::IDC_MEASURE:
        editor->StartMeasure();
        return true;
    default:
        return false;
    }
}

void CShapeEditorDialog::OnOK()
{
    CCadDrawing* d = m_pEditor->GetEditedDrawing();
    if (d && d->curves)
        SettleCurves(d->curves.get());
    EndDialog(IDOK);
}

// Erased curves are purged before the selection is cleared, so the drawing is left without either.
void SettleCurves(CGVKCurves* curves)
{
    curves->PurgeErased();
    curves->SelectAll(FALSE, 0);
    curves->SelectAll(FALSE, 1);
}

void CShapeEditorDialog::OnCancel()
{
    // The question appears only when there is something to undo, and only No keeps the dialog
    // open.
    if (m_pEditor->CanUndo() && AfxMessageBox(64072, MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    CCadDrawing* d = m_pEditor->GetEditedDrawing();
    // An empty snapshot means no curves were saved at the start, so the present ones are left as
    // they are.
    if (d && d->curves && m_snapshot.GetLength() > 0)
    {
        // Saving left the position at the end of the data, so it is rewound before reading.
        m_snapshot.SeekToBegin();
        d->curves->DeleteContents();
        d->curves->Load(&m_snapshot, FALSE, TRUE, FALSE, FALSE);
        d->curves->SelectAll(FALSE, 0);
        d->curves->SelectAll(FALSE, 1);
    }
    EndDialog(IDCANCEL);
}

BOOL CShapeEditorDialog::PreTranslateMessage(QObject* target, QEvent* event)
{
    // Escape is taken here and aborts the editor's command, so it does not reach the base class
    // and close the dialog.
    if (TakeEditorKey(event, [this] { m_pEditor->AbortCommand(); }))
        return TRUE;
    if (event->type() != QEvent::KeyPress)
        return CDialog::PreTranslateMessage(target, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The buttons' letters, as the dialog's mnemonics, while the editor holds the focus.
    if (!(key->modifiers() & Qt::ControlModifier) &&
        (target == m_pEditor || m_pEditor->isAncestorOf(qobject_cast<QWidget*>(target))))
    {
        const auto it = m_mnemonics.find(key->key());
        if (it != m_mnemonics.end())
        {
            // The letter of a disabled or hidden button runs nothing but is still swallowed, so it
            // never acts as ordinary input to the editor.
            if (QWidget* b = GetDlgItem(it->second); b && b->isEnabled() && b->isVisible())
                OnCommand(static_cast<UINT>(it->second));
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(target, event);
}

void CShapeEditorDialog::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    if (m_bStripe)
        PaintTopStripe(this, QColor(255, 255, 0));
}

// Returns true when the key press must go no further. Escape runs the callback; any key pressed
// with Alt is taken without running anything.
bool TakeEditorKey(QEvent* event, const std::function<void()>& onEscape)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape)
    {
        onEscape();
        return true;
    }
    return (key->modifiers() & Qt::AltModifier) != 0;
}

void PaintTopStripe(QWidget* dialog, const QColor& color)
{
    // Callers paint this after the base class's paintEvent, so the stripe lies on top of what that
    // drew.
    QPainter p(dialog);
    p.fillRect(QRect(0, 0, dialog->width(), 3), color);
}

void CShapeEditorDialog::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    PlaceEditor();
}

// The layout does not manage the editor, so it is placed again on showing as well as on each
// resize.
void CShapeEditorDialog::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    PlaceEditor();
}

void CShapeEditorDialog::wheelEvent(QWheelEvent* event)
{
    // Background erasing is switched off only while the editor handles the wheel, and the flag is
    // always 1 afterwards.
    m_bEraseBackground = 0;
    m_pEditor->OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint());
    m_bEraseBackground = 1;
    // Accepting the event stops Qt from passing it on to a parent widget.
    event->accept();
}
