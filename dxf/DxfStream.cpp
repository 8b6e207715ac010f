/*
 * Reads and writes DXF groups, pairs of a code and a value. Text input passes through a sliding
 * window and binary input through the kernel's group reader; both leave DxfReadGroupView as a code
 * and a text view that lasts until the next read. Section and table searches build on that call
 * and share one mark for stepping back. The writer buffers output into a temporary file, which
 * takes the target's name when DxfCloseFile succeeds. Its open section, table and block decide
 * which begin and end calls are accepted.
 */
#include "dxf/DxfStream.h"

#include "dxf/DxfCodePage.h"
#include "dxf/DxfDrawing.h"
#include "geokernel/GeoDxfStream.h"
#include "geokernel/GeoDxfTypes.h"
// The kernel's template header names a field "slots", which Qt defines away.
#pragma push_macro("slots")
#undef slots
#include "geokernel/GeoDxfTemplate.h"
#pragma pop_macro("slots")
#include "platform/ui/MessageBox.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr size_t kWindow = 32768;
// One byte less than the line buffers, which leaves room for the terminating zero.
constexpr size_t kLineMax = DXF_LINE_SIZE - 1;
const char kBinarySentinel[22] = {'A', 'u', 't', 'o', 'C', 'A', 'D', ' ',  'B',  'i',  'n',
                                  'a', 'r', 'y', ' ', 'D', 'X', 'F', '\r', '\n', 0x1a, 0x00};

} // namespace

// Either file or mem is set by the open functions, and size bounds both. For text input the read
// position is winPos + cur; for binary input it is geo.pos, and the window is not used after
// opening.
struct DxfReader
{
    FILE* file = nullptr;
    const unsigned char* mem = nullptr;
    int64_t size = 0;
    char window[kWindow];
    int64_t winPos = 0; // file position of window[0]
    size_t winLen = 0;
    size_t cur = 0;
    // The single saved position. DxfSeekGroup and DxfNextTable overwrite it, so a caller's own
    // DxfMark does not survive those calls.
    int64_t mark = 0;
    int section = DXF_SECTION_NONE;
    int table = 0;
    bool inBlock = false;
    char line[DXF_LINE_SIZE];
    // Holds the text of a binary number, so its view is overwritten by the next numeric group.
    char number[64];
    // The header's code page, and the last value read in it.
    std::string codePage;
    // Backs the returned view when a value had to be converted to UTF-8.
    std::string decoded;

    // Binary files: the whole file, read through the kernel's group reader.
    bool binary = false;
    // Set by the first binary group that cannot be read and not cleared again, even by DxfRewind;
    // from then on reads fail and AtEnd is true.
    bool damaged = false;
    std::vector<unsigned char> bytes;
    GeoDxfFile geo{};

    ~DxfReader()
    {
        if (file)
            std::fclose(file);
    }

    int64_t Position() const { return binary ? int64_t(geo.pos) : winPos + int64_t(cur); }

    // Loads the window at a file position; false when nothing is left there.
    bool Load(int64_t pos)
    {
        // The position is moved before the end check, so after a failed load Position still
        // reports the requested place and a further Peek fails again in the same way.
        winPos = pos;
        cur = 0;
        winLen = 0;
        if (pos >= size)
            return false;
        if (mem)
        {
            const int64_t n = size - pos < int64_t(kWindow) ? size - pos : int64_t(kWindow);
            std::memcpy(window, mem + pos, size_t(n));
            winLen = size_t(n);
        }
        else
        {
            if (std::fseek(file, long(pos), SEEK_SET) != 0)
                return false;
            winLen = std::fread(window, 1, kWindow, file);
        }
        return winLen > 0;
    }
    // The byte at the position, moving the window on when it runs out; -1 at the end.
    int Peek()
    {
        // winPos + winLen is the first byte after the window, so successive loads follow on
        // without a gap or an overlap.
        if (cur >= winLen && !Load(winPos + int64_t(winLen)))
            return -1;
        return static_cast<unsigned char>(window[cur]);
    }

