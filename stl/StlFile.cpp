#include "stl/StlFile.h"

#include "core/FileHelpers.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/StdioFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>

namespace
{
const std::string kHeader(80, ' ');

void ReportOpenFailure(const CString& path, const CFileException& e)
{
    ReportFileException(path, &e);
}

// The file written whole through a temporary file beside it, or left as it was.
bool SaveBytes(const CString& path, const std::string& bytes)
{
    errno = 0;
    RemoveStaleSaveTemporaries(path);
    if (SaveFileBytes(path, bytes.data(), bytes.size()))
        return true;
    const int err = errno;
    const CFileException e(CFileException::CauseFromErrno(err), err, path);
    ReportFileException(path, &e);
    return false;
}

void ReplaceFirst(CString& text, const char* what, const CString& with)
{
    const int at = text.Find(what);
    if (at < 0)
        return;
    text.Delete(at, static_cast<int>(std::char_traits<char>::length(what)));
    text.Insert(at, with);
}
} // namespace

CStlFile& CStlFile::operator=(const CStlFile& other)
{
    if (&other == this)
        return *this;
    if (other.arrayData)
        AfxMessageBox("CStlFile::operator = : non copia dati usati per array!", MB_OK);
    solids.Copy(other.solids);
    return *this;
}

namespace
{
// Opened for reading and a regular file (a folder or a pipe would fail or never end).
bool OpenForReading(CFile& file, const CString& path, UINT mode)
{
    CFileException error;
    if (!file.Open(path, mode, &error))
    {
        ReportOpenFailure(path, error);
        return false;
    }
    struct stat st;
    if (::fstat(file.GetDescriptor(), &st) != 0 || !S_ISREG(st.st_mode))
    {
        file.Abort();
        ReportOpenFailure(path, CFileException(CFileException::invalidFile, 0, path));
        return false;
    }
    return true;
}

void SkipHeader(CFile& file)
{
    char header[80];
    file.Read(header, sizeof header);
}

// Binary blocks after the header; a file whose counts do not add up is refused with a
// message that says why.
void ReadBinaryBlocks(CStlSolidList& solids, CFile& file, const CString& path, bool exact)
{
    SkipHeader(file);
    CStlSolidList::BinaryLayout layout = CStlSolidList::BinaryLayout::exact;
    const bool read = solids.ReadBinary(&file, exact, &layout) != 0;
    CString text;
    if (layout == CStlSolidList::BinaryLayout::tooManySolids)
        text.Format("%s holds more than %i solids: it is not read.", path.GetString(),
                    CStlSolidList::kMaxSolids);
    else if (read && layout == CStlSolidList::BinaryLayout::cutShort)
        text.Format("%s is cut short: only the facets it holds were read.", path.GetString());
    else if (!read && exact)
        text.Format("%s is not a valid STL file: neither its text nor its facet counts can be read.",
                    path.GetString());
    else if (!read)
        text.Format("%s is not a valid STL file: its facet counts do not match its size.", path.GetString());
    if (!text.IsEmpty())
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}
} // namespace

int CStlFile::Load(const CString& path)
{
    solids.RemoveAll();
    try
    {
        CFile file;
        if (!OpenForReading(file, path, CFile::modeRead | CFile::typeBinary))
            return 0;
        char start[5] = {};
        if (file.Read(start, sizeof start) != sizeof start || std::string(start, 5) != "solid")
        {
            file.SeekToBegin();
            ReadBinaryBlocks(solids, file, path, false);
            return 1;
        }
    }
    catch (const CFileException&)
    {
        // A read that fails part-way keeps the solids read so far.
        return 1;
    }
    try
    {
        CStdioFile text;
        if (!OpenForReading(text, path, CFile::modeRead | CFile::typeText))
            return 0;
        if (!solids.ReadAscii(&text))
        {
            CString message;
            message.Format("%s holds more than %i solids: only the first ones were read.", path.GetString(),
                           CStlSolidList::kMaxSolids);
            AfxMessageBox(message, MB_OK | MB_ICONWARNING);
            return 1;
        }
    }
    catch (const CFileException&)
    {
        // A read failure ends the text reading like a damaged block.
    }
    if (solids.GetSize() > 0)
        return 1;
    try
    {
        CFile file;
        if (!OpenForReading(file, path, CFile::modeRead | CFile::typeBinary))
            return 0;
        // A file that only claimed to be text is taken as binary when its blocks fill it
        // exactly; otherwise it is a damaged text file, and no facets are made up from it.
        ReadBinaryBlocks(solids, file, path, true);
    }
    catch (const CFileException&)
    {
        solids.RemoveAll();
    }
    return 1;
}

int CStlFile::SaveBinary(const CString& path)
{
    std::string bytes = kHeader;
    solids.AppendBinary(&bytes);
    return SaveBytes(path, bytes) ? 1 : 0;
}

CString CStlFile::SplitFileName(const CString& path, int index)
{
    const int slash = path.ReverseFind('/');
    const int dot = path.ReverseFind('.');
    const int cut = dot > slash + 1 ? dot : path.GetLength();
    CString name;
    name.Format("%s#%i%s", path.Left(cut).GetString(), index + 1, path.Mid(cut).GetString());
    return name;
}

int CStlFile::SaveSplit(const CString& path, UINT messageId)
{
    if (solids.GetSize() < 2)
        return SaveBinary(path);
    if (messageId != 0)
    {
        // Each placeholder by its own kind, whatever order the text has them in.
        CString text = LoadResString(messageId);
        CString count;
        count.Format("%i", solids.GetSize());
        ReplaceFirst(text, "%i", count);
        ReplaceFirst(text, "%s", path);
        AfxMessageBox(text, MB_ICONINFORMATION);
    }
    int result = 1;
    for (int i = 0; i < solids.GetSize(); ++i)
    {
        std::string bytes = kHeader;
        solids.GetAt(i)->AppendBinaryFacets(&bytes);
        if (!SaveBytes(SplitFileName(path, i), bytes))
            result = 0;
    }
    return result;
}

void CStlFile::ScaleAll(double factor)
{
    for (const auto& s : solids)
        s->Scale(factor);
}

void CStlFile::RemoveDegenerateFacets()
{
    for (const auto& s : solids)
        s->facets.RemoveDegenerate();
}
