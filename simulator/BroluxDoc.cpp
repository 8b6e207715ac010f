/*
 * Holds one simulation record and replaces it as a whole, from the shared memory or from a file,
 * so m_data is never null and Data() can dereference it. A failed read leaves a fresh empty
 * record, except when the file cannot be opened: then the old record, path and flag stay. A new
 * document has no path, and GetTitle falls back to a fixed text.
 */
#include "simulator/BroluxDoc.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QFileInfo>

CBroluxDoc::CBroluxDoc() : m_data(std::make_unique<CSimulationData>()) {}

bool CBroluxDoc::OnNewDocument(const char* mappingName)
{
    m_data = std::make_unique<CSimulationData>();
    m_path.Empty();
    m_modified = false;
    m_data->ReadFromSharedMemory(mappingName);
    if (!m_data->loaded)
        m_data = std::make_unique<CSimulationData>();
    return true;
}

bool CBroluxDoc::OnStartDocument(const char* mappingName)
{
    OnNewDocument(mappingName);
    if (m_data->loaded)
        return true;
    AfxMessageBox(LoadResString(61453), MB_OK | MB_ICONINFORMATION);
    return false;
}

bool CBroluxDoc::OnOpenDocument(const CString& path)
{
    // Loaded into a separate object, so that the current record is untouched until the outcome is
    // known.
    auto data = std::make_unique<CSimulationData>();
    bool refused = false;
    const int ok = data->LoadFile(path, &refused);
    // A file that cannot be opened was said by the load; the document stays as it was.
    if (!ok && !QFileInfo(path.ToQString()).isFile())
        return false;
    if (!ok)
    {
        if (!refused)
            AfxMessageBox(FormatString(LoadResString(61451).GetString(), path.GetString()), MB_ICONERROR);
        // The scene stays empty rather than showing part of a record.
        m_data = std::make_unique<CSimulationData>();
    }
    else
        m_data = std::move(data);
    m_path = path;
    m_modified = false;
    return true;
}

bool CBroluxDoc::OnSaveDocument(const CString& path)
{
    if (!m_data->SaveFile(path))
        return false;
    // Taken over only after a successful write; a failed save keeps the old path.
    m_path = path;
    return true;
}

CString CBroluxDoc::GetTitle() const
{
    if (m_path.IsEmpty())
        return LoadResString(40055);
    return CString(QFileInfo(m_path.ToQString()).fileName().toUtf8().constData());
}
