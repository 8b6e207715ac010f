/*
 * Lays two panes side by side or one above the other, hides and shows one of them, and carries the
 * sizes and the hidden pane over to the next run. Create has to come first: Hide, AddSubSplitter
 * and the pane getters refuse an empty slot in m_panes. m_nSize keeps the sizes from before a pane
 * was hidden, so Show and SaveState work from it and not from the live layout. LoadState and
 * SaveState pass down to nested splitters, while the destructor saves only its own level.
 */
#include "controls/SavedSplitterWnd.h"

#include "platform/win/RegistryProfile.h"

#include <QApplication>

#include <cstdio>

CSavedSplitterWnd::CSavedSplitterWnd(int id) : m_nId(id)
{
    setChildrenCollapsible(false);
}

CSavedSplitterWnd::~CSavedSplitterWnd()
{
    // The nested splitters save themselves from their own destructors.
    if (m_panes[0] || m_panes[1])
    {
        // With the pointers cleared, RememberSizes and SaveState stay on this level instead of
        // walking into the nested splitters. Panes still null mean Create never ran, and then
        // nothing is written.
        CSavedSplitterWnd* sub[2] = {m_pSubSplitter[0], m_pSubSplitter[1]};
        m_pSubSplitter[0] = m_pSubSplitter[1] = nullptr;
        SaveState();
        m_pSubSplitter[0] = sub[0];
        m_pSubSplitter[1] = sub[1];
    }
}

CString CSavedSplitterWnd::ValueName() const
{
    return FormatString("Panes_%d", m_nId);
}

bool CSavedSplitterWnd::Create(QWidget* parent, QWidget* pane0, QWidget* pane1, bool vertical, int windowId)
{
    m_bVertical = vertical;
    // Qt names the direction in which the panes follow each other, so a vertical dividing bar
    // needs Qt::Horizontal.
    setOrientation(vertical ? Qt::Horizontal : Qt::Vertical);
    if (parent)
        setParent(parent);
    setObjectName(QString::number(windowId));
    setFrameShape(QFrame::NoFrame);
    for (int i = 0; i < 2; ++i)
    {
        QWidget* pane = i == 0 ? pane0 : pane1;
        if (!pane)
            pane = new QWidget;
        m_panes[i] = pane;
        addWidget(pane);
    }
    RenumberPanes();
    setSizes({100, 100});
    return true;
}

CSavedSplitterWnd* CSavedSplitterWnd::AddSubSplitter(int pane, QWidget* pane0, QWidget* pane1, bool vertical)
{
    if (pane < 0 || pane > 1 || !m_panes[pane])
        return nullptr;
    auto* sub = new CSavedSplitterWnd(m_nId + 1);
    // The id has to be read before the old pane is deleted. replaceWidget hands the old widget
    // back without a parent, so it must be freed here.
    const QString id = m_panes[pane]->objectName();
    sub->Create(nullptr, pane0, pane1, vertical, id.toInt());
    QWidget* old = replaceWidget(pane, sub);
    delete old;
    m_panes[pane] = sub;
    m_pSubSplitter[pane] = sub;
    RenumberPanes();
    return sub;
}

QWidget* CSavedSplitterWnd::GetPane(int row, int col) const
{
    // Only one index can vary: with vertical set, (0, 1) gives pane 1 and (1, 0) gives -1, hence
    // null; otherwise (1, 0) gives pane 1.
    const int index = m_bVertical ? (row == 0 ? col : -1) : (col == 0 ? row : -1);
    return index == 0 || index == 1 ? m_panes[index] : nullptr;
}

int CSavedSplitterWnd::GetPaneSize(int pane) const
{
    if (pane < 0 || pane > 1 || !m_panes[pane] || m_panes[pane]->isHidden())
        return -1;
    return sizes().value(pane, -1);
}

void CSavedSplitterWnd::RenumberPanes()
{
    // Visible panes are numbered in order; a hidden one takes the id just past them.
    const int hidden = m_bVertical ? m_nHiddenCol : m_nHiddenRow;
    int next = 0;
    for (int i = 0; i < 2; ++i)
    {
        if (!m_panes[i] || i == hidden)
            continue;
        // With column 0 hidden, pane 1 becomes 59648 and pane 0 then gets 59649; with row 0 hidden
        // the second id is 59664.
        const int n = next++;
        m_panes[i]->setObjectName(QString::number(AFX_IDW_PANE_FIRST + (m_bVertical ? n : 16 * n)));
    }
    if (hidden >= 0 && m_panes[hidden])
        m_panes[hidden]->setObjectName(
            QString::number(AFX_IDW_PANE_FIRST + (m_bVertical ? next : 16 * next)));
}

