/*
 * Runs a modal dialog in which a spar's custom path points are edited on a drawing of the part
 * outline. Menu entries, buttons and plain letter keys all end in OnCommand, which starts an
 * action on the embedded editor widget or hands the id to the shared view commands. The editor
 * reports back through a callback that refreshes the status line. Edits go straight into the spar,
 * so the dialog copies its two point lists at opening and writes them back on Cancel.
 */
#include "shapeeditors/DialEditCustomPath.h"

#include "controls/DialogSizing.h"
#include "controls/HoverButton.h"
#include "controls/ResImages.h"
#include "drawing/CadDrawing.h"
#include "platform/ui/StringTable.h"
#include "project/Progetto.h"
#include "shapeeditors/ChildViewCustomPath.h"

#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

// A flat list that the constructor reads in order: a popup entry opens a menu, the items after it
// go into that menu until an end entry closes it, and top items sit directly on the menu bar.
// Moving an item past an end entry leaves it with no menu to appear in.
const ShapeMenuEntry kCustomPathMenu[] = {
    {kShapeMenuPopup, 0, "Control points"},
    {kShapeMenuItem, 32783, "Add a control point on custom Path\tCtrl+A"},
    {kShapeMenuItem, 32785, "Delete a control point\tCtrl+D"},
    {kShapeMenuEnd, 0, nullptr},
    {kShapeMenuPopup, 0, "Zoom"},
    {kShapeMenuItem, 32773, "Fit to screen\tCtrl+F"},
    {kShapeMenuItem, 32774, "Zoom In\tCtrl+E"},
    {kShapeMenuItem, 32775, "Zoom Out\tCtrl+O"},
    {kShapeMenuEnd, 0, nullptr},
    {kShapeMenuTopItem, 32791, "Measure"},
    {kShapeMenuTopItem, 32795, "3D Preview"},
};
const int kCustomPathMenuCount = static_cast<int>(std::size(kCustomPathMenu));

