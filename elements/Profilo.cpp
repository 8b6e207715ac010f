/*
 * Loads an airfoil from an ini section or a .pro file, scales it to a standard chord and writes it
 * as .dat text. ReadProFile brings the whole file into memory, ReadProBytes parses it through
 * ProCursor into local values and commits them only when the reads succeed, and Normalize may then
 * follow. Both point lists are taken to run from the leading edge to the trailing edge: FormatDat
 * reverses the upper one, while IsNormalized and Normalize use the first and last points as chord
 * ends.
 */
#include "elements/Profilo.h"

#include "core/FileHelpers.h"
#include "core/IniFile.h"
#include "platform/afx/File.h"
#include "project/IniLists.h"

#include <QFileInfo>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// In percent of the chord, so 0.01 is a ten-thousandth of it.
constexpr double kNormalTolerance = 0.01;
constexpr double kSharedPointTolerance = 0.00001;
// A ".pro" file beyond this size is no airfoil.
constexpr ULONGLONG kMaxProFileBytes = 64ull << 20;

// Reads the fields of a ".pro" file from memory; every read checks the bytes left.
class ProCursor
{
public:
    ProCursor(const unsigned char* data, size_t size) : m_data(data), m_size(size) {}

    bool Bytes(void* out, size_t n)
    {
        // m_pos never passes m_size, so the subtraction cannot wrap; m_pos + n could for a huge n.
        if (n > m_size - m_pos)
            return false;
        std::memcpy(out, m_data + m_pos, n);
        m_pos += n;
        return true;
    }
    // Copies raw bytes, so T must be a plain type and the file's byte order must match the
    // machine's.
    template <class T> bool Value(T* out) { return Bytes(out, sizeof(T)); }
    size_t Left() const { return m_size - m_pos; }

    // The archive string: a length byte, 0xFF for a 16-bit length, 0xFFFF there for a
    // 32-bit one, then the characters.
    bool String(CString* out)
    {
        std::uint8_t b = 0;
        if (!Value(&b))
            return false;
        std::uint64_t n = b;
        // A string of 300 characters starts with 0xFF and then 300 as 16 bits; one of 200 has just
        // the byte 200.
        if (b == 0xFF)
        {
            std::uint16_t w = 0;
            if (!Value(&w))
                return false;
            n = w;
            if (w == 0xFFFF)
            {
                std::uint32_t d = 0;
                if (!Value(&d))
                    return false;
                n = d;
            }
        }
        if (n > Left())
            return false;
        *out = CString(
            std::string(reinterpret_cast<const char*>(m_data + m_pos), static_cast<size_t>(n)).c_str());
        // Steps over all n bytes, even if a zero byte among them cut the string short.
        m_pos += static_cast<size_t>(n);
        return true;
    }

    // A count and that many (x, y) pairs; a count the bytes cannot hold fails before
    // anything is made.
    bool Points(CVertexList* out)
    {
        std::int32_t n = 0;
        // A pair takes 16 bytes. Widening to 64 bits keeps a large n from wrapping, and since the
        // total fits, the reads in the loop cannot fail.
        if (!Value(&n) || n < 0 || static_cast<std::uint64_t>(n) * 16 > Left())
            return false;
        for (std::int32_t i = 0; i < n; ++i)
        {
            double x = 0, y = 0;
            Value(&x);
            Value(&y);
            out->AddVertex(x, y, 1);
        }
        return true;
    }

private:
    const unsigned char* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

CString FileTitle(const char* path)
{
    return CString(QFileInfo(QString::fromUtf8(path)).completeBaseName().toUtf8().constData());
}

void AppendDatLine(CString& text, const VERTEX* v)
{
    CString line;
    // Percent to fraction of the chord: x = 25 is written as 0.25000.
    line.Format("%10.5f\t%10.5f\n", v->x * 0.01, v->y * 0.01);
    text += line;
}
} // namespace

CProfilo::CProfilo(int tag) : Tag(tag) {}