    bool AtEnd()
    {
        if (binary)
            return geo.pos >= geo.size || damaged;
        // Peek may replace the window's contents, so a view taken from Line must be used before
        // asking this.
        return Peek() < 0;
    }

    // One ASCII line as a view into the window or the line buffer.
    bool Line(std::string_view* out)
    {
        // False means no byte was left at all. A last line without a line break still counts as a
        // line and returns true.
        if (cur >= winLen && !Load(winPos + int64_t(winLen)))
        {
            line[0] = 0;
            *out = std::string_view(line, 0);
            return false;
        }
        const char* p = window + cur;
        const char* end = window + winLen;
        // The scan stops at the window's end or after kLineMax bytes, whichever is nearer;
        // stopping without a line break sends the line to the slower path below.
        const char* limit = end - p > int64_t(kLineMax) ? p + kLineMax : end;
        const char* q = p;
        while (q < limit && *q != '\n' && *q != '\r')
            ++q;
        // A CR as the last byte of the window is not accepted here, because the LF that may follow
        // it is not loaded yet and would later read as an extra empty line.
        if (q < limit && (*q == '\n' || q + 1 < end))
        {
            // The whole line and what follows its CR are in the window.
            *out = std::string_view(p, size_t(q - p));
            cur = size_t(q - window) + 1;
            if (*q == '\r' && window[cur] == '\n')
                ++cur;
            return true;
        }
        // Across the window's end or longer than a line may be: through the line buffer.
        size_t n = 0;
        int c;
        while ((c = Peek()) >= 0 && c != '\n' && c != '\r')
        {
            // Bytes beyond kLineMax are dropped but still consumed, so an overlong line stays one
            // line and codes and values keep their pairing.
            if (n < kLineMax)
                line[n++] = char(c);
            ++cur;
        }
        line[n] = 0;
        if (c == '\r')
        {
            ++cur;
            // Peek loads the next window if the CR was its last byte, so a CR LF split between two
            // windows is still taken as one break.
            if (Peek() == '\n')
                ++cur;
        }
        else if (c == '\n')
            ++cur;
        *out = std::string_view(line, n);
        return true;
    }

    // Turns one binary group into the same form as a text group, writing numbers out as text in
    // number. The code is stored only on success.
    bool BinaryGroup(int* code, std::string_view* value)
    {
        if (damaged || geo.pos >= geo.size)
            return false;
        int c;
        if (!GeoDxfNextCode(&geo, &c))
        {
            damaged = true;
            return false;
        }
        const GeoDxfValueKind kind = GeoDxfCodeKind(c);
        bool ok = true;
        if (kind == GEO_DXF_KIND_REAL)
        {
            double v = 0;
            ok = GeoDxfReadValue(&geo, c, reinterpret_cast<unsigned char*>(&v));
            // Seventeen significant digits are enough for a double to be read back from the text
            // unchanged.
            const int n = std::snprintf(number, sizeof number, "%.17g", v);
            *value = std::string_view(number, size_t(n > 0 ? n : 0));
        }
        else if (kind == GEO_DXF_KIND_INT)
        {
            int32_t v = 0;
            ok = GeoDxfReadValue(&geo, c, reinterpret_cast<unsigned char*>(&v));
            // Binary integers of these codes are 16-bit and signed.
            const auto r = std::to_chars(number, number + sizeof number, int(int16_t(v)));
            *value = std::string_view(number, size_t(r.ptr - number));
        }
        else
        {
            ok = GeoDxfNextString(&geo, value);
        }
        if (!ok)
        {
            damaged = true;
            return false;
        }
        *code = c;
        return true;
    }
};