// The project, spar and outline pointers are kept but not owned, so they must outlive the dialog.
// A null project leaves the preview disabled, and a null spar skips the backup and restore of the
// lists.
CDialEditCustomPath::CDialEditCustomPath(CProgetto* project, CSpar* spar, CCadDrawing* outline,
                                         QWidget* parent)
    : CDialog(IDD, parent), m_pProject(project), m_pSpar(spar), m_pOutline(outline)
{
    setWindowTitle(QStringLiteral("Editing of Path of the actual Spar"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 6, 6, 6);
    m_pMenuBar = new QMenuBar(this);
    box->setMenuBar(m_pMenuBar);
    QMenu* popup = nullptr;
    for (int i = 0; i < kCustomPathMenuCount; ++i)
    {
        const ShapeMenuEntry& e = kCustomPathMenu[i];
        if (e.kind == kShapeMenuPopup)
        {
            popup = m_pMenuBar->addMenu(QString::fromUtf8(e.text));
            continue;
        }
        if (e.kind == kShapeMenuEnd)
        {
            popup = nullptr;
            continue;
        }
        auto* a = new QAction(QString::fromUtf8(e.text), this);
        a->setObjectName(QString::number(e.id));
        // The id is copied into the lambda by value, because the action fires long after the loop
        // has ended.
        const UINT id = e.id;
        connect(a, &QAction::triggered, this, [this, id] { OnCommand(id); });
        m_actions[id] = a;
        if (e.kind == kShapeMenuTopItem)
            m_pMenuBar->addAction(a);
        else if (popup)
            popup->addAction(a);
    }

    auto* top = new QHBoxLayout;
    top->setSpacing(2);
    auto addButton = [&](const ShapeButton& b)
    {
        auto* button = MakeShapeButton(this, b);
        // The letter after the ampersand becomes a key of its own. For example "&A" stores 65, the
        // code of A, which equals Qt::Key_A, so PreTranslateMessage can look up key->key()
        // directly.
        if (const char* amp = std::strchr(b.caption, '&'); amp && amp[1])
            m_mnemonics[QChar(amp[1]).toUpper().unicode()] = b.id;
        top->addWidget(button);
        const int id = b.id;
        connect(button, &QPushButton::clicked, this, [this, id] { OnCommand(static_cast<UINT>(id)); });
    };
    addButton({IDC_ADD_POINT, "&A", 473, 64448});
    addButton({IDC_DELETE_POINT, "&D", 549, 64449});
    top->addSpacing(10);
    addButton({IDC_ZOOM_FIT, "&F", 468, 64094});
    addButton({IDC_ZOOM_IN, "&E", 530, 64095});
    addButton({IDC_ZOOM_OUT, "&O", 470, 64096});
    top->addSpacing(6);
    addButton({IDC_MEASURE, "&Q", 476, 64127});
    top->addSpacing(10);
    addButton({IDC_PREVIEW, "&R", 480, 64158});
    top->addStretch(1);
    m_pTransparencyLabel = new QLabel(QStringLiteral("Transparency :"), this);
    SetDlgCtrlID(m_pTransparencyLabel, IDC_TRANSPARENCY_LABEL);
    top->addWidget(m_pTransparencyLabel);
    m_pSlider = new QSlider(Qt::Horizontal, this);
    SetDlgCtrlID(m_pSlider, IDC_TRANSPARENCY);
    m_pSlider->setMaximumWidth(130);
    top->addWidget(m_pSlider);
    box->addSpacing(3);
    box->addLayout(top);
    // An empty widget that takes the spare room in the layout. The editor is not in the layout;
    // PlaceEditor lays it over this area.
    auto* placeholder = new QWidget(this);
    SetDlgCtrlID(placeholder, IDC_PLACEHOLDER);
    placeholder->setMinimumSize(620, 310);
    box->addWidget(placeholder, 1);
    auto* bottom = new QHBoxLayout;
    m_pStatus = new QLabel(QStringLiteral("Static"), this);
    SetDlgCtrlID(m_pStatus, IDC_STATUS);
    bottom->addWidget(m_pStatus, 1);
    for (auto [id, text] :
         {std::pair<int, const char*>{IDOK, "OK"}, std::pair<int, const char*>{IDCANCEL, "Cancel"},
          std::pair<int, const char*>{IDHELP, "&Help"}})
        bottom->addWidget(MakeButton(id, text));
    box->addLayout(bottom);

    m_pEditor = new CChildViewCustomPath(project, spar, outline, this);
    m_pEditor->raise();
    // Set once m_pEditor holds the new editor, since OnEditorMessage reads the status text through
    // that pointer.
    m_pEditor->m_notify = [this](UINT message) { OnEditorMessage(message); };
    // Reacts when the handle is let go, so a drag invalidates the editor's cache once and not at
    // each step. Focus then returns to the editor, where the letter keys work.
    connect(m_pSlider, &QSlider::sliderReleased, this,
            [this]
            {
                m_pEditor->m_nTransparency = m_pSlider->value();
                m_pEditor->InvalidateCache();
                m_pEditor->setFocus();
            });
    // The preview shows through the project's 3D preview dialog; without one it stays off.
    const bool preview = CProgetto::HasPreviewDialog() && project;
    if (QWidget* b = GetDlgItem(IDC_PREVIEW))
        b->setEnabled(preview);
    if (QAction* a = GetMenuAction(ID_PREVIEW))
        a->setEnabled(preview);
}

CDialEditCustomPath::~CDialEditCustomPath()
{
    // Deleted here rather than with the remaining child widgets, so that the editor goes while the
    // members its callback uses still exist.
    delete m_pEditor;
    m_pEditor = nullptr;
}

QAction* CDialEditCustomPath::GetMenuAction(UINT id) const
{
    const auto it = m_actions.find(id);
    // Gives null for an id that has no menu entry, so callers test the result.
    return it == m_actions.end() ? nullptr : it->second;
}

void CDialEditCustomPath::PlaceEditor()
{
    PlaceEditorOver(this, m_pEditor, IDC_PLACEHOLDER, true);
}

BOOL CDialEditCustomPath::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pSlider->setRange(0, 255);
    m_pSlider->setValue(128);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setTickInterval(128);
    // Setting the slider's value in code does not emit sliderReleased, so the editor is given the
    // same starting value by hand.
    m_pEditor->m_nTransparency = 128;
    m_pEditor->m_nDefaultPrompt = 64447;
    // The copies are taken before the user can edit anything; OnCancel relies on them.
    if (m_pSpar)
    {
        m_openSide = m_pSpar->CustomPathPointsSideMM;
        m_openTop = m_pSpar->CustomPathPointsTopMM;
    }
    FitSheetToMainWindow(this);
    // The editor gets its place after the dialog has its size and before ZoomFit is called.
    PlaceEditor();
    m_pEditor->ResetCommand(false, false, false);
    OnEditorMessage(kMsgUndoStateChanged);
    m_pEditor->ZoomFit();
    m_pEditor->setFocus();
    return TRUE;
}

