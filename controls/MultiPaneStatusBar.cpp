/*
 * Keeps a row of framed labels inside one host widget, plus a separate list that ties hosted child
 * windows to panes by id. A new pane is built by MakePane, put into the layout, then passed to
 * ApplyInfo, which turns the stored style, width and text into widget state. A pane's place in
 * m_panes is also its public index, so vector and layout change together. Hosted windows are
 * released before their box is deleted.
 */
#include "controls/MultiPaneStatusBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

CMultiPaneStatusBar::CMultiPaneStatusBar(QWidget* parent)
    : QStatusBar(parent), m_pHost(new QWidget(this)), m_pLayout(new QHBoxLayout(m_pHost))
{
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(2);
    addWidget(m_pHost, 1);
    setMinimumHeight(28);
}

CMultiPaneStatusBar::~CMultiPaneStatusBar()
{
    // The base class destructor deletes the child boxes later, so windows that belong to the
    // caller must be detached here first.
    for (const Control& c : m_controls)
        ReleaseControl(c);
    m_controls.clear();
}

// Leaves the record in m_controls, so the caller must erase it afterwards; otherwise ApplyInfo
// could reach a deleted window.
void CMultiPaneStatusBar::ReleaseControl(const Control& c)
{
    if (c.autoDestroy)
    {
        delete c.window;
        return;
    }
    // Not ours: hidden and handed back without a parent that would delete it.
    c.window->hide();
    c.window->setParent(nullptr);
}

CMultiPaneStatusBar::Pane CMultiPaneStatusBar::MakePane(const CPaneInfo& info)
{
    Pane pane;
    pane.info = info;
    pane.box = new QFrame(m_pHost);
    auto* layout = new QHBoxLayout(pane.box);
    layout->setContentsMargins(2, 1, 2, 1);
    pane.label = new QLabel(pane.box);
    layout->addWidget(pane.label, 1);
    ApplyInfo(pane);
    return pane;
}

void CMultiPaneStatusBar::ApplyInfo(Pane& pane)
{
    const CPaneInfo& info = pane.info;
    pane.box->setFrameShape(info.style & SBPS_NOBORDERS ? QFrame::NoFrame : QFrame::Panel);
    pane.box->setFrameShadow(info.style & SBPS_POPOUT ? QFrame::Raised : QFrame::Sunken);
    pane.label->setText(info.text.ToQString());
    if (info.style & SBPS_STRETCH)
    {
        // Undoes both limits of an earlier setFixedWidth, so a pane can change from fixed to
        // stretching.
        pane.box->setMinimumWidth(0);
        pane.box->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    else
        pane.box->setFixedWidth(info.width + 8);
    // MakePane gets here before the box is in the layout, when indexOf gives -1. The stretch
    // factor is therefore set only by the second ApplyInfo, after insertion.
    int index = m_pLayout->indexOf(pane.box);
    if (index >= 0)
        m_pLayout->setStretch(index, info.style & SBPS_STRETCH ? 1 : 0);
    bool enabled = !(info.style & SBPS_DISABLED);
    for (const Control& c : m_controls)
        if (c.paneId == info.id)
            c.window->setEnabled(enabled);
}

void CMultiPaneStatusBar::SetIndicators(const std::vector<UINT>& ids)
{
    for (const Control& c : m_controls)
        ReleaseControl(c);
    m_controls.clear();
    for (Pane& pane : m_panes)
        delete pane.box;
    m_panes.clear();
    for (UINT id : ids)
    {
        CPaneInfo info;
        info.id = id;
        // The first pane shows the messages and takes the free width.
        if (m_panes.empty())
            info.style = SBPS_NOBORDERS | SBPS_STRETCH;
        m_panes.push_back(MakePane(info));
        m_pLayout->addWidget(m_panes.back().box);
        ApplyInfo(m_panes.back());
    }
}

int CMultiPaneStatusBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].info.id == id)
            return static_cast<int>(i);
    return -1;
}

BOOL CMultiPaneStatusBar::AddPane(UINT id, int index)
{
    // The index may equal the count, which appends: with 3 panes, 0 to 3 are accepted. An id
    // already present is refused, because panes are looked up by id.
    if (index < 0 || index > GetCount() || CommandToIndex(id) >= 0)
        return FALSE;
    CPaneInfo info;
    info.id = id;
    Pane pane = MakePane(info);
    m_pLayout->insertWidget(index, pane.box);
    m_panes.insert(m_panes.begin() + index, pane);
    ApplyInfo(m_panes[static_cast<size_t>(index)]);
    return TRUE;
}

BOOL CMultiPaneStatusBar::RemovePane(UINT id)
{
    int index = CommandToIndex(id);
    // An unknown id fails, and so does removing the only pane left.
    if (index < 0 || GetCount() <= 1)
        return FALSE;
    for (auto it = m_controls.begin(); it != m_controls.end();)
    {
        if (it->paneId == id)
        {
            ReleaseControl(*it);
            it = m_controls.erase(it);
        }
        else
            ++it;
    }
    delete m_panes[static_cast<size_t>(index)].box;
    m_panes.erase(m_panes.begin() + index);
    return TRUE;
}

BOOL CMultiPaneStatusBar::AddPaneControl(QWidget* control, UINT id, BOOL autoDestroy)
{
    int index = CommandToIndex(id);
    if (index < 0 || !control)
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(index)];
    // Adding to the layout makes the box the window's parent, so from here on deleting the box
    // would delete the window too.
    pane.box->layout()->addWidget(control);
    control->show();
    m_controls.push_back({control, id, autoDestroy});
    // Runs after the record is stored, so a window added to a disabled pane is disabled at once.
    ApplyInfo(pane);
    return TRUE;
}

BOOL CMultiPaneStatusBar::GetPaneInfoEx(int index, CPaneInfo* info) const
{
    if (index < 0 || index >= GetCount() || !info)
        return FALSE;
    *info = m_panes[static_cast<size_t>(index)].info;
    return TRUE;
}

BOOL CMultiPaneStatusBar::SetPaneInfoEx(int index, const CPaneInfo& info)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    Pane& pane = m_panes[static_cast<size_t>(index)];
    pane.info = info;
    ApplyInfo(pane);
    return TRUE;
}

void CMultiPaneStatusBar::SetPaneText(int index, const CString& text)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane& pane = m_panes[static_cast<size_t>(index)];
    // Stored as well as shown, so a later ApplyInfo does not bring back the old text.
    pane.info.text = text;
    pane.label->setText(text.ToQString());
}

QFrame* CMultiPaneStatusBar::PaneBox(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<size_t>(index)].box : nullptr;
}