namespace
{

// Skips leading blanks, takes one sign and stops at the first character that is not a digit. An
// empty or non-numeric line therefore gives 0.
int parseCode(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\v' || s[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    int v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        if (v < 100000000)
            v = v * 10 + (s[i] - '0');
    return negative ? -v : v;
}

// Decides between text and binary by the sentinel. For a file it looks in the window, so the
// caller must have loaded position 0 first. On failure the unique_ptr destroys the reader, which
// also closes its file.
DxfReader* finishOpen(std::unique_ptr<DxfReader> r)
{
    const bool binary = r->size >= int64_t(sizeof kBinarySentinel) &&
                        (r->mem ? std::memcmp(r->mem, kBinarySentinel, sizeof kBinarySentinel) == 0
                                : r->winLen >= sizeof kBinarySentinel &&
                                      std::memcmp(r->window, kBinarySentinel, sizeof kBinarySentinel) == 0);
    if (binary)
    {
        r->binary = true;
        if (r->mem)
        {
            r->geo.data = const_cast<unsigned char*>(r->mem);
        }
        else
        {
            try
            {
                r->bytes.resize(size_t(r->size));
            }
            catch (const std::bad_alloc&)
            {
                return nullptr;
            }
            if (std::fseek(r->file, 0, SEEK_SET) != 0)
                return nullptr;
            // The vector is cut to the bytes actually read, and size follows it, so the kernel's
            // reader is never given a length beyond the data in hand.
            r->bytes.resize(std::fread(r->bytes.data(), 1, r->bytes.size(), r->file));
            r->geo.data = r->bytes.data();
            r->size = int64_t(r->bytes.size());
        }
        r->geo.size = size_t(r->size);
        r->geo.mode = GEO_DXF_READ | GEO_DXF_BINARY;
        // The first group starts right after the 22 sentinel bytes, and the mark starts there too,
        // so a rewind without an earlier mark does not land on the sentinel.
        r->geo.pos = sizeof kBinarySentinel;
        r->mark = int64_t(r->geo.pos);
    }
    return r.release();
}

} // namespace

DxfReader* DxfOpenRead(const char* path)
{
    std::unique_ptr<DxfReader> r(new (std::nothrow) DxfReader);
    // Opened without blocking and kept only when a regular file: a FIFO would hang the open.
    FILE* f = nullptr;
    struct stat st;
    if (const int fd = path ? ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1; fd >= 0)
    {
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            f = fdopen(fd, "rb");
        }
        // Once fdopen succeeds the stream owns the descriptor; only when there is no stream must
        // it be closed here.
        if (!f)
            ::close(fd);
    }
    if (!r || !f)
    {
        if (f)
            std::fclose(f);
        AfxMessageBox((std::string("Impossible to open file ") + (path ? path : "")).c_str(), MB_ICONERROR);
        return nullptr;
    }
    r->file = f;
    r->size = int64_t(st.st_size);
    // An empty file is not an error: the load fails, the reader is still returned, and it is at
    // its end from the start.
    r->Load(0);
    return finishOpen(std::move(r));
}

// The data is not copied as a whole: text is fetched window by window and binary groups are read
// in place. The caller must keep the buffer alive and unchanged until DxfCloseFile.
DxfReader* DxfOpenReadMemory(const void* data, size_t size)
{
    std::unique_ptr<DxfReader> r(new (std::nothrow) DxfReader);
    if (!r)
        return nullptr;
    // Gives mem a non-null address for null data, since Load takes a null mem to mean that it
    // should read from file.
    static const unsigned char empty = 0;
    r->mem = data ? static_cast<const unsigned char*>(data) : &empty;
    r->size = data ? int64_t(size) : 0;
    r->Load(0);
    return finishOpen(std::move(r));
}

BOOL DxfCloseFile(DxfReader* r)
{
    if (!r)
        return FALSE;
    delete r;
    return TRUE;
}

