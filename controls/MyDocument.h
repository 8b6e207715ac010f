#pragma once
// CMyDocument: what the CAD and CAM documents share: a sequence number, flags and a
// rectangle for the derived documents, and the document's print settings. No widget.
#include "core/RectD.h"
#include "platform/afx/Object.h"
#include "platform/afx/String.h"

#include <functional>
#include <memory>

// The print settings record of a document; the CAD editor's print settings dialog
// provides the real one through the factory.
class CDocPrintSettings
{
public:
    virtual ~CDocPrintSettings() = default;
};
using PrintSettingsFactory = std::function<std::unique_ptr<CDocPrintSettings>()>;
// Until a factory is installed, documents have no print settings record.
void SetPrintSettingsFactory(PrintSettingsFactory factory);

class CMyDocument : public CObject
{
public:
    CMyDocument();
    ~CMyDocument() override;
    CMyDocument(const CMyDocument&) = delete;
    CMyDocument& operator=(const CMyDocument&) = delete;

    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const CString& title) { m_strTitle = title; }
    const CString& GetPathName() const { return m_strPathName; }
    void SetPathName(const CString& path) { m_strPathName = path; }
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    // Sequence number of the document: 1 for the first of the run, never reused.
    int m_nDocNumber;
    int m_nDocFlags = 0;
    CRectD m_rcDoc;
    std::unique_ptr<CDocPrintSettings> m_pPrintSettings;

private:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
};
