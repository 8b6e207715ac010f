/*
 * Wraps a rich-text control in a dialog and drives it by command ids. The menu and toolbar tables
 * become one shared action per id; a triggered action reaches RunCommand, which handles a few ids
 * itself and sends the rest to the control under the number found in kForwards. State comes back
 * by two routes: Qt signals refresh the enabled and checked items, and the notify callback moves
 * the style, font and size combos to match the caret. m_rtf keeps the caller's bytes until
 * StoreText replaces them, and m_bConfirmed records whether the user accepted the text.
 */
#include "cadeditor/DialRichTextEditor.h"

#include "cadeditor/DialogUnits.h"
#include "platform/richtext/Ter.h"
#include "platform/richtext/TerCommands.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace
{
// The entries form a flat stream: kPopup opens a menu on the menu bar, the kItem entries after it
// belong to that menu, and kEnd closes it. An item with id 0 is a separator.
enum MenuKind
{
    kPopup,
    kItem,
    kEnd,
};
struct MenuEntry
{
    MenuKind kind;
    UINT id;
    const char* text;
};
const MenuEntry kMenu3[] = {
#include "resources/menus/RichTextEditor.inc"
};
// Command ids in button order; 0 stands for a separator and a negative id ends the list. The
// style, font-name and size combos must be listed, because later code uses their pointers without
// a null test.
const int kToolBar129[] = {
#include "resources/menus/RichTextToolbar.inc"
};

enum : UINT
{
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_SAVE_AS = 57604,
    ID_END_OF_FILE = 53613,
    ID_PAGE_MODE = 53674,
    ID_EDIT_STYLE = 32786,
};

// Menu commands passed on to the control, with its command number.
struct Forward
{
    UINT id;
    UINT ter;
};
// UpdateCommandStates asks the control about the number on the right, and RunCommand sends it. An
// id that has no row here and is not among the few that are always enabled stays disabled, so
// RunCommand returns before acting on it.
constexpr Forward kForwards[] = {
    {57600, TER_NEW},
    {57601, TER_OPEN},
    {57604, TER_SAVE_AS},
    {32798, TER_PAGE_SETUP},
    {53643, TER_PRINT},
    {53717, TER_PRINT_PREVIEW},
    {53638, TER_UNDO},
    {32781, TER_REDO},
    {53628, TER_CUT},
    {53629, TER_COPY},
    {53630, TER_PASTE},
    {53631, TER_PASTE_SPECIAL},
    {53685, TER_PICT_SIZE},
    {53625, TER_SELECT_ALL},
    {53671, TER_REPAGINATE},
    {53673, TER_EDIT_SECT},
    {53694, TER_TABLE_INSERT},
    {53695, TER_TABLE_INSERT_ROW},
    {32797, TER_TABLE_SPLIT_CELL},
    {53697, TER_TABLE_MERGE_CELLS},
    {53698, TER_TABLE_DEL_CELLS},
    {53700, TER_TABLE_ROW_POS},
    {53701, TER_TABLE_CELL_BORDER},
    {53702, TER_TABLE_CELL_SHADING},
    {53699, TER_TABLE_SHOW_GRID},
    {53623, TER_COPY_BLOCK},
    {53624, TER_MOVE_BLOCK},
    {53615, TER_INSERT_AFTER},
    {53616, TER_INSERT_BEFORE},
    {53617, TER_DEL_LINE},
    {53619, TER_JOIN_LINE},
    {53618, TER_SPLIT_LINE},
    {32778, TER_EDIT_HDR_FTR},
    {32786, TER_EDIT_STYLE},
    {53674, TER_PAGE_MODE},
    {53680, TER_RULER},
    {59392, TER_TOOL_BAR},
    {59393, TER_STATUS_RIBBON},
    {53692, TER_SHOW_PARA_MARK},
    {53710, TER_HYPERLINK_CURSOR},
    {53686, TER_SHOW_HIDDEN},
    {53744, TER_PAGE_BORDER},
    {32779, TER_VIEW_HDR_FTR},
    {53670, TER_PAGE_BREAK},
    {53672, TER_SECT_BREAK},
    {53675, TER_COL_BREAK},
    {53632, TER_PICT_FROM_FILE},
    {53693, TER_INSERT_OBJECT},
    {53718, TER_FRAME},
    {53726, TER_DRAW_OBJECT},
    {53647, TER_CHAR_NORMAL},
    {53648, TER_BOLD_ON},
    {53649, TER_ULINE_ON},
    {53688, TER_ULINED_ON},
    {53650, TER_ITALIC_ON},
    {53652, TER_SUPSCR_ON},
    {53653, TER_SUBSCR_ON},
    {53651, TER_STRIKE_ON},
    {53687, TER_HIDDEN_ON},
    {53689, TER_PROTECT_ON},
    {53655, TER_FONTS},
    {53654, TER_COLOR},
    {53711, TER_BK_COLOR},
    {53656, TER_PARA_NORMAL},
    {53657, TER_CENTER},
    {53658, TER_RIGHT_JUSTIFY},
    {53663, TER_JUSTIFY},
    {53661, TER_DOUBLE_SPACE},
    {53659, TER_LEFT_INDENT},
    {53660, TER_RIGHT_INDENT},
    {53662, TER_HANGING_INDENT},
    {53666, TER_CLEAR_TAB},
    {53667, TER_CLEAR_ALL_TABS},
    {53691, TER_PARA_BORDER},
    {53633, TER_SEARCH},
    {53634, TER_SEARCH_FOR},
    {53635, TER_SEARCH_BACK},
    {53636, TER_REPLACE},
    {53610, TER_BEGIN_LINE},
    {53611, TER_END_LINE},
    {53612, TER_BEGIN_FILE},
    {53620, TER_NEXT_WORD},
    {53621, TER_PREV_WORD},
    {53613, TER_END_FILE},
    {53646, TER_JUMP},
    {53690, TER_PROTECT_LOCK},
};

// The first match wins. Null means the control has no command for the id, so callers must test the
// result.
const Forward* FindForward(UINT id)
{
    for (const Forward& f : kForwards)
        if (f.id == id)
            return &f;
    return nullptr;
}

// Labels of the toolbar's buttons that have no menu item.
struct ButtonText
{
    UINT id;
    const char* text;
};
// For a command that is also in the menu, the string becomes only the icon text of the shared
// action, so the menu keeps its full wording.
constexpr ButtonText kButtonTexts[] = {
    {57600, "New"},  {57601, "Open"},  {57603, "Save"}, {57607, "Print"}, {53717, "View"},  {57635, "Cut"},
    {57634, "Copy"}, {57637, "Paste"}, {53638, "Undo"}, {32781, "Redo"},  {53694, "Table"}, {53648, "B"},
    {53650, "I"},    {53649, "U"},     {53654, "A"},    {53711, "Bg"},    {57664, "?"},
};

// Buttons drawn with the style's own pictures.
struct StandardButton
{
    UINT id;
    QStyle::StandardPixmap pixmap;
};
const StandardButton kStandardButtons[] = {
    {57600, QStyle::SP_FileIcon},
    {57601, QStyle::SP_DirOpenIcon},
    {57603, QStyle::SP_DialogSaveButton},
    {53717, QStyle::SP_FileDialogContentsView},
    {53638, QStyle::SP_ArrowBack},
    {32781, QStyle::SP_ArrowForward},
    {57664, QStyle::SP_TitleBarContextHelpButton},
};

// The paragraph buttons show their alignment: four lines set left, centred or right.
QIcon AlignmentIcon(Qt::Alignment alignment)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    const int lengths[] = {14, 9, 14, 7};
    for (int i = 0; i < 4; ++i)
    {
        const int w = lengths[i];
        // Column 1 is the left edge and column 14 the right one. The 9-pixel line runs from 1 to 9
        // when set left, from 6 to 14 when set right, and from 3 to 11 when centred, as (16 - 9) /
        // 2 is 3.
        const int x = alignment == Qt::AlignLeft ? 1 : alignment == Qt::AlignRight ? 15 - w : (16 - w) / 2;
        p.drawLine(x, 3 + 3 * i, x + w - 1, 3 + 3 * i);
    }
    return QIcon(pixmap);
}