// Returns the raw line without code page conversion, for text input only. The buffer must hold
// DXF_LINE_SIZE bytes; on failure it receives an empty string.
BOOL DxfReadTextLine(DxfReader* r, char* buffer)
{
    if (!r || r->binary)
    {
        if (buffer)
            buffer[0] = 0;
        return FALSE;
    }
    std::string_view v;
    const bool ok = r->Line(&v);
    if (buffer)
    {
        if (!v.empty())
            std::memmove(buffer, v.data(), v.size());
        buffer[v.size()] = 0;
    }
    return ok ? TRUE : FALSE;
}

bool DxfReadGroupView(DxfReader* r, int* code, std::string_view* value)
{
    *code = 0;
    *value = std::string_view();
    if (!r)
        return false;
    if (r->binary)
    {
        if (!r->BinaryGroup(code, value))
            return false;
    }
    else
    {
        std::string_view c;
        if (!r->Line(&c))
            return false;
        // Fast path for the usual code line: blanks and up to four digits.
        *code = parseCode(c);
        // The result is not checked: a code on the last line of the input still makes a group,
        // with an empty value.
        r->Line(value);
    }
    if (DxfNeedsCodePage(*value))
    {
        // Conversion goes into decoded, not into the source bytes, so rewinding and reading again
        // starts from the original text. A code page set later affects only groups read after it.
        r->decoded = DxfCodePageToUtf8(*value, r->codePage);
        *value = r->decoded;
    }
    return true;
}

void DxfSetCodePage(DxfReader* r, std::string_view codePage)
{
    if (r)
        r->codePage = std::string(codePage);
}

// The copying form of DxfReadGroupView. The value buffer must hold DXF_LINE_SIZE bytes; since
// conversion to UTF-8 can lengthen a value, the copy is cut at kLineMax.
BOOL DxfReadGroup(DxfReader* r, int* code, char* value)
{
    std::string_view v;
    int c = 0;
    const bool ok = DxfReadGroupView(r, &c, &v);
    if (code)
        *code = c;
    if (value)
    {
        const size_t n = v.size() < kLineMax ? v.size() : kLineMax;
        if (n)
            std::memmove(value, v.data(), n);
        value[n] = 0;
    }
    return ok ? TRUE : FALSE;
}

void DxfMark(DxfReader* r)
{
    if (r)
        r->mark = r->Position();
}

void DxfRewind(DxfReader* r)
{
    if (!r)
        return;
    if (r->binary)
    {
        r->geo.pos = size_t(r->mark);
        return;
    }
    // A mark still inside the window only moves cur. The window's end is included: cur then equals
    // winLen and the next read loads what follows.
    if (r->mark >= r->winPos && r->mark <= r->winPos + int64_t(r->winLen))
        r->cur = size_t(r->mark - r->winPos);
    else
        r->Load(r->mark);
}

// Searches forward for an exact match of code and value. On success the position is just after the
// matching group; on failure it returns to where the search began.
BOOL DxfSeekGroup(DxfReader* r, int code, const char* value)
{
    if (!r || !value)
        return FALSE;
    DxfMark(r);
    const std::string_view want(value);
    int c;
    std::string_view v;
    while (DxfReadGroupView(r, &c, &v))
        if (c == code && v == want)
            return TRUE;
    DxfRewind(r);
    return FALSE;
}

int DxfNextSection(DxfReader* r)
{
    if (!r)
        return 0;
    r->section = DXF_SECTION_NONE;
    r->table = 0;
    r->inBlock = false;
    // Skips whatever lies ahead, including the rest of the current section. When no further
    // SECTION exists, the position is left as it was.
    if (!DxfSeekGroup(r, 0, "SECTION") || r->AtEnd())
        return 0;
    int c;
    std::string_view v;
    if (!DxfReadGroupView(r, &c, &v))
        return 0;
    if (v == "HEADER")
        r->section = DXF_SECTION_HEADER;
    else if (v == "TABLES")
        r->section = DXF_SECTION_TABLES;
    else if (v == "BLOCKS")
        r->section = DXF_SECTION_BLOCKS;
    else if (v == "ENTITIES")
        r->section = DXF_SECTION_ENTITIES;
    else
        r->section = DXF_SECTION_OTHER;
    return r->section;
}

