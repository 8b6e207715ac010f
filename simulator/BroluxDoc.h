#pragma once
// CBroluxDoc: the simulator's one document, a simulation record from the shared memory the
// CAM program fills or from a ".blx" file. Nothing sets it modified: closing never asks.
#include "core/SimulationData.h"

#include <memory>

class CBroluxDoc
{
public:
    CBroluxDoc();

    // A new, untitled document: the record in the shared memory, when there is one.
    bool OnNewDocument(const char* mappingName = kSimulationMapping);
    // The start-up's document: the shared memory's record, or, when nothing was handed over,
    // an empty one and a message that says how to give the simulator data. True with data.
    bool OnStartDocument(const char* mappingName = kSimulationMapping);
    // Reads the file; a damaged one says so and leaves an empty record. True when the file
    // could be opened (the library's step), whatever the record held.
    bool OnOpenDocument(const CString& path);
    bool OnSaveDocument(const CString& path);

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

    const CString& GetPathName() const { return m_path; }
    void SetPathName(const CString& path) { m_path = path; }
    CString GetTitle() const;

    CSimulationData& Data() { return *m_data; }
    const CSimulationData& Data() const { return *m_data; }

private:
    std::unique_ptr<CSimulationData> m_data;
    CString m_path;
    bool m_modified = false;
};
