#pragma once
// CPaperSizes: the named paper formats of "PSize.ini" in the user data folder, one a line:
// "name",width,height,common (millimetres; common 1 for the most used formats). Fills the
// format pickers of the print settings.
#include "core/VertexList.h"
#include "platform/afx/Array.h"
#include "platform/afx/String.h"

class QComboBox;

class CPaperSizes
{
public:
    // Loads g_strUserDataFolder + "PSize.ini"; a file that cannot be opened is reported
    // with the file-error message and leaves the list empty.
    CPaperSizes();
    // The same from another file.
    explicit CPaperSizes(const CString& path);
    virtual ~CPaperSizes();
    CPaperSizes(const CPaperSizes&) = delete;
    CPaperSizes& operator=(const CPaperSizes&) = delete;

    int GetCount() const { return static_cast<int>(m_names.GetSize()); }
    CString GetName(int index) const { return m_names[index]; }
    const VERTEX& GetSize(int index) const { return m_sizes[static_cast<size_t>(index)]; }

    // Case-insensitive; not found gives the A4 sheet, 210 x 297, and false.
    bool LookUpFormat(const char* name, double* width, double* height, int* common = nullptr) const;

    // Two entries per format, upright (item data index + 1) and rotated (-(index + 1));
    // the entry matching the current format and printing area is selected, else the
    // previous selection.
    void FillFormatCombo(QComboBox* combo, bool commonOnly, const char* currentName, double areaWidth,
                         double areaHeight) const;
    // Only the entries larger than the minimum size, in the unit helper's unit
    // (millimetres, the unit setting's default, before the start-up has made it).
    void FillFittingCombo(QComboBox* combo, bool commonOnly, double minWidth, double minHeight) const;
    // False without a selection; a rotated entry gives the exchanged size and rotated.
    bool GetChosenFormat(QComboBox* combo, CString* name, double* width, double* height, bool* rotated) const;

    // The printing area of a paper: the long side loses 40 mm and the short side 15 mm.
    static void PrintAreaOfPaper(double width, double height, double* areaWidth, double* areaHeight);

private:
    void Load(const CString& path);

    CStringArray m_names;
    std::vector<VERTEX> m_sizes;
};