LRESULT CDialEditCustomPath::OnEditorMessage(UINT message)
{
    // Counts as handled, though this dialog has nothing to update for it. The result is 1 for a
    // known message and 0 for others.
    if (message == kMsgUndoStateChanged)
        return 1;
    if (message == kMsgStatusTextChanged)
    {
        if (m_pStatus)
            m_pStatus->setText(m_pEditor->m_strStatus.ToQString());
        return 1;
    }
    return 0;
}

bool CDialEditCustomPath::OnCommand(UINT id)
{
    // Menu entries and buttons have separate ids for the same action, so both are listed. Zoom and
    // measure ids fall through to the default case.
    switch (id)
    {
    case ID_ADD_POINT:
    case IDC_ADD_POINT:
        m_pEditor->StartAddControlPoint();
        return true;
    case ID_DELETE_POINT:
    case IDC_DELETE_POINT:
        m_pEditor->StartDeleteControlPoint();
        return true;
    case ID_PREVIEW:
    case IDC_PREVIEW:
        if (CProgetto::HasPreviewDialog())
            m_pEditor->Show3DPreview(this);
        return true;
    default:
        return RunEditorViewCommand(m_pEditor, id);
    }
}

void CDialEditCustomPath::OnOK()
{
    // Nothing to write back, as the spar already holds the edited points.
    EndDialog(IDOK);
}

void CDialEditCustomPath::OnCancel()
{
    // The lists go back to what they were when the dialog opened.
    if (m_pSpar)
    {
        m_pSpar->CustomPathPointsSideMM = m_openSide;
        m_pSpar->CustomPathPointsTopMM = m_openTop;
    }
    EndDialog(IDCANCEL);
}

BOOL CDialEditCustomPath::PreTranslateMessage(QObject* target, QEvent* event)
{
    // The editor's own keys are tried first, with a callback that aborts its running command; a
    // key taken there goes no further.
    if (TakeEditorKey(event, [this] { m_pEditor->AbortCommand(); }))
        return TRUE;
    if (event->type() != QEvent::KeyPress)
        return CDialog::PreTranslateMessage(target, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Letters act as commands only when the key goes to the editor or a widget inside it, and
    // presses with Ctrl go on to the base class. A target that is not a widget casts to null,
    // which isAncestorOf answers with false.
    if (!(key->modifiers() & Qt::ControlModifier) &&
        (target == m_pEditor || m_pEditor->isAncestorOf(qobject_cast<QWidget*>(target))))
    {
        const auto it = m_mnemonics.find(key->key());
        if (it != m_mnemonics.end())
        {
            if (QWidget* b = GetDlgItem(it->second); b && b->isEnabled())
                OnCommand(static_cast<UINT>(it->second));
            // The key is consumed even when its button is disabled: R with no preview available
            // does nothing and is not passed on.
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(target, event);
}

void CDialEditCustomPath::paintEvent(QPaintEvent* event)
{
    CDialog::paintEvent(event);
    PaintTopStripe(this, QColor(0, 255, 0));
}

void CDialEditCustomPath::resizeEvent(QResizeEvent* event)
{
    CDialog::resizeEvent(event);
    PlaceEditor();
}

void CDialEditCustomPath::showEvent(QShowEvent* event)
{
    CDialog::showEvent(event);
    PlaceEditor();
}

void CDialEditCustomPath::wheelEvent(QWheelEvent* event)
{
    // The flag is 0 only while the editor handles the wheel turn, so it must be set back before
    // leaving.
    m_bEraseBackground = 0;
    m_pEditor->OnMouseWheel(event->modifiers(), event->angleDelta().y(), event->globalPosition().toPoint());
    m_bEraseBackground = 1;
    event->accept();
}

INT_PTR RunEditCustomPath(CProgetto& project, CSpar& spar)
{
    CCadDrawing* outline = project.GetOutlineDrawing();
    // Without an outline to draw on, the dialog never opens and the caller gets the same answer as
    // for a cancelled edit.
    if (!outline || !outline->curves)
        return IDCANCEL;
    CDialEditCustomPath dialog(&project, &spar, outline);
    return dialog.DoModal();
}
