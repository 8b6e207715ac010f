/*
 * Keeps the decks of one kind, reads and writes their settings, and drives their geometry through
 * six steps in a fixed order. ApplyAll empties the list's preview layer and then takes the whole
 * list through one step before the next starts, because a step works on the curves the previous
 * one left in each deck. The steps share one loop, Each, which turns a deck's exception into a
 * failed result and goes on with the next deck. Mirror deals with a single deck: it finds or
 * creates the twin, copies the source into it, flips the signs and rebuilds just that twin.
 */
#pragma once
// CDeckList: what the lists of horizontal and vertical decks share: their settings, the
// mirrored copy, the six steps over the list and their rebuild.
#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "elements/DeckSteps.h"
#include "elements/ElementList.h"
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

class CProgetto;

// The dense former list is empty (CProgetto is incomplete here).
bool DeckDenseListEmpty(const CProgetto& project);

// T needs a default constructor and the deck calls used here, from LoadIni to ApplySplits. The
// section name is held as a bare pointer, so the string given to the constructor has to outlive
// the list, as a literal does.
template <class T> class CDeckList : public CElementList<T>
{
public:
    using Base = CElementList<T>;
    CDeckList(CProgetto* owner, const char* section, int layer)
        : Base(owner), m_section(section), m_layer(layer)
    {
    }

    // "Num" decks; a count beyond the file's sections is bounded by their number (a deck
    // without its section takes the defaults).
    void LoadIni(CIniFile& ini)
    {
        Base::RemoveAll();
        // A Num of 50 in a file with 12 sections gives 12 decks; a negative Num gives none, since
        // the loop doesn't start.
        const long long n = std::min<long long>(ini.GetInt(m_section, "Num", 0),
                                                static_cast<long long>(ini.Sections().size()));
        for (long long i = 0; i < n; ++i)
            AddNew()->LoadIni(ini, static_cast<int>(i));
    }
    void SaveIni(CIniFile& ini) const
    {
        ini.WriteInt(m_section, "Num", Base::GetSize());
        for (int i = 0; i < Base::GetSize(); ++i)
            Base::GetAt(i)->SaveIni(ini, i);
    }
    T* AddNew() { return Base::Add(std::make_unique<T>()); }

    // The deck's twin on the other side; false when refused.
    BOOL Mirror(int index)
    {
        T* src = Base::GetAt(index);
        if (!src)
            return FALSE;
        if (std::fabs(src->GetPosition()) < 1e-7)
        {
            AfxMessageBox("I cannot mirror a central element.", MB_OK | MB_ICONWARNING);
            AfxMessageBox("Mirroring aborted.", MB_OK | MB_ICONINFORMATION);
            return FALSE;
        }
        int similar = 0;
        T* target = nullptr;
        for (int i = 0; i < Base::GetSize(); ++i)
        {
            T* d = Base::GetAt(i);
            // A candidate starts at the same former and lies at another position, not necessarily
            // the exact opposite one. With decks at 20, -20 and 35 from one former, mirroring the
            // first counts two and is refused.
            if (d != src && d->IndOrdinataFrom == src->IndOrdinataFrom &&
                std::fabs(d->GetPosition() - src->GetPosition()) >= 1e-7)
            {
                ++similar;
                target = d;
            }
        }
        if (similar > 1)
        {
            CString text;
            text.Format("I found %i similar mirrored elements, check them before to continue.", similar);
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
            AfxMessageBox("Mirroring aborted.", MB_OK | MB_ICONINFORMATION);
            return FALSE;
        }
        if (similar == 1 && AfxMessageBox("I found 1 similar mirrored element, do you want to overwrite it?",
                                          MB_YESNO | MB_ICONQUESTION) != IDYES)
        {
            AfxMessageBox("Mirroring aborted.", MB_OK | MB_ICONINFORMATION);
            return FALSE;
        }
        if (!target)
        {
            target = AddNew();
            // Adding has grown the list, so the source is fetched again by its index.
            src = Base::GetAt(index);
        }
        // Copy first, then flip, or CopyFrom would overwrite the new signs. The offset is position
        // + tan(angle) * distance, so both terms must change sign: 20 at angle 0.1 gives about
        // 30.03 after 100 mm, the twin -30.03.
        target->CopyFrom(*src);
        target->SetPosition(-src->GetPosition());
        target->Angolo = -src->Angolo;
        // The copied curves still belong to the source's side, so the twin is rebuilt. TRUE is
        // returned whatever Process reports.
        if (Base::Owner)
            target->Process(*Base::Owner, TRUE);
        return TRUE;
    }

    BOOL ApplyOutlines(BOOL showProgress)
    {
        if (Base::GetSize() == 0)
            return TRUE;
        // Outlines are sampled from the dense formers, so an empty dense list fails here before a
        // deck is touched.
        if (!Base::Owner || DeckDenseListEmpty(*Base::Owner))
            return FALSE;
        return Each("Applying sheeting.....", showProgress,
                    [](T& d, CProgetto& p) { return d.BuildOutline(p); });
    }
    BOOL ApplyElementSlots(BOOL showProgress)
    {
        return Each("Applying Wing, Rudder and Box slots .....", showProgress,
                    [](T& d, CProgetto& p) { return d.ApplyElementSlots(p); });
    }
    BOOL ApplyFormerSlots(BOOL showProgress)
    {
        return Each("Applying Formers slots .....", showProgress,
                    [](T& d, CProgetto& p) { return d.ApplyFormerSlots(p); });
    }
    BOOL ApplyShapedSparSlots(BOOL showProgress)
    {
        return Each("Applying wing slots.....", showProgress,
                    [](T& d, CProgetto& p) { return d.ApplyShapedSparSlots(p); });
    }
    BOOL ApplyLighteningHoles(BOOL showProgress)
    {
        return Each("Applying lightening holes.....", showProgress,
                    [](T& d, CProgetto& p) { return d.ApplyLighteningHoles(p); });
    }
    BOOL ApplySplits(BOOL showProgress)
    {
        return Each("Applying splitting.....", showProgress,
                    [](T& d, CProgetto& p) { return d.ApplySplits(p); });
    }
    // The six steps over the list; every step runs.
    BOOL ApplyAll(BOOL showProgress)
    {
        if (Base::Owner)
            EmptyDeckLayer(*Base::Owner, m_layer);
        BOOL ok = TRUE;
        // The call stands before "&& ok" so that an earlier failure can't short-circuit it.
        ok = ApplyOutlines(showProgress) && ok;
        ok = ApplyElementSlots(showProgress) && ok;
        ok = ApplyFormerSlots(showProgress) && ok;
        ok = ApplyShapedSparSlots(showProgress) && ok;
        ok = ApplyLighteningHoles(showProgress) && ok;
        ok = ApplySplits(showProgress) && ok;
        return ok;
    }

private:
    template <class Step> BOOL Each(const char* text, BOOL showProgress, Step step)
    {
        if (Base::GetSize() == 0)
            return TRUE;
        if (!Base::Owner)
            return FALSE;
        auto progress = MakeModelProgress(text, showProgress != FALSE);
        BOOL ok = TRUE;
        for (int i = 0; i < Base::GetSize(); ++i)
        {
            StepModelProgress(progress.get(), i, Base::GetSize());
            BOOL r = FALSE;
            try
            {
                r = step(*Base::GetAt(i), *Base::Owner);
            }
            catch (const std::exception&)
            {
                r = FALSE;
            }
            if (!r)
                ok = FALSE;
        }
        return ok;
    }

    const char* m_section;
    int m_layer;
};