int DxfCurrentSection(DxfReader* r)
{
    return r ? r->section : 0;
}

void DxfSetSection(DxfReader* r, int section)
{
    if (r)
        r->section = section;
}

int DxfNextTable(DxfReader* r)
{
    if (!r || r->section != DXF_SECTION_TABLES)
        return 0;
    r->table = 0;
    // The next TABLE of this section; its ENDSEC ends the search.
    int c;
    std::string_view v;
    for (;;)
    {
        // Marking before each group lets ENDSEC be put back below. After a successful return the
        // mark stands at the start of the TABLE group.
        DxfMark(r);
        if (!DxfReadGroupView(r, &c, &v))
            return 0;
        if (c != 0)
            continue;
        if (v == "ENDSEC")
        {
            DxfRewind(r);
            // Leaving the section makes further calls return 0 at once, so they cannot run on into
            // the next section; DxfNextSection has to be called first.
            r->section = DXF_SECTION_NONE;
            return 0;
        }
        if (v == "TABLE")
            break;
    }
    if (!DxfReadGroupView(r, &c, &v))
        return 0;
    if (v == "LAYER")
        r->table = DXF_TABLE_LAYER;
    else if (v == "LTYPE")
        r->table = DXF_TABLE_LTYPE;
    else if (v == "STYLE")
        r->table = DXF_TABLE_STYLE;
    else if (v == "DIMSTYLE")
        r->table = DXF_TABLE_DIMSTYLE;
    else
        r->table = DXF_TABLE_OTHER;
    return r->table;
}

int DxfCurrentTable(DxfReader* r)
{
    return r && r->section == DXF_SECTION_TABLES ? r->table : 0;
}

bool DxfInBlock(DxfReader* r)
{
    return r && r->inBlock;
}

void DxfSetInBlock(DxfReader* r, bool inBlock)
{
    if (r)
        r->inBlock = inBlock;
}

int64_t DxfMarkPosition(DxfReader* r)
{
    return r ? r->mark : 0;
}

int64_t DxfFileSize(DxfReader* r)
{
    return r ? r->size : 0;
}

bool DxfAtEnd(DxfReader* r)
{
    return !r || r->AtEnd();
}

// Tells a damaged binary file from one that simply ended, as reads return false in both cases. It
// stays false for text input.
bool DxfReadDamaged(DxfReader* r)
{
    return r && r->damaged;
}

bool DxfIsBinary(DxfReader* r)
{
    return r && r->binary;
}

// ---------------------------------------------------------------------------------------------
// Writer

struct DxfWriter
{
    FILE* file = nullptr;
    std::string path;
    // Name of the file being written; path is not touched until the final rename.
    std::string temp;
    char layer[DXF_NAME_SIZE] = "0";
    char ltype[DXF_NAME_SIZE] = "";
    char style[DXF_NAME_SIZE] = "";
    int color = DXF_COLOR_BYLAYER;
    int width = 0;
    int paperSpace = 0;
    int codePage = 1252; // of every text written
    // Bits of the sections already ended, so that none is written twice; tablesWritten does the
    // same for tables.
    int sectionsWritten = 0;
    int section = 0; // open section; 8 + 16 while a block is open
    int tablesWritten = 0;
    int table = 0;
    bool eof = true;
    // Stays set after the first short write, so a caller may ignore single results and still learn
    // of the failure from DxfCloseFile.
    bool failed = false;
    std::vector<char> out;

    ~DxfWriter()
    {
        // A file still open here means that writing was not completed by DxfCloseFile, so the
        // partial temporary file is removed.
        if (file)
        {
            std::fclose(file);
            if (!temp.empty())
                std::remove(temp.c_str());
        }
    }

