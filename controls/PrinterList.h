#pragma once
// CPrinterList: the installed printers, and the printer device of one of them for the
// application's printer selection.
#include "platform/afx/Array.h"
#include "platform/afx/String.h"

#include <memory>
#include <vector>

class QPrinter;

// The printer that writes a PDF file: there whether or not the print system has printers,
// so that printing works on a machine without a print queue.
inline constexpr const char* kPdfFilePrinter = "PDF file";
bool IsPdfFilePrinter(const char* name);
// A printer device that writes PDF files.
std::unique_ptr<QPrinter> MakePdfFilePrinter();

class CPrinterList
{
public:
    struct Entry
    {
        CString name;
        CString location;
        CString share;
        CString port;
    };

    // Local printers first, then the remote ones the print system knows, then the PDF file.
    CPrinterList();
    // A fixed list, for callers that already hold the printers' records.
    explicit CPrinterList(const std::vector<Entry>& entries);
    virtual ~CPrinterList() = default;

    int GetCount() const { return m_nCount; }
    // "Error" for an index outside the list.
    CString GetName(int index) const;
    CString GetPort(int index) const;
    CString GetLocation(int index) const;
    CString GetShare(int index) const;
    // Whole name without case first; else the first 31 characters, as device modes cut
    // them, against the beginning of each name. -1 when none matches.
    int FindPrinter(const char* name) const;
    // A printer device set to the printer's current defaults, replacing what device held.
    // False when the index is outside the list or the print system no longer has it.
    bool GetPrinterDevice(int index, std::unique_ptr<QPrinter>& device) const;

private:
    void Append(const Entry& e);

    CStringArray m_names;
    CStringArray m_locations;
    CStringArray m_shares;
    CStringArray m_ports;
    int m_nCount = 0;
};
