/*
 * Keeps the spar being edited in a dialog inside the project's own spar list. BeginNew or
 * BeginEdit opens a session and sets the index the other methods work on, with -1 for no spar.
 * Write and SetTwin then change list entries, Apply rebuilds the spars, and Cancel undoes the
 * session.
 */
#include "partdialogs/SparLiveEdit.h"

#include "elements/Spars.h"
#include "project/Progetto.h"

void CSparLiveEdit::BeginNew(CSpar& working)
{
    m_bNew = true;
    m_nMirror = -1;
    m_nSpar = -1;
    if (!m_pProgetto)
        return;
    CSpars& spars = m_pProgetto->Spars;
    spars.Add(working);
    m_nSpar = spars.GetSize() - 1;
    // Write copies the Id as well, so the working spar must carry the Id of the list's copy before
    // the first Write.
    working.SetId(spars.GetAt(m_nSpar)->GetId());
}

bool CSparLiveEdit::BeginEdit(int index, CSpar& working)
{
    m_bNew = false;
    m_nMirror = -1;
    m_nSpar = -1;
    CSpar* spar = m_pProgetto ? m_pProgetto->Spars.GetAt(index) : nullptr;
    if (!spar)
        return false;
    m_nSpar = index;
    m_backup.CopyFrom(*spar);
    working.CopyFrom(*spar);
    return true;
}

void CSparLiveEdit::Write(const CSpar& working)
{
    if (!m_pProgetto)
        return;
    if (CSpar* spar = m_pProgetto->Spars.GetAt(m_nSpar))
        spar->CopyFrom(working);
}

void CSparLiveEdit::SetTwin(CSpar* twin)
{
    if (!m_pProgetto)
        return;
    CSpars& spars = m_pProgetto->Spars;
    if (!twin)
    {
        // The twin is always the last spar a modal dialog added.
        if (m_nMirror >= 0 && m_nMirror == spars.GetSize() - 1)
            spars.RemoveLast();
        m_nMirror = -1;
        return;
    }
    if (m_nMirror < 0)
    {
        spars.Add(*twin);
        m_nMirror = spars.GetSize() - 1;
        twin->SetId(spars.GetAt(m_nMirror)->GetId());
    }
    else if (CSpar* spar = spars.GetAt(m_nMirror))
    {
        // CopyFrom brings the twin's Id along, so the entry's own Id is saved and put back.
        const int id = spar->GetId();
        spar->CopyFrom(*twin);
        spar->SetId(id);
        twin->SetId(id);
    }
}

void CSparLiveEdit::Apply(CSpar* working, bool fast)
{
    if (!m_pProgetto)
        return;
    CSpars& spars = m_pProgetto->Spars;
    m_pProgetto->Clear3DLayersFrom(10);
    spars.ClearModifiedFlags();
    for (int index : {m_nSpar, m_nMirror})
        if (CSpar* spar = spars.GetAt(index))
            spar->Modified = 1;
    spars.ApplyAll(*m_pProgetto, TRUE, fast ? TRUE : FALSE);
    if (working)
        if (CSpar* spar = spars.GetAt(m_nSpar))
            working->CopyFrom(*spar);
}

void CSparLiveEdit::Cancel()
{
    if (!m_pProgetto)
        return;
    CSpars& spars = m_pProgetto->Spars;
    if (m_bNew)
    {
        // The twin goes first because it was appended later. With the spar at 7 and the twin at 8,
        // removing 8 makes 7 the last entry, and the second test then holds.
        if (m_nMirror >= 0 && m_nMirror == spars.GetSize() - 1)
            spars.RemoveLast();
        if (m_nSpar >= 0 && m_nSpar == spars.GetSize() - 1)
            spars.RemoveLast();
    }
    else if (CSpar* spar = spars.GetAt(m_nSpar))
        spar->CopyFrom(m_backup);
    m_nSpar = -1;
    m_nMirror = -1;
}