    bool Flush()
    {
        if (!out.empty() && std::fwrite(out.data(), 1, out.size(), file) != out.size())
            failed = true;
        // Cleared after a failed write too, so the buffer does not keep growing while the caller
        // goes on writing.
        out.clear();
        return !failed;
    }
    void Put(const char* p, size_t n)
    {
        out.insert(out.end(), p, p + n);
        if (out.size() >= (1u << 18))
            Flush();
    }
    void EndLine() { Put("\r\n", 2); }
    bool Code(int code)
    {
        char b[16];
        const auto r = std::to_chars(b, b + sizeof b, code);
        Put(b, size_t(r.ptr - b));
        EndLine();
        return !failed;
    }
};

namespace
{

const char* sectionName(int section)
{
    switch (section)
    {
    case DXF_SECTION_HEADER:
        return "HEADER";
    case DXF_SECTION_TABLES:
        return "TABLES";
    case DXF_SECTION_BLOCKS:
        return "BLOCKS";
    case DXF_SECTION_ENTITIES:
        return "ENTITIES";
    default:
        return nullptr;
    }
}

const char* tableName(int kind)
{
    switch (kind)
    {
    case DXF_TABLE_LAYER:
        return "LAYER";
    case DXF_TABLE_LTYPE:
        return "LTYPE";
    case DXF_TABLE_STYLE:
        return "STYLE";
    case DXF_TABLE_DIMSTYLE:
        return "DIMSTYLE";
    default:
        return nullptr;
    }
}

} // namespace

DxfWriter* DxfOpenWrite(const char* path)
{
    std::unique_ptr<DxfWriter> w(new (std::nothrow) DxfWriter);
    int fd = -1;
    if (w && path && *path)
    {
        w->path = path;
        // A name beside the target keeps both in one directory, so the rename in DxfCloseFile need
        // not cross file systems.
        w->temp = w->path + ".XXXXXX";
        fd = mkstemp(w->temp.data());
    }
    if (fd >= 0)
    {
        // The mask can only be read by setting it, so it is replaced and put back. mkstemp creates
        // a private file; this gives it the usual permissions, for example 0644 with a mask of
        // 022.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        w->file = fdopen(fd, "wb");
        if (!w->file)
        {
            close(fd);
            std::remove(w->temp.c_str());
        }
    }
    if (!w || !w->file)
    {
        AfxMessageBox((std::string("Cannot write file  ") + (path ? path : "")).c_str(), MB_ICONERROR);
        return nullptr;
    }
    w->out.reserve(1u << 18);
    return w.release();
}

// With a section still open it returns FALSE and the writer remains the caller's. Otherwise the
// writer is freed whatever the result, and must not be used again after a FALSE from a failed
// write or rename.
BOOL DxfCloseFile(DxfWriter* w)
{
    if (!w || w->section != 0)
        return FALSE;
    DxfWriteString(w, 0, "EOF");
    bool ok = w->Flush();
    // The close comes first in the expression so that it happens even after a failed flush; it can
    // also report write errors of its own.
    ok = std::fclose(w->file) == 0 && ok;
    // Keeps the destructor from closing the stream a second time.
    w->file = nullptr;
    if (ok)
        ok = std::rename(w->temp.c_str(), w->path.c_str()) == 0;
    if (!ok)
        std::remove(w->temp.c_str());
    delete w;
    return ok ? TRUE : FALSE;
}

// Abandons the output: the destructor deletes the temporary file and the target stays as it was.
void DxfDiscardWrite(DxfWriter* w)
{
    delete w;
}