// Cuts a menu text at its tab, after which the shortcut is written, and drops the mnemonic marks:
// "&Bold\tCtrl+B" gives "Bold".
QString ToolTipOf(const char* menuText)
{
    QString t = QString::fromUtf8(menuText);
    const qsizetype tab = t.indexOf('\t');
    if (tab >= 0)
        t.truncate(tab);
    t.remove('&');
    return t;
}

// Parallel to kZoomValues: entry i of both must mean the same zoom. BuildToolBar preselects entry
// 2, which is 100%, so a reordered list needs that index changed too.
const char* const kZoomTexts[] = {"200%", "150%", "100%", "75%", "50%", "25%", "10%"};
constexpr int kZoomValues[] = {200, 150, 100, 75, 50, 25, 10};
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
} // namespace

CDialRichTextEditor::CDialRichTextEditor(QWidget* pParentWnd, QByteArray rtf)
    : CDialog(IDD, pParentWnd), m_rtf(std::move(rtf))
{
    setWindowTitle(QStringLiteral("RTF Editor"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    SetDialogUnitsFont(this);
    resize(DialogUnitsRect(0, 0, 606, 330).size());

    // The control has to exist first: filling the style combo and refreshing the commands further
    // down both ask it for data.
    m_pTer = new CTer(this);
    m_pTer->Create(0, DialogUnitsRect(0, 15, 605, 315), this, IDC_TER);
    // The menu must be built before the toolbar. CommandAction keeps the text of the first request
    // for an id, so in the other order the menu items would show button captions such as "B".
    BuildMenu();
    BuildToolBar();

    auto* host = new QWidget(this);
    SetDlgCtrlID(host, IDC_TOOLBAR_HOST);
    auto* hostLayout = new QVBoxLayout(host);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->addWidget(m_pToolBar);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(m_pMenuBar);
    layout->addWidget(host);
    layout->addWidget(m_pTer, 1);
    // Qt's buttons are wider than the template's: the window opens wide enough for the strip.
    resize(std::max(width(), m_pToolBar->sizeHint().width()), height());

    FillStyleCombo();
    // FillStyleCombo keeps the previous row, which is -1 on a combo that was empty, so the first
    // style has to be selected here.
    if (m_pStyle->count() > 0)
        m_pStyle->setCurrentIndex(0);
    // Ruler and status bar, as the control offers them.
    m_pTer->SendTerCommand(TER_RULER);
    m_pTer->SendTerCommand(TER_STATUS_RIBBON);
    // Installed only once the combos exist, because OnTerNotify writes to them, and before the
    // text is loaded, so that notifications raised by the load can already reach them.
    m_pTer->SetNotifyCallback([this](int code, int kind, const void* data)
                              { return OnTerNotify(code, kind, data); });
    if (!m_rtf.isEmpty())
        m_pTer->SetTextFromMemory(m_rtf);
    else
        m_pTer->ClearText();

    // Connected after the text is in, so the load does not run UpdateCommandStates for each
    // signal; the call at the end brings the items up to date once.
    for (auto signal :
         {&QTextEdit::cursorPositionChanged, &QTextEdit::selectionChanged, &QTextEdit::textChanged})
        connect(m_pTer, signal, this, &CDialRichTextEditor::UpdateCommandStates);
    connect(m_pTer, &QTextEdit::currentCharFormatChanged, this, [this] { UpdateCommandStates(); });
    connect(m_pTer, &QTextEdit::undoAvailable, this, [this] { UpdateCommandStates(); });
    connect(m_pTer, &QTextEdit::redoAvailable, this, [this] { UpdateCommandStates(); });
    UpdateCommandStates();
}

// The menu bar, toolbar and actions have Qt parents, which delete them, so nothing is freed by
// hand.
CDialRichTextEditor::~CDialRichTextEditor() = default;

// Makes the action on the first request for an id; a later call returns the same action and
// ignores its text. A menu item and its button therefore share one enabled and checked state.
QAction* CDialRichTextEditor::CommandAction(UINT id, const char* text)
{
    const auto it = m_actions.find(id);
    if (it != m_actions.end())
        return it->second;
    auto* action = new QAction(QString::fromUtf8(text), this);
    action->setObjectName(QString::number(id));
    connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    m_actions.emplace(id, action);
    return action;
}

void CDialRichTextEditor::BuildMenu()
{
    m_pMenuBar = new QMenuBar(this);
    QMenu* popup = nullptr;
    for (const MenuEntry& e : kMenu3)
    {
        if (e.kind == kPopup)
        {
            popup = m_pMenuBar->addMenu(QString::fromUtf8(e.text));
            // Catches changes in the control that raised none of the signals connected in the
            // constructor.
            connect(popup, &QMenu::aboutToShow, this, &CDialRichTextEditor::UpdateCommandStates);
        }
        else if (e.kind == kEnd)
            popup = nullptr;
        else if (popup && e.id == 0)
            popup->addSeparator();
        else if (popup)
            popup->addAction(CommandAction(e.id, e.text));
    }
}

void CDialRichTextEditor::BuildToolBar()
{
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QString::number(0xE800));
    m_pToolBar->setIconSize(QSize(16, 16));
    auto makeCombo = [this](int id, int width)
    {
        auto* combo = new QComboBox(m_pToolBar);
        SetDlgCtrlID(combo, id);
        combo->setFixedWidth(width);
        // Tab does not stop at the combos; they take the focus on a click.
        combo->setFocusPolicy(Qt::ClickFocus);
        return combo;
    };
    for (const int id : kToolBar129)
    {
        if (id < 0)
            break;
        if (id == 0)
        {
            m_pToolBar->addSeparator();
            continue;
        }
        // Each combo case ends with continue, which moves on to the next id. Only ids that match
        // no combo leave the switch and reach the button code below it.
        switch (id)
        {
        case ID_ZOOM_COMBO:
            m_pZoom = makeCombo(id, 60);
            for (size_t i = 0; i < std::size(kZoomTexts); ++i)
                m_pZoom->addItem(QString::fromLatin1(kZoomTexts[i]), kZoomValues[i]);
            m_pZoom->setCurrentIndex(2);
            // Qt emits activated only for a choice made by the user. The code can therefore set a
            // combo's index to follow the caret without sending the value back to the control.
            connect(m_pZoom, &QComboBox::activated, this, &CDialRichTextEditor::OnZoomChosen);
            m_pToolBar->addWidget(m_pZoom);
            continue;
        case ID_STYLE_COMBO:
            m_pStyle = makeCombo(id, 120);
            connect(m_pStyle, &QComboBox::activated, this, &CDialRichTextEditor::OnStyleChosen);
            m_pToolBar->addWidget(m_pStyle);
            continue;
        case ID_FONT_NAME_COMBO:
        {
            m_pFontName = makeCombo(id, 150);
            QStringList families;
            // Only public families that scale smoothly are offered. Each name is listed once,
            // sorted without regard to case, and drawn in its own face.
            for (const QString& family : QFontDatabase::families())
                if (!QFontDatabase::isPrivateFamily(family) && QFontDatabase::isSmoothlyScalable(family))
                    families.push_back(family);
            families.sort(Qt::CaseInsensitive);
            families.removeDuplicates();
            for (const QString& family : families)
            {
                m_pFontName->addItem(family);
                QFont face(family);
                face.setPointSize(9);
                m_pFontName->setItemData(m_pFontName->count() - 1, face, Qt::FontRole);
            }
            QPalette palette = m_pFontName->view()->palette();
            palette.setColor(QPalette::Highlight, QColor(255, 255, 187));
            palette.setColor(QPalette::HighlightedText, QColor(17, 39, 198));
            m_pFontName->view()->setPalette(palette);
            connect(m_pFontName, &QComboBox::activated, this, &CDialRichTextEditor::OnFontNameChosen);
            m_pToolBar->addWidget(m_pFontName);
            continue;
        }
        case ID_FONT_SIZE_COMBO:
            m_pFontSize = makeCombo(id, 60);
            for (int size : kSizes)
                m_pFontSize->addItem(QString::number(size), size);
            connect(m_pFontSize, &QComboBox::activated, this, &CDialRichTextEditor::OnFontSizeChosen);
            m_pToolBar->addWidget(m_pFontSize);
            continue;
        default:
            break;
        }
        const UINT command = static_cast<UINT>(id);
        const char* label = "";
        for (const ButtonText& b : kButtonTexts)
            if (b.id == command)
                label = b.text;
        QAction* action = CommandAction(command, label);
        action->setIconText(QString::fromUtf8(label));
        // The action's text is the menu wording where the command has a menu item, so the tip
        // names the command even when the caption is a single letter.
        action->setToolTip(ToolTipOf(action->text().toUtf8().constData()));
        const Qt::Alignment alignment = command == 53656   ? Qt::AlignLeft
                                        : command == 53657 ? Qt::AlignHCenter
                                        : command == 53658 ? Qt::AlignRight
                                                           : Qt::Alignment();
        QIcon icon = alignment ? AlignmentIcon(alignment) : QIcon();
        // A style picture replaces an alignment icon if an id has both; a command with neither
        // gets a text-only button.
        for (const StandardButton& b : kStandardButtons)
            if (b.id == command)
                icon = style()->standardIcon(b.pixmap);
        if (!icon.isNull())
            action->setIcon(icon);
        m_pToolBar->addAction(action);
        // QToolBar creates the button itself when the action is added, so its font and colours can
        // be set only from here on.
        if (auto* button = qobject_cast<QToolButton*>(m_pToolBar->widgetForAction(action)))
        {
            button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
            QFont f = button->font();
            f.setBold(command == 53648 || command == 53654);
            f.setItalic(command == 53650);
            f.setUnderline(command == 53649);
            button->setFont(f);
            if (command == 53654)
            {
                QPalette palette = button->palette();
                palette.setColor(QPalette::ButtonText, QColor(200, 0, 0));
                button->setPalette(palette);
            }
        }
    }
}

QAction* CDialRichTextEditor::GetCommandAction(UINT id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CDialRichTextEditor::UpdateCommandStates()
{
    for (auto& [id, action] : m_actions)
    {
        const Forward* f = FindForward(id);
        bool enabled = false;
        bool checked = false;
        // These commands are available whatever state the control is in; every other one depends
        // on its row in kForwards.
        if (id == ID_RTF_OK || id == ID_RTF_CANCEL || id == ID_FILE_NEW || id == ID_FILE_OPEN ||
            id == ID_FILE_SAVE_AS)
            enabled = true;
        else if (f)
        {
            enabled = m_pTer->IsCommandEnabled(f->ter);
            checked = m_pTer->IsCommandChecked(f->ter);
            // The style list is refilled together with this command's state, so styles changed in
            // the control show up in the combo.
            if (id == ID_EDIT_STYLE)
                FillStyleCombo();
        }
        action->setEnabled(enabled);
        // An action is checkable only while it is checked. Qt toggles a checkable action on a
        // click before triggered is emitted, and the UpdateCommandStates calls in RunCommand then
        // put back the control's own state.
        action->setCheckable(checked);
        action->setChecked(checked);
    }
}

// The only place that writes m_rtf after construction.
void CDialRichTextEditor::StoreText()
{
    m_pTer->GetTextHandle(&m_rtf);
}

void CDialRichTextEditor::RunCommand(UINT id)
{
    QAction* action = GetCommandAction(id);
    // The states are refreshed first, so a call from code is judged by the control's present state
    // and not by the state at the last signal.
    if (action)
        UpdateCommandStates();
    if (!action || !action->isEnabled())
        return;
    switch (id)
    {
    case ID_RTF_OK:
        OnOK();
        return;
    case ID_RTF_CANCEL:
        // Leaves without the question that OnCancel asks about a modified text.
        m_bConfirmed = false;
        EndDialog(IDCANCEL);
        return;
    case ID_FILE_NEW:
        m_pTer->SendTerCommand(TER_NEW);
        // A text emptied or replaced by a command counts as a change, so that OnCancel asks before
        // dropping it.
        m_pTer->SetModified(true);
        break;
    case ID_FILE_OPEN:
        m_pTer->SendTerCommand(TER_OPEN);
        m_pTer->SetModified(true);
        FillStyleCombo();
        break;
    case ID_FILE_SAVE_AS:
    {
        // Saving to a file does not hand the text to the caller. The flag is put back whatever the
        // command did to it, so OnCancel still asks about changes that were not stored.
        const bool modified = m_pTer->IsModified();
        m_pTer->SendTerCommand(TER_SAVE_AS);
        m_pTer->SetModified(modified);
        break;
    }
    case ID_END_OF_FILE:
        // From here on m_rtf holds the text as it is now, even if the dialog is later left by
        // Cancel.
        StoreText();
        m_pTer->SendTerCommand(TER_END_FILE);
        break;
    case ID_PAGE_MODE:
        m_pTer->SendTerCommand(TER_PAGE_MODE);
        m_pTer->SendTerCommand(TER_RULER);
        break;
    default:
        if (const Forward* f = FindForward(id))
            m_pTer->SendTerCommand(f->ter);
        break;
    }
    UpdateCommandStates();
}

// GetStyleName with a null name gives the number of styles. The selection is kept by row: with row
// 4 selected, a new list of 6 styles selects row 4 again, while a list of 3 leaves nothing
// selected.
void CDialRichTextEditor::FillStyleCombo()
{
    const int current = m_pStyle->currentIndex();
    m_pStyle->clear();
    const int count = m_pTer->GetStyleName(0, nullptr);
    for (int i = 0; i < count; ++i)
    {
        CString name;
        m_pTer->GetStyleName(i, &name);
        // The row's data is its style index, which equals the row number; OnStyleChosen relies on
        // this when it passes the row straight to ApplyStyle.
        m_pStyle->addItem(name.ToQString(), i);
    }
    m_pStyle->setCurrentIndex(current < count ? current : -1);
}

BOOL CDialRichTextEditor::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_pTer->setFocus();
    // By the MFC convention, FALSE says that the focus has already been placed.
    return FALSE;
}

void CDialRichTextEditor::OnOK()
{
    StoreText();
    m_bConfirmed = true;
    EndDialog(IDOK);
}

// A Yes stores the text but the dialog still ends with IDCANCEL, so the caller learns of it from
// IsConfirmed and not from the dialog's result.
void CDialRichTextEditor::OnCancel()
{
    if (m_pTer->IsModified() &&
        AfxMessageBox(IDS_CONFIRM_RTF_MODIFICATIONS, MB_ICONQUESTION | MB_YESNO) == IDYES)
    {
        StoreText();
        m_bConfirmed = true;
    }
    EndDialog(IDCANCEL);
}

void CDialRichTextEditor::OnZoomChosen(int index)
{
    if (index < 0)
        return;
    m_pTer->SetZoom(m_pZoom->itemData(index).toInt());
}

void CDialRichTextEditor::OnStyleChosen(int index)
{
    if (index < 0)
        return;
    m_pTer->ApplyStyle(index);
    // The focus goes back to the text so that typing continues there after the choice.
    m_pTer->setFocus();
}

void CDialRichTextEditor::OnFontNameChosen(int index)
{
    if (index < 0)
        return;
    m_pTer->SetFaceName(m_pFontName->itemText(index));
    m_pTer->setFocus();
}

void CDialRichTextEditor::OnFontSizeChosen(int index)
{
    if (index < 0)
        return;
    m_pTer->SetPointSize(m_pFontSize->itemData(index).toInt());
    m_pTer->setFocus();
}

// What data points to depends on code: a CTer::Message for a message, an int for a position. The
// result is 1 only for a message shown here; a message without a caption and all other
// notifications give 0.
int CDialRichTextEditor::OnTerNotify(int code, int kind, const void* data)
{
    if (code == TER_NOTIFY_MESSAGE && data)
    {
        const auto* message = static_cast<const CTer::Message*>(data);
        if (message->caption.IsEmpty())
            return 0;
        AfxMessageBox(message->text, MB_OK);
        return 1;
    }
    if (code != TER_NOTIFY_POSITION || !data)
        return 0;
    const int position = *static_cast<const int*>(data);
    if (kind == TER_POSITION_STYLE)
    {
        // findData gives -1 for a style that is not listed, which clears the selection instead of
        // naming a wrong style.
        m_pStyle->setCurrentIndex(m_pStyle->findData(m_pTer->GetStyleAt(position)));
        return 0;
    }
    if (kind == TER_POSITION_FONT)
    {
        const double size = m_pTer->GetCaretPointSize();
        int sizeIndex = -1;
        // The tolerance absorbs rounding in the control's size: 12.0 finds the entry 12, while
        // 10.5 matches nothing and leaves the combo blank.
        for (int i = 0; i < m_pFontSize->count(); ++i)
            if (std::abs(m_pFontSize->itemData(i).toDouble() - size) < 1e-9)
                sizeIndex = i;
        m_pFontSize->setCurrentIndex(sizeIndex);
        // MatchFixedString compares whole names without regard to case; a face missing from the
        // list clears the selection.
        m_pFontName->setCurrentIndex(m_pFontName->findText(m_pTer->GetCaretFaceName(), Qt::MatchFixedString));
        return 0;
    }
    return 0;
}