void CProfilo::LoadIni(CIniFile& ini, const char* section)
{
    Nome = ini.GetString(section, "Nome", Nome);
    Note = ini.GetString(section, "Note", Note);
    MaxSpessore = inilists::SaneDouble(ini, section, "MaxSpessore", MaxSpessore);
    MaxSpessoreSuCorda = inilists::SaneDouble(ini, section, "MaxSpessoreSuCorda", MaxSpessoreSuCorda);
    MaxCamber = inilists::SaneDouble(ini, section, "MaxCamber", MaxCamber);
    MaxCamberSuCorda = inilists::SaneDouble(ini, section, "MaxCamberSuCorda", MaxCamberSuCorda);
    for (auto [key, list] : {std::pair<const char*, CVertexList*>{"XYSup", &XYSup}, {"XYInf", &XYInf}})
    {
        // Points are replaced, not added to. The keys read are like XYSup_NumItems, XYSup_#0_x and
        // XYSup_#0_y, numbered from 0.
        list->RemoveAll();
        const CString countKey = CString(key) + "_NumItems";
        const int n = inilists::BoundedCount(ini, section, countKey);
        for (int i = 0; i < n; ++i)
        {
            const CString item = FormatString("%s_#%i", key, i);
            list->AddVertex(inilists::SaneDouble(ini, section, item + "_x", 0.0),
                            inilists::SaneDouble(ini, section, item + "_y", 0.0), 1);
        }
    }
}

CProfilo::ProResult CProfilo::ReadProBytes(const void* data, size_t size, const CString& title,
                                           BOOL headerOnly)
{
    ProCursor in(static_cast<const unsigned char*>(data), size);
    char header[100] = {};
    // Data shorter than the header also counts as a wrong header, not as damage.
    if (!in.Bytes(header, kProHeaderLength) || std::memcmp(header, kProHeader, kProHeaderLength) != 0)
        return kProWrongHeader;
    CString note;
    double values[4] = {};
    CVertexList upper, lower;
    if (!in.String(&note))
        return kProDamaged;
    for (double& v : values)
        if (!in.Value(&v))
            return kProDamaged;
    // The upper surface comes first in the file, so the order of the two calls matters. With
    // headerOnly the points are neither read nor checked, and the lists keep their old content.
    if (!headerOnly && (!in.Points(&upper) || !in.Points(&lower)))
        return kProDamaged;
    Header = kProHeader;
    Nome = title.Left(kMaxNameLength);
    Note = note;
    MaxSpessore = values[0];
    MaxSpessoreSuCorda = values[1];
    MaxCamber = values[2];
    MaxCamberSuCorda = values[3];
    if (!headerOnly)
    {
        XYSup.Copy(upper);
        XYInf.Copy(lower);
    }
    return kProRead;
}

BOOL CProfilo::ReadProFile(const char* path, BOOL headerOnly, BOOL normalize)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::typeBinary, &error))
    {
        ReportFileException(path, &error);
        if (normalize)
            Normalize();
        return FALSE;
    }
    std::vector<unsigned char> bytes;
    try
    {
        const ULONGLONG length = file.GetLength();
        // Thrown inside the try so that the handler below closes and reports it like a read error.
        if (length > kMaxProFileBytes)
            throw CFileException(CFileException::invalidFile, 0, path);
        bytes.resize(static_cast<size_t>(length));
        // Read may return fewer bytes than asked; the shorter vector makes the parser see a cut
        // file.
        if (!bytes.empty())
            bytes.resize(file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
        file.Close();
    }
    catch (const CFileException& e)
    {
        file.Abort();
        ReportFileException(path, &e);
        return FALSE;
    }
    switch (ReadProBytes(bytes.data(), bytes.size(), FileTitle(path), headerOnly))
    {
    case kProWrongHeader:
        return FALSE;
    case kProDamaged:
    {
        const CFileException e(CFileException::endOfFile, 0, path);
        ReportFileException(path, &e);
        return FALSE;
    }
    case kProRead:
        break;
    }
    if (normalize)
        Normalize();
    return TRUE;
}

CString CProfilo::FormatDat() const
{
    // A line break in the name would make a line of its own.
    CString name = Nome;
    name.Replace('\r', ' ');
    name.Replace('\n', ' ');
    CString text = name + "\n";
    for (INT_PTR i = XYSup.GetSize() - 1; i >= 0; --i)
        AppendDatLine(text, XYSup[i]);
    for (INT_PTR i = 0; i < XYInf.GetSize(); ++i)
    {
        // The leading-edge point both surfaces share is written once.
        if (i == 0 && !XYSup.IsEmpty() && std::fabs(XYInf[0]->y - XYSup[0]->y) < kSharedPointTolerance)
            continue;
        AppendDatLine(text, XYInf[i]);
    }
    return text;
}

