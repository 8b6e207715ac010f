/*
 * Makes a quick check on a DXF file from at most 4096 bytes at each end, without parsing what lies
 * between. DxfCheckFile opens and measures the file, reads both pieces and hands them to
 * DxfCheckBytes, which does no file access and decides the result. There the order of tests
 * counts: empty first, then the binary form by its sentinel, then stray zero bytes, then the
 * opening section, and last the EOF group. The first test that fails sets both the returned
 * problem and the sentence in reason, which may be null.
 */
#include "dxf/DxfFileCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace
{
constexpr size_t kProbe = 4096;
constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";

std::string_view Trim(std::string_view s)
{
    const size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The lines of the text, trimmed; the last one is dropped when the text was cut inside it.
std::vector<std::string_view> Lines(std::string_view text, bool dropFirst, bool dropLast)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size())
    {
        // A text ending in a newline yields one more, empty line. So when the text was cut just
        // after a newline, dropLast removes only that empty line and no real one.
        const size_t nl = text.find('\n', start);
        const size_t end = nl == std::string_view::npos ? text.size() : nl;
        lines.push_back(Trim(text.substr(start, end - start)));
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    if (dropFirst && !lines.empty())
        lines.erase(lines.begin());
    if (dropLast && !lines.empty())
        lines.pop_back();
    return lines;
}

// Accepts one to six characters, digits with an optional leading minus: "999" and "-5" pass, while
// "-", "1-2" and "1234567" do not. The caller passes trimmed lines.
bool IsGroupCode(std::string_view s)
{
    if (s.empty() || s.size() > 6)
        return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (!(s[i] >= '0' && s[i] <= '9') && !(i == 0 && s[i] == '-'))
            return false;
    return s != "-";
}

bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}
} // namespace

DxfFileProblem DxfCheckBytes(const char* head, size_t headSize, const char* tail, size_t tailSize,
                             long long fileSize, CString* reason)
{
    auto say = [reason](DxfFileProblem p, const char* text)
    {
        if (reason)
            *reason = text;
        return p;
    };
    const std::string_view first(head ? head : "", head ? headSize : 0);
    const std::string_view last(tail ? tail : "", tail ? tailSize : 0);
    if (fileSize <= 0 || Trim(first).empty())
        return say(DxfFileProblem::Empty, "the file is empty.");
    // This has to come before the search for zero bytes below, since a binary DXF file holds zeros
    // of its own and would be refused there. The explicit length 4 keeps the zero in the compared
    // text.
    if (first.substr(0, kBinarySentinel.size()) == kBinarySentinel)
    {
        // A binary file ends with group 0 and "EOF" and its terminating zero.
        if (last.size() < 4 || last.substr(last.size() - 4) != std::string_view("EOF\0", 4))
            return say(DxfFileProblem::Truncated, "the file stops before its end marker (EOF).");
        return say(DxfFileProblem::None, "");
    }
    if (first.find('\0') != std::string_view::npos)
        return say(DxfFileProblem::NotDxf, "the file holds binary data and is not a DXF file.");
    // The first group that is not a comment opens a section.
    const bool headCut = static_cast<long long>(headSize) < fileSize;
    const std::vector<std::string_view> lines = Lines(first, false, headCut);
    size_t i = 0;
    while (i + 1 < lines.size() && lines[i] == "999")
        i += 2;
    if (i + 1 >= lines.size() || !IsGroupCode(lines[i]))
        return say(DxfFileProblem::NotDxf,
                   "the file does not begin as a DXF file does (group codes and values).");
    if (lines[i] != "0" || !SameNoCase(lines[i + 1], "SECTION"))
        return say(DxfFileProblem::NotDxf, "the file does not begin with a DXF section.");
    // The last group is 0 EOF, blank lines after it apart.
    const bool tailCut = static_cast<long long>(tailSize) < fileSize;
    std::vector<std::string_view> end = Lines(last, tailCut, false);
    // Lines are trimmed already, so "  0", "EOF" and two blank lines come down to "0" and "EOF".
    while (!end.empty() && end.back().empty())
        end.pop_back();
    if (end.size() < 2 || end[end.size() - 2] != "0" || !SameNoCase(end.back(), "EOF"))
        return say(DxfFileProblem::Truncated, "the file stops before its end marker (EOF).");
    return say(DxfFileProblem::None, "");
}

DxfFileProblem DxfCheckFile(const char* path, CString* reason)
{
    struct Closer
    {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, Closer> f(path ? std::fopen(path, "rb") : nullptr);
    if (!f)
    {
        if (reason)
            *reason = FormatString("the file cannot be read (%s).", std::strerror(errno));
        return DxfFileProblem::Unreadable;
    }
    struct stat st;
    // On POSIX systems fopen can open a directory for reading, so a successful open doesn't yet
    // prove that there are bytes to read.
    if (::fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode))
    {
        if (reason)
            *reason = "it is not a regular file.";
        return DxfFileProblem::Unreadable;
    }
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
    {
        if (reason)
            *reason = "the file cannot be read.";
        return DxfFileProblem::Unreadable;
    }
    const long long size = std::ftell(f.get());
    if (size < 0)
    {
        if (reason)
            *reason = "the file cannot be read.";
        return DxfFileProblem::Unreadable;
    }
    // For 10000 bytes the tail starts at 5904; for 100 bytes both pieces hold the whole file, and
    // DxfCheckBytes then drops no cut line from either.
    std::string head(static_cast<size_t>(std::min<long long>(size, kProbe)), '\0');
    std::string tail(static_cast<size_t>(std::min<long long>(size, kProbe)), '\0');
    std::rewind(f.get());
    const size_t h = std::fread(head.data(), 1, head.size(), f.get());
    std::fseek(f.get(), static_cast<long>(size - static_cast<long long>(tail.size())), SEEK_SET);
    const size_t t = std::fread(tail.data(), 1, tail.size(), f.get());
    if (h != head.size() || t != tail.size())
    {
        if (reason)
            *reason = "the file cannot be read.";
        return DxfFileProblem::Unreadable;
    }
    return DxfCheckBytes(head.data(), head.size(), tail.data(), tail.size(), size, reason);
}
