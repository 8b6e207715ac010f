#pragma once
// The small versioned records that a drawing file carries around its container: the
// settings of CAD and CAM documents, the file history and the named views. Each Read
// refuses a newer version with message 64033 and gives FALSE; damaged bytes throw the
// file exception, which the document's reader turns into its report.
#include "core/RectD.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CFile;

// Reads a version string; a newer one than current shows 64033 with the file's path.
BOOL ReadRecordVersion(CFile* file, const char* current, CString* stored);
// A CRectD record: left, right, bottom, top.
void WriteRectRecord(CFile* file, const CRectD& r);
CRectD ReadRectRecord(CFile* file);

class CCadDrawingSettings
{
public:
    CCadDrawingSettings();
    virtual ~CCadDrawingSettings() = default;
    int Write(CFile* file) const;
    BOOL Read(CFile* file);

    double baseX = 0.0;
    double baseY = 0.0;
    std::int32_t notStored = 1;
    double tolerance;
};

class CCamDrawingSettings
{
public:
    CCamDrawingSettings();
    virtual ~CCamDrawingSettings() = default;
    int Write(CFile* file) const;
    BOOL Read(CFile* file);

    double reserved1 = 0.0;
    double reserved2 = 0.0;
    std::int32_t notStored = 1;
    double sheetWidth = 300.0;
    double sheetHeight = 200.0;
    double sheetThickness = 20.0;
    std::int32_t zOrigin = 0;
    double tolerance;
};

class CFileHistoryEntry
{
public:
    CFileHistoryEntry();
    virtual ~CFileHistoryEntry() = default;
    int Write(CFile* file) const;
    BOOL Read(CFile* file);

    std::int32_t number = 0;
    std::int32_t time;
    CString path;
    std::int32_t notStored = 0;
};

class CFileHistory
{
public:
    // Reads the "FileHistory" section of the program INI.
    CFileHistory();
    virtual ~CFileHistory() = default;
    CFileHistory(const CFileHistory&) = delete;
    CFileHistory& operator=(const CFileHistory&) = delete;

    int Write(CFile* file) const;
    BOOL Read(CFile* file);
    void RemoveAll();
    int GetSize() const { return static_cast<int>(m_entries.size()); }
    const CFileHistoryEntry& GetAt(int i) const { return *m_entries[static_cast<size_t>(i)]; }

    std::int32_t created;
    std::int32_t NumMaxItems = 2;
    std::int32_t TipoCartella = 1;
    CString CartellaCustom;
    std::int32_t TipoSave = 0;
    std::int32_t TipoSaveAs = 1;
    std::int32_t lastNumber = 0;

private:
    std::vector<std::unique_ptr<CFileHistoryEntry>> m_entries;
};

class CNamedView
{
public:
    virtual ~CNamedView() = default;
    CRectD rect;
};

class CNamedViews
{
public:
    CNamedViews() = default;
    virtual ~CNamedViews() = default;
    CNamedViews(const CNamedViews&) = delete;
    CNamedViews& operator=(const CNamedViews&) = delete;

    void Set(const CString& name, const CRectD& rect);
    // Null when no view has that name.
    const CNamedView* Find(const CString& name) const;
    int Write(CFile* file) const;
    BOOL Read(CFile* file);
    void RemoveAll() { m_views.clear(); }
    int GetCount() const { return static_cast<int>(m_views.size()); }
    auto begin() const { return m_views.begin(); }
    auto end() const { return m_views.end(); }

private:
    std::map<std::string, std::unique_ptr<CNamedView>> m_views;
};