BOOL CProfilo::WriteDatFile(const char* path) const
{
    const CString text = FormatDat();
    if (!SaveFileBytes(path, text.GetString(), static_cast<size_t>(text.GetLength())))
    {
        const CFileException e(CFileException::CauseFromErrno(errno), errno, path);
        ReportFileException(path, &e);
        return FALSE;
    }
    return TRUE;
}

int CProfilo::IsNormalized() const
{
    // Too few points count as normalised, which also keeps the first and last points below from
    // being taken from an empty list.
    if (XYSup.GetSize() <= 2 || XYInf.GetSize() <= 2)
        return 1;
    const VERTEX& u0 = *XYSup[0];
    const VERTEX& un = *XYSup.GetLast();
    const VERTEX& l0 = *XYInf[0];
    const VERTEX& ln = *XYInf.GetLast();
    // The y tests use the mean of both surfaces, so a blunt trailing edge at 0.5 and -0.5 still
    // passes.
    const bool off = std::fabs(u0.x) > kNormalTolerance || std::fabs(un.x - 100) > kNormalTolerance ||
                     std::fabs((l0.y + u0.y) / 2) > kNormalTolerance || std::fabs(l0.x) > kNormalTolerance ||
                     std::fabs(ln.x - 100) > kNormalTolerance ||
                     std::fabs((ln.y + un.y) / 2) > kNormalTolerance;
    return off ? 0 : 1;
}

void CProfilo::NormalizePoint(double xLe, double yLe, double xTe, double yTe, VERTEX* p)
{
    // Subtracts the height of the chord line at x, then scales by g. With the chord from (0, 0) to
    // (50, 1), g is 2: (25, 3) becomes (50, 5), and the end (50, 1) becomes (100, 0).
    const double g = 100.0 / (xTe - xLe);
    const double x = g * (p->x - xLe);
    p->y = g * (p->y - (100.0 - x) * yLe * 0.01 - x * yTe * 0.01);
    p->x = x;
}

int CProfilo::Normalize()
{
    if (XYSup.GetSize() < 3 || XYInf.GetSize() < 3)
        return 3;
    if (const int n = IsNormalized())
        return n;
    const VERTEX& u0 = *XYSup[0];
    const VERTEX& un = *XYSup.GetLast();
    const VERTEX& l0 = *XYInf[0];
    const VERTEX& ln = *XYInf.GetLast();
    // Plain copies, because the loops below rewrite the points that u0, un, l0 and ln refer to.
    // The chord spans the outermost x of both surfaces, with y midway between them.
    const double xLe = u0.x < l0.x ? u0.x : l0.x;
    const double yLe = (u0.y + l0.y) / 2;
    const double xTe = un.x > ln.x ? un.x : ln.x;
    const double yTe = (un.y + ln.y) / 2;
    // Without a chord every point would divide by zero.
    const double g = 100.0 / (xTe - xLe);
    if (!std::isfinite(g) || !std::isfinite(yLe) || !std::isfinite(yTe))
        return 4;
    for (VERTEX* p : XYInf)
        NormalizePoint(xLe, yLe, xTe, yTe, p);
    for (VERTEX* p : XYSup)
        NormalizePoint(xLe, yLe, xTe, yTe, p);
    // xLe was the smaller start, so one surface now begins at x = 0 and at most one insert runs.
    // If the upper begins at 0 and the lower at 0.5, the lower gains the upper's first point in
    // front.
    const VERTEX firstUpper = *XYSup[0];
    if (std::fabs(XYSup[0]->x) > kNormalTolerance)
        XYSup.Insert(0, XYInf[0]);
    if (std::fabs(XYInf[0]->x) > kNormalTolerance)
        XYInf.Insert(0, &firstUpper);
    return 0;
}

bool CProfilo::MakeRootProFilePath(const CString& folder, const CString& panel, CString* out)
{
    // Refusing separators keeps the panel name from leading out of folder, which is joined as it
    // stands and so needs its own trailing separator. On false, out is untouched.
    if (panel.IsEmpty() || panel == "." || panel == ".." || panel.Find('/') >= 0 || panel.Find('\\') >= 0)
        return false;
    *out = folder + panel + "_ProfiloInizio.pro";
    return true;
}