// Writes the code line and the value line. Null text still gives an empty value line, because a
// missing one would make the next code read as this value.
BOOL DxfWriteString(DxfWriter* w, int code, const char* text)
{
    if (!w)
        return FALSE;
    w->Code(code);
    std::string encoded;
    if (text)
    {
        const size_t length = strnlen(text, kLineMax);
        // Looks for the first byte outside ASCII; one is enough to convert the whole text, and
        // plain ASCII goes out without a copy.
        for (size_t i = 0; i < length; ++i)
            if (static_cast<unsigned char>(text[i]) >= 0x80)
            {
                // The bytes of the file's code page; what it lacks as escapes.
                encoded = DxfUtf8ToCodePage(std::string_view(text, length), w->codePage);
                text = encoded.c_str();
                break;
            }
    }
    if (text)
    {
        // A line break inside a value would end the group there and shift every group after
        // it: breaks go out as blanks.
        const size_t n = strnlen(text, kLineMax);
        const char* run = text;
        for (const char* p = text; p != text + n; ++p)
            if (*p == '\r' || *p == '\n')
            {
                // Sends the stretch before the break and restarts after it: "A\nB" goes out as
                // "A", a blank and "B", while a CR LF pair becomes two blanks.
                w->Put(run, size_t(p - run));
                w->Put(" ", 1);
                run = p + 1;
            }
        w->Put(run, size_t(text + n - run));
    }
    w->EndLine();
    return !w->failed;
}

BOOL DxfWriteInt(DxfWriter* w, int code, long value)
{
    if (!w)
        return FALSE;
    w->Code(code);
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, value);
    w->Put(b, size_t(r.ptr - b));
    w->EndLine();
    return !w->failed;
}

BOOL DxfWriteReal(DxfWriter* w, int code, double value)
{
    if (!w)
        return FALSE;
    w->Code(code);
    char b[400]; // the widest double in fixed notation
    // Six decimals without an exponent and independent of the locale: 2.5 is written as 2.500000,
    // and a value under half a millionth becomes zero.
    const auto r = std::to_chars(b, b + sizeof b, value, std::chars_format::fixed, 6);
    if (r.ec == std::errc())
        w->Put(b, size_t(r.ptr - b));
    else
        w->Put("0.000000", 8);
    w->EndLine();
    return !w->failed;
}

BOOL DxfBeginSection(DxfWriter* w, int section)
{
    const char* name = sectionName(section);
    // Refuses an unnamed kind, a section inside another one and a section that was already ended
    // once.
    if (!w || !name || w->section != 0 || (w->sectionsWritten & section))
        return FALSE;
    w->section = section;
    BOOL ok = DxfWriteString(w, 0, "SECTION");
    // The call stands before "&& ok" so that the name is written even if the first group failed;
    // the block and table functions follow the same order.
    ok = DxfWriteString(w, 2, name) && ok;
    return ok;
}

BOOL DxfEndSection(DxfWriter* w)
{
    // A block or a table still open keeps its section open.
    if (!w || w->section == 0 || w->section == DXF_SECTION_BLOCKS + DXF_SECTION_ENTITIES || w->table != 0)
        return FALSE;
    w->sectionsWritten |= w->section;
    w->section = 0;
    return DxfWriteString(w, 0, "ENDSEC");
}

BOOL DxfBeginTable(DxfWriter* w, int kind)
{
    const char* name = tableName(kind);
    // Tables exist only directly inside the TABLES section, one at a time and each kind once.
    if (!w || !name || w->section != DXF_SECTION_TABLES || w->table != 0 || (w->tablesWritten & kind))
        return FALSE;
    w->table = kind;
    BOOL ok = DxfWriteString(w, 0, "TABLE");
    ok = DxfWriteString(w, 2, name) && ok;
    return ok;
}

BOOL DxfEndTable(DxfWriter* w)
{
    if (!w || w->table == 0)
        return FALSE;
    w->tablesWritten |= w->table;
    w->table = 0;
    return DxfWriteString(w, 0, "ENDTAB");
}

