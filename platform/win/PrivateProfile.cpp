/*
 * Keeps INI files in memory as lists of lines, with indexes from lower-cased section and key names
 * to line numbers, and saves them whole. Reads go through Lookup to Document, which loads a file
 * again when its stat data differ from the cached ones. Writes edit the lines, then either save
 * through Store or, while a batch is open, mark the path as pending for the outermost Commit. The
 * cache, the batch depth and the pending set are process-wide: the exported functions take
 * g_mutex, and the helpers expect it to be held. An index is good only until lines are inserted or
 * erased, so Index must run after an edit.
 */
#include "platform/win/PrivateProfile.h"

#include "platform/afx/File.h"
#include "platform/afx/TextEncoding.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{
// Folds only A to Z, byte by byte, so the result does not depend on the locale and bytes of
// multi-byte characters pass unchanged.
std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The result points into the argument, which must outlive it. Text of blanks only gives an empty
// view.
std::string_view TrimView(std::string_view s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Each break becomes one blank, so "a\r\nb" comes back with two blanks and the length does not
// change. Null gives an empty string.
std::string OneLine(const char* s)
{
    std::string out(s ? s : "");
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

// One file: its lines and where each section and key is.
struct IniDocument
{
    std::vector<std::string> lines;
    std::unordered_map<std::string, size_t> sectionLine; // lower name -> header line
    // The newline is a separator that no name can contain, because files are split at newlines and
    // written names pass through OneLine.
    std::unordered_map<std::string, size_t> keyLine;     // lower "section\nkey" -> line
    std::vector<std::string> sectionOrder;               // names as spelled
    dev_t device = 0;
    ino_t inode = 0;
    timespec mtime{};
    // No file has this size, so a new document fails the comparison in Document and is loaded.
    off_t size = -1;

    // A line with "=" is a key line, so that a key beginning with "[" stays a key.
    static bool HeaderName(std::string_view line, std::string_view& name)
    {
        std::string_view t = TrimView(line);
        if (t.empty() || t.front() != '[' || t.find('=') != std::string_view::npos)
            return false;
        // The first ']' ends the name and the rest of the line is ignored: "[Main] x" gives
        // "Main".
        size_t close = t.find(']');
        if (close == std::string_view::npos)
            return false;
        name = TrimView(t.substr(1, close - 1));
        return true;
    }

    // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". The value is left
    // untrimmed for Unquote, and both views point into the line.
    static bool KeyName(std::string_view line, std::string_view& key, std::string_view& value)
    {
        size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return false;
        key = TrimView(line.substr(0, eq));
        if (key.empty())
            return false;
        value = line.substr(eq + 1);
        return true;
    }

    // Keys above the first header are not indexed. emplace keeps an entry that is already there,
    // which is what makes the first of duplicate keys win.
    void Index()
    {
        sectionLine.clear();
        keyLine.clear();
        sectionOrder.clear();
        std::string current;
        bool inSection = false;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            std::string_view name, key, value;
            if (HeaderName(lines[i], name))
            {
                current = Lower(name);
                inSection = true;
                // A repeated header adds no second name, but the keys below it are still indexed
                // under the same section.
                if (sectionLine.emplace(current, i).second)
                    sectionOrder.emplace_back(name);
            }
            else if (inSection && KeyName(lines[i], key, value))
                keyLine.emplace(current + '\n' + Lower(key), i);
        }
    }

    // Line after the last line that belongs to the section whose header is at 'header'.
    size_t SectionEnd(size_t header) const
    {
        // With a header at 0, keys at 1 and 2, a blank line at 3 and the next header at 4, the
        // scan stops at 4 and steps back to 3. A new key then goes directly below the last one.
        size_t i = header + 1;
        std::string_view name;
        while (i < lines.size() && !HeaderName(lines[i], name))
            ++i;
        // Keep blank lines that separate sections outside this one.
        while (i > header + 1 && TrimView(lines[i - 1]).empty())
            --i;
        return i;
    }
};

// Must stay locked for as long as a pointer returned by Document is in use, since other calls may
// erase or reload that entry.
std::mutex g_mutex;
std::unordered_map<std::string, IniDocument> g_cache;
// Open write batches, and the files changed inside them and not yet saved.
int g_batchDepth = 0;
// Each path here also has an entry in g_cache, which holds the only copy of the unsaved lines.
std::set<std::string> g_pending;

// Only regular files count; a directory of that name is treated as a missing file.
bool StatFile(const char* path, struct stat& st)
{
    return ::stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The document of a file, read again when it changed; null when it does not exist.
IniDocument* Document(const char* path)
{
    // Changes waiting for their batch are the file's content.
    if (g_pending.count(path))
        return &g_cache[path];
    struct stat st;
    if (!StatFile(path, st))
    {
        g_cache.erase(path);
        return nullptr;
    }
    IniDocument& doc = g_cache[path];
    // The inode is compared as well, because a file replaced through a rename can keep its size
    // but is a different file.
    if (doc.size == st.st_size && doc.inode == st.st_ino && doc.device == st.st_dev &&
        doc.mtime.tv_sec == st.st_mtim.tv_sec && doc.mtime.tv_nsec == st.st_mtim.tv_nsec)
        return &doc;
    // The stat data were taken before this read. If the file changes in between, the older stamps
    // are recorded and the next call loads it again.
    doc = IniDocument();
    std::string bytes;
    if (!LoadFileBytes(path, bytes))
    {
        g_cache.erase(path);
        return nullptr;
    }
    // A byte order mark left in place would hide the '[' of a header on the first line.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        bytes.erase(0, 3);
    size_t start = 0;
    while (start < bytes.size())
    {
        // A last line without a newline is still read, and a final newline adds no empty line:
        // "a\nb\n" gives two lines.
        size_t nl = bytes.find('\n', start);
        size_t end = nl == std::string::npos ? bytes.size() : nl;
        std::string_view line(bytes.data() + start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::string text = DecodeFileText(line);
        // A NUL byte reads as a blank, so that it cannot hide the rest of its line.
        std::replace(text.begin(), text.end(), '\0', ' ');
        doc.lines.push_back(std::move(text));
        start = end + 1;
    }
    doc.Index();
    doc.device = st.st_dev;
    doc.inode = st.st_ino;
    doc.mtime = st.st_mtim;
    doc.size = st.st_size;
    return &doc;
}

bool Store(const char* path, IniDocument& doc)
{
    std::string bytes;
    for (const std::string& line : doc.lines)
    {
        bytes += line;
        bytes += "\r\n";
    }
    // A writer killed before its rename leaves its temporary file: the next write clears it.
    RemoveStaleSaveTemporaries(path);
    if (!SaveFileBytes(path, bytes.data(), bytes.size()))
    {
        // The cached lines hold an edit that never reached the disk. Dropping them makes the next
        // read take the file's real content; doc may refer to this entry and must not be used
        // afterwards.
        g_cache.erase(path);
        return false;
    }
    // The edit may have moved lines. The stamps recorded below keep the next Document call from
    // reading back what was just written.
    doc.Index();
    struct stat st;
    if (StatFile(path, st))
    {
        doc.device = st.st_dev;
        doc.inode = st.st_ino;
        doc.mtime = st.st_mtim;
        doc.size = st.st_size;
    }
    return true;
}

// Values are read back trimmed and without one pair of enclosing quotes: a value that
// would lose anything so is written inside quotes.
std::string QuotedWhenNeeded(std::string value)
{
    bool blanks = !value.empty() && TrimView(value).size() != value.size();
    // The text "a" with its own quotes is written with a second pair around it, and Unquote then
    // removes just the outer pair.
    bool quoted =
        value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front();
    if (blanks || quoted)
        return '"' + value + '"';
    return value;
}

// Needs two characters, so a lone quote stays, as does text whose first and last quotes differ.
std::string Unquote(std::string_view value)
{
    std::string_view t = TrimView(value);
    if (t.size() >= 2 && (t.front() == '"' || t.front() == '\'') && t.back() == t.front())
        t = t.substr(1, t.size() - 2);
    return std::string(t);
}

// Leaves value untouched when it returns false. A null key becomes an empty name, which Index
// never stores, so it is not found.
bool Lookup(const char* section, const char* key, const char* file, std::string& value)
{
    IniDocument* doc = Document(file);
    if (!doc)
        return false;
    auto it =
        doc->keyLine.find(Lower(TrimView(section ? section : "")) + '\n' + Lower(TrimView(key ? key : "")));
    if (it == doc->keyLine.end())
        return false;
    std::string_view k, v;
    // The result needs no test: Index stored only lines that KeyName had accepted.
    IniDocument::KeyName(doc->lines[it->second], k, v);
    value = Unquote(v);
    return true;
}
} // namespace

CString GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                const char* file, int bufferSize)
{
    std::string value;
    {
        std::lock_guard lock(g_mutex);
        if (!Lookup(section, key, file, value))
            value = std::string(TrimView(defaultValue ? defaultValue : ""));
    }
    if (bufferSize <= 0)
        return CString();
    // Leaves room for a terminator as a caller's buffer would: a bufferSize of 4 turns "abcdef"
    // into "abc".
    if (value.size() > static_cast<size_t>(bufferSize - 1))
        value.resize(static_cast<size_t>(bufferSize - 1));
    return CString(std::move(value));
}

int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file)
{
    std::string value;
    {
        std::lock_guard lock(g_mutex);
        if (!Lookup(section, key, file, value))
            return defaultValue;
    }
    if (value.empty())
        return defaultValue;
    // "12px" gives 12 and "abc" gives 0; the default is not used for text that is present but not
    // a number.
    return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file)
{
    if (!section || !file)
        return FALSE;
    std::lock_guard lock(g_mutex);
    // Takes the lines for a file that does not exist yet. It enters the cache only after a
    // successful save or when a batch takes it over.
    IniDocument fresh;
    IniDocument* doc = Document(file);
    if (!doc)
    {
        if (!key || !value)
            return TRUE; // nothing to delete
        doc = &fresh;
    }
    // A '=' would turn the header into a key line and a ']' would end its name early, so such
    // sections are refused below.
    std::string sec = OneLine(section);
    std::string secLower = Lower(TrimView(sec));
    // Names the file cannot hold so that they read back the same.
    if (TrimView(sec).empty() || sec.find_first_of("=]") != std::string::npos ||
        (key && (TrimView(OneLine(key)).empty() || std::strchr(key, '=') != nullptr)))
        return FALSE;
    // Kept to find out after the edit whether anything changed. The iterators found below stay
    // usable because the indexes are not rebuilt until the edit is done.
    const std::vector<std::string> before = doc->lines;
    auto header = doc->sectionLine.find(secLower);
    if (!key)
    {
        if (header == doc->sectionLine.end())
            return TRUE;
        // Removes the header and its lines up to the last one that is not blank; the blank lines
        // before the next section stay.
        size_t end = doc->SectionEnd(header->second);
        doc->lines.erase(doc->lines.begin() + static_cast<long>(header->second),
                         doc->lines.begin() + static_cast<long>(end));
    }
    else
    {
        std::string k = OneLine(key);
        auto line = doc->keyLine.find(secLower + '\n' + Lower(TrimView(k)));
        if (!value)
        {
            if (line == doc->keyLine.end())
                return TRUE;
            doc->lines.erase(doc->lines.begin() + static_cast<long>(line->second));
        }
        else
        {
            // The whole line is replaced, so the key takes the caller's spelling and blanks around
            // the old '=' are lost.
            std::string text = std::string(TrimView(k)) + "=" + QuotedWhenNeeded(OneLine(value));
            if (line != doc->keyLine.end())
                doc->lines[line->second] = text;
            else if (header != doc->sectionLine.end())
                doc->lines.insert(doc->lines.begin() + static_cast<long>(doc->SectionEnd(header->second)),
                                  text);
            else
            {
                // Built by appending: GCC 12 warns falsely (-Wrestrict) on "[" + string.
                std::string headerLine(1, '[');
                headerLine += TrimView(sec);
                headerLine += ']';
                doc->lines.push_back(std::move(headerLine));
                doc->lines.push_back(text);
            }
        }
    }
    // A write that changes nothing saves nothing.
    if (doc != &fresh && doc->lines == before)
        return TRUE;
    if (g_batchDepth > 0)
    {
        // Later reads and writes in the batch search these indexes, so they must match the edited
        // lines even though nothing is saved yet.
        doc->Index();
        if (doc == &fresh)
            g_cache[file] = std::move(fresh);
        // From here on Document returns the cached lines without looking at the disk. The entry
        // must already be in g_cache at this point.
        g_pending.insert(file);
        return TRUE;
    }
    bool ok = Store(file, *doc);
    if (ok && doc == &fresh)
        g_cache[file] = std::move(fresh);
    return ok ? TRUE : FALSE;
}

