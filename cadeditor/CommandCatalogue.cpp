/*
 * Reads the typed commands into three parallel vectors, which the getters address by a common
 * index. A record holds a name, a description, a string id and a category number, in that order.
 * Load also fills the category names, so before it has run there are neither commands nor
 * categories.
 */
#include "cadeditor/CommandCatalogue.h"

#include "core/FileHelpers.h"
#include "core/RecordFormat.h"
#include "platform/afx/Exception.h"
#include "platform/afx/StdioFile.h"
#include "platform/ui/StringTable.h"

namespace
{
// The category number in the file is an index into this table, from 0 for "Macro" to 14 for
// "More...", so the order must not change without the file.
const char* const kCategoryNames[] = {"Macro",      "Draw",   "Modify", "Selection", "Edit",
                                      "Tools",      "Window", "Format", "Snap",      "Insert",
                                      "Dimensions", "File",   "Print",  "Cam",       "More..."};
} // namespace

CCommandCatalogue& CCommandCatalogue::Instance()
{
    static CCommandCatalogue catalogue;
    return catalogue;
}

void CCommandCatalogue::Load(const CString& folder)
{
    m_names.clear();
    m_descriptions.clear();
    m_categories.clear();
    // Filled before the file is opened, so the categories exist even when it cannot be read.
    m_categoryNames.assign(std::begin(kCategoryNames), std::end(kCategoryNames));

    const CString path = folder + "CadComm.cmd";
    CStdioFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::typeText, &error))
    {
        ReportFileException(path, &error);
        return;
    }
    CRecordFormat format;
    CString line;
    while (file.ReadString(line))
    {
        if (line.IsEmpty())
            continue;
        // The line end closes the last field.
        CString record = line + "\n";
        CString name, description;
        long stringId = 0, category = 0;
        // The fields are taken from the record one after another, and a line that lacks one of the
        // four is dropped whole.
        if (!format.ReadString(record, name) || !format.ReadString(record, description) ||
            !format.ReadLong(record, stringId) || !format.ReadLong(record, category))
            continue;
        // An unquoted name reads as empty: nobody could type it.
        if (name.IsEmpty())
            continue;
        if (description.IsEmpty())
        {
            // Only the part before the first line feed serves as the description: "Draw a
            // line\nLine" gives "Draw a line".
            description = LoadResString(static_cast<UINT>(stringId));
            const int lf = description.Find('\n');
            if (lf >= 0)
                description = description.Left(lf);
        }
        // The three pushes belong together; a line skipped above adds to none of them, so an index
        // means the same command in each.
        m_names.push_back(name);
        m_descriptions.push_back(description);
        m_categories.push_back(static_cast<int>(category));
    }
}

int CCommandCatalogue::Find(const CString& name) const
{
    for (size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name)
            return static_cast<int>(i);
    return -1;
}

CString CCommandCatalogue::CategoryName(int i) const
{
    // Load stores the category number unchecked, so the range is tested here.
    if (i < 0 || i >= CategoryCount())
        return CString();
    return m_categoryNames[static_cast<size_t>(i)];
}
