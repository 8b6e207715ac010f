#pragma once
// CSparLiveEdit: the live apply the spar dialogs share. While a dialog is open its working
// spar (and a mirrored twin of a new spar) sits in the project's spar list, so every update
// shows on the real project; Cancel puts the list back as it was at opening.
#include "elements/Spar.h"

class CProgetto;

class CSparLiveEdit
{
public:
    explicit CSparLiveEdit(CProgetto* project = nullptr) : m_pProgetto(project) {}

    void SetProject(CProgetto* project) { m_pProgetto = project; }
    CProgetto* GetProject() const { return m_pProgetto; }
    bool IsNew() const { return m_bNew; }
    int GetSparIndex() const { return m_nSpar; }
    int GetMirrorIndex() const { return m_nMirror; }

    // New mode: a copy of the working spar appended; the working spar takes its Id.
    void BeginNew(CSpar& working);
    // Edit mode: the spar at the index kept as the backup and copied into the working spar;
    // false when there is no such spar.
    bool BeginEdit(int index, CSpar& working);
    // The working spar written over its place in the list, Id included.
    void Write(const CSpar& working);
    // Null: the twin leaves the list. Otherwise it is appended the first time (and takes the
    // Id the list gave it) and written over its place afterwards.
    void SetTwin(CSpar* twin);
    // The spars rebuilt (only the flagged ones with fast), then the working spar takes what
    // the construction computed.
    void Apply(CSpar* working, bool fast);
    // New mode: the spars it added removed; edit mode: the backup written back.
    void Cancel();

private:
    CProgetto* m_pProgetto;
    bool m_bNew = true;
    int m_nSpar = -1;
    int m_nMirror = -1;
    CSpar m_backup;
};
