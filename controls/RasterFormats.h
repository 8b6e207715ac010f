#pragma once
// CRasterFormats: the image file types a drawing can be printed into, with the colour
// modes each accepts, and the pickers and file chooser of the raster print settings.
#include "platform/afx/Array.h"
#include "platform/afx/String.h"

#include <functional>

class QComboBox;

class CRasterFormats
{
public:
    // Colour-mode bits of a type and the mode numbers they stand for.
    enum : int
    {
        BIT_BW = 1,   // mode 0, 1 bit
        BIT_GREY = 2, // mode 1, 8 bits
        BIT_256 = 4,  // mode 2, 8 bits
        BIT_16M = 8,  // mode 3, 24 bits
    };

    CRasterFormats();
    virtual ~CRasterFormats();

    int GetCount() const { return static_cast<int>(m_extensions.GetSize()); }
    CString GetExtension(int index) const { return IsValid(index) ? m_extensions[index] : CString(); }
    CString GetLabel(int index) const { return IsValid(index) ? m_labels[index] : CString(); }
    // "label|*.ext||"
    CString GetFilter(int index) const { return IsValid(index) ? m_filters[index] : CString(); }

    void FillTypeCombo(QComboBox* combo) const;
    // Compared as 16-bit numbers; no match selects the first entry of a filled box.
    void SelectByItemData(QComboBox* combo, int value) const;
    // No selection reads as index 0.
    int GetSelectedIndex(QComboBox* combo) const;
    CString GetSelectedExtension(QComboBox* combo) const;
    // Case-insensitive; an unknown extension gives 0 (TIF).
    int FindByExtension(const char* extension) const;
    void SelectTypeByExtension(QComboBox* combo, const char* extension) const;
    bool HasColorMode(int index, int bit) const;
    void FillColorCombo(QComboBox* combo, int index) const;
    void FillColorComboForExtension(QComboBox* combo, const char* extension) const;
    // The save-file chooser with the type's filter; the path becomes the chosen one on OK.
    bool BrowseFile(bool open, CString& path, int index) const;
    bool BrowseFileForExtension(bool open, CString& path, const char* extension) const;

    // The file chooser: gets the path to start from, the filter, the default extension
    // and whether overwriting needs a question; true with the chosen path on OK. Empty
    // means Qt's save-file dialog; tests put an answer in.
    using FileChooser = std::function<bool(CString& path, const CString& filter,
                                           const CString& defaultExtension, bool overwritePrompt)>;
    static FileChooser s_chooser;

private:
    bool IsValid(int index) const { return index >= 0 && index < GetCount(); }

    CStringArray m_extensions;
    CStringArray m_labels;
    CStringArray m_filters;
    CArray<int> m_colorModes;
};