bool CSavedSplitterWnd::HasSavedState() const
{
    return !CRegistryProfile::GetProfileString(m_strSection, ValueName(), "").IsEmpty();
}

void CSavedSplitterWnd::LoadState()
{
    const CString value = CRegistryProfile::GetProfileString(m_strSection, ValueName(), "-1 150 -1 150");
    int hiddenCol = -1, hiddenRow = -1;
    if (std::sscanf(value, "%d %d %d %d", &hiddenCol, &m_nSize[0], &hiddenRow, &m_nSize[1]) < 4)
    {
        // A damaged value keeps what could be read; the rest stays as it was.
    }
    const int hidden = m_bVertical ? hiddenCol : hiddenRow;
    setSizes({m_nSize[0], m_nSize[1]});
    if (hidden >= 0)
    {
        m_bLoading = true;
        TogglePane(hidden);
        m_bLoading = false;
    }
    for (CSavedSplitterWnd* sub : m_pSubSplitter)
        if (sub)
            sub->LoadState();
}

void CSavedSplitterWnd::RememberSizes()
{
    for (CSavedSplitterWnd* sub : m_pSubSplitter)
        if (sub)
            sub->RememberSizes();
    // A hidden pane counts as 0 in sizes(), so the sizes from before the hiding are kept.
    if (m_nHiddenCol >= 0 || m_nHiddenRow >= 0)
        return;
    const QList<int> s = sizes();
    for (int i = 0; i < 2 && i < s.size(); ++i)
    {
        m_nSize[i] = s[i];
        if (m_panes[i])
            m_nMinSize[i] = m_bVertical ? m_panes[i]->minimumWidth() : m_panes[i]->minimumHeight();
    }
}

void CSavedSplitterWnd::SaveState()
{
    RememberSizes();
    for (int& size : m_nSize)
        if (size == -1)
            size = 100;
    // For example, "1 200 -1 80" means column 1 is hidden and the panes go back to 200 and 80;
    // LoadState reads the four numbers in this order.
    CRegistryProfile::WriteProfileString(
        m_strSection, ValueName(),
        FormatString("%d %d %d %d", m_nHiddenCol, m_nSize[0], m_nHiddenRow, m_nSize[1]));
    for (CSavedSplitterWnd* sub : m_pSubSplitter)
        if (sub)
            sub->SaveState();
}

void CSavedSplitterWnd::Hide(int index)
{
    if (index < 0 || index > 1 || !m_panes[index])
        return;
    // Sizes just loaded are the ones to keep, whatever the layout made of them so far.
    if (!m_bLoading)
        RememberSizes();
    (m_bVertical ? m_nHiddenCol : m_nHiddenRow) = index;
    // The active pane moves to the other one when it was in the hidden pane.
    QWidget* focus = QApplication::focusWidget();
    if (focus && m_panes[index]->isAncestorOf(focus) && m_panes[1 - index])
        m_panes[1 - index]->setFocus();
    m_panes[index]->hide();
    RenumberPanes();
}

void CSavedSplitterWnd::Show()
{
    int& hidden = m_bVertical ? m_nHiddenCol : m_nHiddenRow;
    if (hidden < 0)
        return;
    m_panes[hidden]->show();
    // Cleared before RenumberPanes, which would otherwise still number this pane as hidden.
    hidden = -1;
    RenumberPanes();
    // The remembered sizes come back.
    setSizes({m_nSize[0], m_nSize[1]});
}

void CSavedSplitterWnd::HideColumn(int index)
{
    if (!m_bVertical || m_nHiddenCol >= 0)
        return;
    Hide(index);
}

void CSavedSplitterWnd::HideRow(int index)
{
    if (m_bVertical || m_nHiddenRow >= 0)
        return;
    Hide(index);
}

void CSavedSplitterWnd::ShowColumn()
{
    if (m_bVertical)
        Show();
}

void CSavedSplitterWnd::ShowRow()
{
    if (!m_bVertical)
        Show();
}

void CSavedSplitterWnd::TogglePane(int index)
{
    // Nothing happens when the other pane is the hidden one: with pane 0 hidden, TogglePane(1)
    // changes nothing, so the two are never hidden together.
    const int hidden = m_bVertical ? m_nHiddenCol : m_nHiddenRow;
    if (hidden == -1)
        m_bVertical ? HideColumn(index) : HideRow(index);
    else if (hidden == index)
        m_bVertical ? ShowColumn() : ShowRow();
}
