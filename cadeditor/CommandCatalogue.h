#pragma once
// CCommandCatalogue: the typed commands of the CAD module with their descriptions and
// categories, read once at start-up from "CadComm.cmd".
#include "platform/afx/String.h"

#include <vector>

class CCommandCatalogue
{
public:
    static CCommandCatalogue& Instance();

    // Replaces the catalogue with the lines of folder + "CadComm.cmd". A file that cannot
    // be opened is reported and leaves no commands.
    void Load(const CString& folder);

    int Count() const { return static_cast<int>(m_names.size()); }
    const CString& Name(int i) const { return m_names.at(static_cast<size_t>(i)); }
    const CString& Description(int i) const { return m_descriptions.at(static_cast<size_t>(i)); }
    int Category(int i) const { return m_categories.at(static_cast<size_t>(i)); }
    int CategoryCount() const { return static_cast<int>(m_categoryNames.size()); }
    // Empty for a category outside the table (a file may name one).
    CString CategoryName(int i) const;
    // Index of the first command with exactly this name, or -1.
    int Find(const CString& name) const;

private:
    std::vector<CString> m_names;
    std::vector<CString> m_descriptions;
    std::vector<int> m_categories;
    std::vector<CString> m_categoryNames;
};