CProfileWriteBatch::CProfileWriteBatch()
{
    std::lock_guard lock(g_mutex);
    // The depth belongs to the process, so writes from other threads wait for the outermost batch
    // too.
    ++g_batchDepth;
}

CProfileWriteBatch::~CProfileWriteBatch()
{
    Commit();
}

bool CProfileWriteBatch::Commit(CString* failedFile)
{
    if (!m_bOpen)
        return true;
    // Makes a second Commit, or the destructor after an explicit one, do nothing, so the depth
    // drops once per batch.
    m_bOpen = false;
    std::lock_guard lock(g_mutex);
    if (--g_batchDepth > 0)
        return true;
    bool ok = true;
    int firstError = 0;
    std::set<std::string> pending;
    // Emptied before saving, so a file that fails is no longer pending and is read from the disk
    // next time.
    pending.swap(g_pending);
    // One failure does not stop the others. The set is sorted, so the first failed file is the
    // first in path order.
    for (const std::string& path : pending)
    {
        auto it = g_cache.find(path);
        if (it == g_cache.end() || Store(path.c_str(), it->second))
            continue;
        if (ok)
        {
            // Later saves may overwrite errno, so the value of the first failure is kept and put
            // back at the end.
            firstError = errno;
            if (failedFile)
                *failedFile = path.c_str();
        }
        ok = false;
    }
    if (!ok)
        errno = firstError;
    return ok;
}

CStringArray GetPrivateProfileSectionNames(const char* file)
{
    CStringArray names;
    std::lock_guard lock(g_mutex);
    if (IniDocument* doc = Document(file))
        for (const std::string& name : doc->sectionOrder)
            names.Add(CString(name));
    return names;
}

void FlushPrivateProfileCache()
{
    std::lock_guard lock(g_mutex);
    // Pending changes stay until their batch saves them.
    for (auto it = g_cache.begin(); it != g_cache.end();)
        it = g_pending.count(it->first) ? std::next(it) : g_cache.erase(it);
}
