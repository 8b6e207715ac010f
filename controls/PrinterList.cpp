/*
 * Holds the printers as four parallel arrays, finds one by name and makes a QPrinter for it.
 * Append is the one place that fills the arrays, adding to all four and raising the count, so an
 * index means the same printer in each of them. Only names are kept, and GetPrinterDevice asks the
 * print system again when a device is wanted.
 */
#include "controls/PrinterList.h"

#include <QPrinter>
#include <QPrinterInfo>

bool IsPdfFilePrinter(const char* name)
{
    return name && CString(name).CompareNoCase(kPdfFilePrinter) == 0;
}

std::unique_ptr<QPrinter> MakePdfFilePrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
}

CPrinterList::CPrinterList()
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // Pass 0 takes the local printers and pass 1 the remote ones, each in the system's order:
    // remote R, local A, local B becomes A, B, R.
    for (int pass = 0; pass < 2; ++pass)
        for (const QPrinterInfo& p : printers)
            if (p.isRemote() == (pass == 1))
                // Qt's print system knows neither share nor port names.
                Append({CString::FromQString(p.printerName()), CString::FromQString(p.location()), CString(),
                        CString()});
    Append({kPdfFilePrinter, CString(), CString(), CString()});
}

CPrinterList::CPrinterList(const std::vector<Entry>& entries)
{
    for (const Entry& e : entries)
        Append(e);
}

void CPrinterList::Append(const Entry& e)
{
    m_names.Add(e.name);
    m_locations.Add(e.location);
    m_shares.Add(e.share);
    m_ports.Add(e.port);
    ++m_nCount;
}

CString CPrinterList::GetName(int index) const
{
    return index >= 0 && index < m_nCount ? m_names[index] : CString("Error");
}

CString CPrinterList::GetPort(int index) const
{
    return index >= 0 && index < m_nCount ? m_ports[index] : CString("Error");
}

CString CPrinterList::GetLocation(int index) const
{
    return index >= 0 && index < m_nCount ? m_locations[index] : CString("Error");
}

CString CPrinterList::GetShare(int index) const
{
    return index >= 0 && index < m_nCount ? m_shares[index] : CString("Error");
}

int CPrinterList::FindPrinter(const char* name) const
{
    // A null name is searched for as an empty one.
    const CString wanted = name ? name : "";
    for (int i = 0; i < m_nCount; ++i)
        if (m_names[i].CompareNoCase(wanted) == 0)
            return i;
    const CString cut = wanted.Left(31);
    // An empty prefix would match the first printer, whatever its name.
    if (cut.IsEmpty())
        return -1;
    // Names shorter than 31 characters are compared by prefix too, so "Off" finds "Office". The
    // first match wins.
    for (int i = 0; i < m_nCount; ++i)
        if (m_names[i].Left(cut.GetLength()).CompareNoCase(cut) == 0)
            return i;
    return -1;
}

bool CPrinterList::GetPrinterDevice(int index, std::unique_ptr<QPrinter>& device) const
{
    if (index < 0 || index >= m_nCount)
        return false;
    // Tested before the lookup, since the PDF entry is added by this list and not by the print
    // system.
    if (IsPdfFilePrinter(m_names[index].GetString()))
    {
        device = MakePdfFilePrinter();
        return true;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(m_names[index].ToQString());
    if (info.isNull())
        return false;
    // Built in a local pointer, so device keeps what it held when the printer turns out to be
    // invalid.
    auto made = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!made->isValid())
        return false;
    device = std::move(made);
    return true;
}