BOOL DxfBeginBlock(DxfWriter* w, const char* name, const char* layer, double x, double y, int flags)
{
    if (!w || w->section != DXF_SECTION_BLOCKS)
        return FALSE;
    // The combined value differs from both plain sections, so a nested block, a table or the end
    // of the section is refused until DxfEndBlock, while entities are accepted.
    w->section = DXF_SECTION_BLOCKS + DXF_SECTION_ENTITIES;
    BOOL ok = DxfWriteString(w, 0, "BLOCK");
    ok = DxfWriteString(w, 8, layer ? layer : "") && ok;
    ok = DxfWriteString(w, 2, name ? name : "") && ok;
    ok = DxfWriteInt(w, 70, flags) && ok;
    ok = DxfWriteReal(w, 10, x) && ok;
    ok = DxfWriteReal(w, 20, y) && ok;
    ok = DxfWriteString(w, 3, name ? name : "") && ok;
    return ok;
}

BOOL DxfEndBlock(DxfWriter* w)
{
    if (!w || w->section != DXF_SECTION_BLOCKS + DXF_SECTION_ENTITIES)
        return FALSE;
    // Back to plain BLOCKS, so another block may follow; unlike sections and tables, finished
    // blocks are not recorded.
    w->section = DXF_SECTION_BLOCKS;
    return DxfWriteString(w, 0, "ENDBLK");
}

// These setters write nothing; the values stay in force until changed. A null layer is refused
// with nothing altered, while a null ltype clears the stored one.
BOOL DxfSetEntityLayer(DxfWriter* w, const char* layer, const char* ltype)
{
    if (!w || !layer)
        return FALSE;
    DxfCopyString(w->layer, layer, sizeof w->layer);
    if (ltype)
        DxfCopyString(w->ltype, ltype, sizeof w->ltype);
    else
        w->ltype[0] = 0;
    return TRUE;
}

BOOL DxfSetEntityColor(DxfWriter* w, int color)
{
    if (!w)
        return FALSE;
    w->color = color;
    return TRUE;
}

BOOL DxfSetEntityWidth(DxfWriter* w, int width)
{
    if (!w)
        return FALSE;
    w->width = width;
    return TRUE;
}

BOOL DxfSetTextStyle(DxfWriter* w, const char* name)
{
    if (!w)
        return FALSE;
    if (name)
        DxfCopyString(w->style, name, sizeof w->style);
    else
        w->style[0] = 0;
    return TRUE;
}

BOOL DxfSetEntityPaperSpace(DxfWriter* w, int paperSpace)
{
    if (!w)
        return FALSE;
    w->paperSpace = paperSpace;
    return TRUE;
}

int DxfEntityPaperSpace(const DxfWriter* w)
{
    return w ? w->paperSpace : 0;
}

// Entities may go into the ENTITIES section or into an open block, but not between blocks.
bool DxfCanWriteEntity(const DxfWriter* w)
{
    return w &&
           (w->section == DXF_SECTION_ENTITIES || w->section == DXF_SECTION_BLOCKS + DXF_SECTION_ENTITIES);
}

// The pointer refers to the writer's own array: it changes with the next DxfSetEntityLayer and
// ends with the writer.
const char* DxfEntityLayer(const DxfWriter* w)
{
    return w ? w->layer : "";
}
const char* DxfEntityLtype(const DxfWriter* w)
{
    return w ? w->ltype : "";
}
const char* DxfEntityTextStyle(const DxfWriter* w)
{
    return w ? w->style : "";
}
int DxfEntityColor(const DxfWriter* w)
{
    return w ? w->color : DXF_COLOR_BYLAYER;
}
int DxfEntityWidth(const DxfWriter* w)
{
    return w ? w->width : 0;
}

// Applies to text written from now on; what is already buffered has been converted, so set it
// before the first text that is not ASCII.
void DxfSetWriteCodePage(DxfWriter* w, int codePage)
{
    if (w)
        w->codePage = codePage;
}

int DxfWriteCodePage(const DxfWriter* w)
{
    return w ? w->codePage : 1252;
}
