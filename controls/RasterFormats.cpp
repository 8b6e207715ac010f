/*
 * Keeps a fixed table of raster file types and uses it to fill the type and colour-mode pickers
 * and to run the save dialog. The constructor splits the table into parallel arrays, so one index
 * names the same type in each array, in the type picker's item data and in BrowseFile. Calls that
 * take an extension turn it into that index first and then share the index-based path.
 */
#include "controls/RasterFormats.h"

#include "platform/ui/StringTable.h"

#include <QComboBox>
#include <QFileDialog>

CRasterFormats::FileChooser CRasterFormats::s_chooser;

namespace
{
struct Type
{
    const char* extension;
    const char* label;
    // Sum of the colour-mode bits: 15 allows all four modes, 7 leaves out BIT_16M, and 11 (1 + 2 +
    // 8) leaves out BIT_256.
    int modes;
};
// Order matters: the first entry is what an unknown extension or an empty selection resolves to,
// so moving it changes that fallback.
constexpr Type kTypes[] = {
    {"tif", "File TIF (*.tif)", 15},  {"gif", "File GIF (*.gif)", 7},  {"bmp", "File Bitmap (*.bmp)", 15},
    {"pcx", "File PCX (*.pcx)", 15},  {"png", "File PNG (*.png)", 15}, {"tga", "File TGA (*.tga)", 15},
    {"jpg", "File JPEG (*.jpg)", 11},
};
// Caption string of each colour mode, in bit order.
constexpr UINT kModeCaptions[] = {63893, 63894, 63895, 63896};

bool QtSaveFile(CString& path, const CString& filter, const CString& defaultExtension, bool overwritePrompt)
{
    // "label|*.ext||": Qt wants the label alone, which already names the pattern.
    QString qtFilter = filter.ToQString().section(QLatin1Char('|'), 0, 0);
    QFileDialog::Options options;
    if (!overwritePrompt)
        options |= QFileDialog::DontConfirmOverwrite;
    QFileDialog dialog(nullptr, QString(), path.ToQString(), qtFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOptions(options);
    // The extension arrives as a pattern such as "*.tif"; dropping two characters leaves the bare
    // suffix "tif", which Qt appends to a name typed without one.
    dialog.setDefaultSuffix(defaultExtension.ToQString().mid(2));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    path = CString::FromQString(dialog.selectedFiles().first());
    return true;
}
} // namespace

CRasterFormats::CRasterFormats()
{
    for (const Type& t : kTypes)
    {
        m_extensions.Add(t.extension);
        m_labels.Add(t.label);
        m_filters.Add(FormatString("%s|*.%s||", t.label, t.extension));
        m_colorModes.Add(t.modes);
    }
}

CRasterFormats::~CRasterFormats() = default;

void CRasterFormats::FillTypeCombo(QComboBox* combo) const
{
    combo->clear();
    for (int i = 0; i < GetCount(); ++i)
        combo->addItem(m_labels[i].ToQString(), i);
}

void CRasterFormats::SelectByItemData(QComboBox* combo, int value) const
{
    for (int i = 0; i < combo->count(); ++i)
        if (static_cast<quint16>(combo->itemData(i).toInt()) == static_cast<quint16>(value))
        {
            combo->setCurrentIndex(i);
            return;
        }
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

int CRasterFormats::GetSelectedIndex(QComboBox* combo) const
{
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

CString CRasterFormats::GetSelectedExtension(QComboBox* combo) const
{
    return GetExtension(GetSelectedIndex(combo));
}

int CRasterFormats::FindByExtension(const char* extension) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_extensions[i].CompareNoCase(extension ? extension : "") == 0)
            return i;
    return 0;
}

void CRasterFormats::SelectTypeByExtension(QComboBox* combo, const char* extension) const
{
    SelectByItemData(combo, FindByExtension(extension));
}

bool CRasterFormats::HasColorMode(int index, int bit) const
{
    return IsValid(index) && (m_colorModes[index] & bit) != 0;
}

void CRasterFormats::FillColorCombo(QComboBox* combo, int index) const
{
    combo->clear();
    // The item data is the mode number, not the bit or the row. For jpg (11) the rows 0, 1 and 2
    // carry modes 0, 1 and 3, so read the data, not the row.
    for (int mode = 0; mode < 4; ++mode)
        if (HasColorMode(index, 1 << mode))
            combo->addItem(LoadResString(kModeCaptions[mode]).ToQString(), mode);
}

void CRasterFormats::FillColorComboForExtension(QComboBox* combo, const char* extension) const
{
    FillColorCombo(combo, FindByExtension(extension));
}

bool CRasterFormats::BrowseFile(bool open, CString& path, int index) const
{
    if (!IsValid(index))
        return false;
    const CString defaultExtension = "*." + m_extensions[index];
    // The chooser works on a copy, so cancelling leaves the caller's path as it was even if the
    // chooser changed its argument.
    CString chosen = path;
    const bool ok = s_chooser ? s_chooser(chosen, m_filters[index], defaultExtension, !open)
                              : QtSaveFile(chosen, m_filters[index], defaultExtension, !open);
    if (ok)
        path = chosen;
    return ok;
}

bool CRasterFormats::BrowseFileForExtension(bool open, CString& path, const char* extension) const
{
    return BrowseFile(open, path, FindByExtension(extension));
}
