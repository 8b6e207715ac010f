/*
 * Supplies the state and default behaviour shared by the rows of a property tree: colours,
 * selection, expansion, height and the edit cycle. Activate starts an edit and Commit ends it,
 * telling the tree about it, while derived items do their own part in the virtual hooks called
 * along the way. The parent, child and tree links are plain pointers that this class follows but
 * does not delete.
 */
#include "controls/PropertyItem.h"

#include "controls/PropertyTree.h"
#include "platform/ui/StringTable.h"

#include <QApplication>
#include <QPalette>

CPropertyItem::CPropertyItem()
{
    const QPalette pal = QApplication::palette();
    m_clrValueBack = pal.color(QPalette::Base);
    m_clrValueText = pal.color(QPalette::ButtonText);
    m_clrCategoryBack = pal.color(QPalette::Button);
    m_clrCategoryText = pal.color(QPalette::ButtonText);
    m_clrNameText = pal.color(QPalette::ButtonText);
    m_clrNameBack = pal.color(QPalette::Base);
}

CPropertyItem::~CPropertyItem() = default;

void CPropertyItem::DrawValue(QPainter&, const QRect&) {}

void CPropertyItem::SetName(UINT stringId)
{
    m_strName = LoadResString(stringId);
}

void CPropertyItem::SetDescription(UINT stringId)
{
    m_strDescription = LoadResString(stringId);
}

void CPropertyItem::SetCategoryColors(QColor background, QColor text)
{
    m_clrCategoryBack = background;
    m_clrCategoryText = text;
}

void CPropertyItem::Select(BOOL select)
{
    // The flag changes before the hook runs, so OnSelect and OnDeselect already see the new state.
    m_bSelected = select ? 1 : 0;
    if (select)
        OnSelect();
    else
        OnDeselect();
}

void CPropertyItem::Expand(BOOL expand)
{
    m_bExpanded = expand ? 1 : 0;
    struct Walk
    {
        static void Down(CPropertyItem* item, bool expanded)
        {
            // Visits all levels below, parent before child, and passes on the state of the item
            // that was expanded or collapsed, not each child's own.
            for (CPropertyItem* c = item->m_pFirstChild; c; c = c->m_pNextSibling)
            {
                c->OnParentExpand(expanded);
                Down(c, expanded);
            }
        }
    };
    Walk::Down(this, expand != FALSE);
}

int CPropertyItem::GetTotalHeight() const
{
    // At the default height of 21, an expanded item with two childless rows gives 63, and 21 when
    // collapsed.
    int h = m_nHeight;
    if (m_bExpanded)
        for (const CPropertyItem* c = m_pFirstChild; c; c = c->m_pNextSibling)
            h += c->GetTotalHeight();
    return h;
}

bool CPropertyItem::IsCategory() const
{
    // False for an item that is not in a tree yet.
    return m_pTree && m_pParent == m_pTree->GetRootItem();
}

void CPropertyItem::Activate()
{
    m_bActive = 1;
    m_bCommitted = 0;
    ActivateControl();
}

BOOL CPropertyItem::Commit()
{
    m_bActive = 0;
    // A second Commit without a new Activate reports nothing.
    if (m_bCommitted)
        return TRUE;
    // Set before the hook and the notification, so a Commit called from within them returns at
    // once.
    m_bCommitted = 1;
    if (m_pTree)
    {
        // The hook comes first, so a derived item can store its value before the tree's listeners
        // hear of the change.
        OnCommit();
        m_pTree->SendNotify(CPropertyTree::PTN_ITEMCHANGED, this);
        m_pTree->RefreshItems(this);
    }
    return TRUE;
}

QColor CPropertyItem::ValueTextColor() const
{
    if (m_bReadOnly || (m_pTree && !m_pTree->isEnabled()))
        return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    return m_clrValueText;
}
