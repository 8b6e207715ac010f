#pragma once
// The list hooks of a part dialog made for one kind of item, all on the project's list of
// that kind: the count, the items, the largest id, the working copy appended, the last item
// removed, and a fresh record of the kind.
#include <memory>
#include <utility>

class CProgetto;

template <class Dialog, class Base, class Item, class List> class CProjectListHooks : public Dialog
{
protected:
    // working is the derived dialog's own copy; it is only kept here, not used, until the
    // dialog runs.
    template <class... Args>
    CProjectListHooks(List CProgetto::*list, Item* working, Args&&... args)
        : Dialog(std::forward<Args>(args)...), m_list(list), m_pWorking(working)
    {
        this->Attach(working);
    }

    int ListCount() const override { return Items().GetSize(); }
    Base* ListAt(int index) const override { return Items().GetAt(index); }
    int ListMaxId() const override { return Items().GetMaxId(); }
    void ListAddCopy() override { Items().AddCopy(*m_pWorking); }
    void ListRemoveLast() override { Items().RemoveAt(Items().GetSize() - 1); }
    std::unique_ptr<Base> NewItem() const override { return std::make_unique<Item>(); }

private:
    List& Items() const { return this->m_pProgetto->*m_list; }

    List CProgetto::*m_list;
    Item* m_pWorking;
};
