/*
 * Converts DXF text between UTF-8 and Windows code pages. Reading goes through iconv under a name
 * made from the header's value and falls back to Windows-1252. Writing takes three steps: count
 * the characters of the texts, choose the page that holds most of them, then convert each text to
 * that page. Choosing, converting and the sign replacement share one set of tables, built on first
 * use, so they agree on which characters a page holds.
 */
#include "dxf/DxfCodePage.h"

#include "platform/afx/TextEncoding.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iconv.h>
#include <vector>

namespace
{

// The iconv name of a code page value, empty when it names none we know.
std::string IconvName(std::string_view codePage)
{
    // Spaces are dropped and case is ignored: "ansi_1251 " gives "CP1251" and "DOS850" gives
    // "CP850". A bare prefix, or one followed by anything but digits, gives an empty name.
    std::string upper;
    for (char c : codePage)
        if (!std::isspace(static_cast<unsigned char>(c)))
            upper += char(std::toupper(static_cast<unsigned char>(c)));
    for (const char* prefix : {"ANSI_", "DOS"})
    {
        const std::string_view p(prefix);
        if (upper.size() > p.size() && upper.compare(0, p.size(), p) == 0)
        {
            const std::string number = upper.substr(p.size());
            for (char c : number)
                if (!std::isdigit(static_cast<unsigned char>(c)))
                    return {};
            return "CP" + number;
        }
    }
    return {};
}

// Converts bytes from the named code page to UTF-8. Returns false, leaving *out untouched, when
// iconv does not know the page or the conversion fails for a reason other than a bad byte.
bool Iconv(std::string_view bytes, const std::string& from, std::string* out)
{
    iconv_t cd = iconv_open("UTF-8", from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Room for four bytes of output per input byte and four more: 3 bytes in give a buffer of 16.
    // The unused end is cut off after the loop.
    std::string result(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* to = result.data();
    size_t toLeft = result.size();
    bool ok = true;
    while (inLeft > 0 && ok)
    {
        // iconv moves the pointers and counts itself, also when it stops at an error, so
        // afterwards in points at the byte that stopped it.
        if (iconv(cd, &in, &inLeft, &to, &toLeft) != size_t(-1))
            continue;
        // EINVAL is an incomplete sequence at the end of the input. Skipping one byte here is what
        // guarantees progress; without it the loop would stop at the same byte for ever.
        if (errno == EILSEQ || errno == EINVAL)
        {
            // A byte the code page leaves unassigned: its Windows-1252 reading.
            const std::string one = Windows1252ToUtf8(std::string_view(in, 1));
            if (one.size() > toLeft)
                ok = false;
            else
            {
                for (char c : one)
                    *to++ = c;
                toLeft -= one.size();
                ++in;
                --inLeft;
            }
        }
        else
            ok = false;
    }
    iconv_close(cd);
    if (!ok)
        return false;
    result.resize(result.size() - toLeft);
    *out = std::move(result);
    return true;
}

void AppendEscape(std::string& out, uint32_t unit)
{
    // Exactly the seven characters of "\U+XXXX" and the terminator, so unit must not exceed
    // 0xFFFF; larger code points have to arrive as two surrogates.
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\U+%04X", unsigned(unit));
    out += buf;
}

// Calls f(code point) for each character of a text read as DecodeFileText reads it.
template <class F> void ForEachCodePoint(std::string_view text, F f)
{
    const std::string utf8 = DecodeFileText(text);
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = p + utf8.size();
    while (p < end)
    {
        const unsigned char c = *p;
        if (c < 0x80)
        {
            f(uint32_t(c));
            ++p;
            continue;
        }
        // Valid UTF-8 here: DecodeFileText gave it.
        const int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
        // The lead byte keeps its payload bits and each following byte adds six: C3 A9 gives 0x03,
        // then (0x03 << 6) | 0x29 = 0xE9.
        uint32_t cp = c & (extra == 1 ? 0x1F : extra == 2 ? 0x0F : 0x07);
        for (int i = 1; i <= extra; ++i)
            cp = (cp << 6) | (p[i] & 0x3F);
        p += extra + 1;
        f(cp);
    }
}

// The order matters: UpperHalf falls back to the first entry, and DxfChooseCodePage gives a tie to
// the earlier page.
constexpr int kCodePages[] = {1252, 1251, 1250, 1253, 1254, 1257};

// The characters of the upper half of a code page: code point -> byte.
const std::map<uint32_t, unsigned char>& UpperHalf(int codePage)
{
    // Built once, by the first call; the index of a table is the index of its page in kCodePages.
    // A page iconv cannot open keeps an empty table and so is never chosen.
    static const std::vector<std::map<uint32_t, unsigned char>> tables = []
    {
        std::vector<std::map<uint32_t, unsigned char>> all;
        for (int page : kCodePages)
        {
            std::map<uint32_t, unsigned char> t;
            const std::string name = "CP" + std::to_string(page);
            for (int b = 0x80; b <= 0xFF; ++b)
            {
                const char one = char(b);
                std::string utf8;
                if (page == 1252)
                    utf8 = Windows1252ToUtf8(std::string_view(&one, 1));
                else if (!Iconv(std::string_view(&one, 1), name, &utf8))
                    continue;
                // emplace keeps the first entry, so a character that two bytes stand for is
                // written as the lower byte.
                ForEachCodePoint(utf8, [&](uint32_t cp) { t.emplace(cp, static_cast<unsigned char>(b)); });
            }
            all.push_back(std::move(t));
        }
        return all;
    }();
    for (size_t i = 0; i < std::size(kCodePages); ++i)
        if (kCodePages[i] == codePage)
            return tables[i];
    return tables[0];
}

} // namespace

void DxfCountCharacters(std::string_view text, std::map<unsigned, int>* counts)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
        {
            // The first byte beyond ASCII starts one pass over the whole text; without the return
            // after it, each further such byte would count the text again.
            ForEachCodePoint(text,
                             [&](uint32_t cp)
                             {
                                 if (cp >= 0x80)
                                     ++(*counts)[cp];
                             });
            return;
        }
}

int DxfChooseCodePage(const std::map<unsigned, int>& counts)
{
    int best = 1252;
    long bestHeld = 0;
    for (int page : kCodePages)
    {
        const auto& t = UpperHalf(page);
        long held = 0;
        for (const auto& [cp, n] : counts)
            if (t.count(cp))
                held += n;
        // Strictly more is needed to replace the best so far. With 5 of U+0416 and 2 of U+00E9,
        // page 1252 holds 2 and 1251 holds 5, so 1251 wins.
        if (held > bestHeld)
        {
            best = page;
            bestHeld = held;
        }
    }
    return best;
}

std::string DxfUtf8ToCodePage(std::string_view text, int codePage)
{
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return std::string(text);
    const auto& t = UpperHalf(codePage);
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text,
                     [&](uint32_t cp)
                     {
                         if (cp < 0x80)
                             out += char(cp);
                         else if (const auto it = t.find(cp); it != t.end())
                             out += char(it->second);
                         else if (cp >= 0x10000)
                         {
                             // Beyond 0xFFFF the character becomes a surrogate pair of two
                             // escapes: U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00.
                             AppendEscape(out, 0xD800 + ((cp - 0x10000) >> 10));
                             AppendEscape(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
                         }
                         else
                             AppendEscape(out, cp);
                     });
    return out;
}

bool DxfNeedsCodePage(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return !IsValidUtf8(bytes);
    return false;
}

std::string DxfCodePageToUtf8(std::string_view bytes, std::string_view codePage)
{
    if (!DxfNeedsCodePage(bytes))
        return std::string(bytes);
    const std::string name = IconvName(codePage);
    std::string out;
    // Windows-1252 skips iconv, and an unknown name or a failed conversion ends in the same
    // fallback, so the caller always gets a text.
    if (!name.empty() && name != "CP1252" && Iconv(bytes, name, &out))
        return out;
    return Windows1252ToUtf8(bytes);
}

// Has to run before DxfUtf8ToCodePage, as it looks for the signs' UTF-8 bytes. For page 1251,
// which lacks only the diameter sign of the three, that sign becomes "%%c" while degree and
// plus-minus stay.
std::string DxfSignsAsControlCodes(std::string_view text, int codePage)
{
    static const struct
    {
        const char* utf8;
        uint32_t cp;
        const char* code;
    } kSigns[] = {{"\xC3\x98", 0xD8, "%%c"}, {"\xC2\xB0", 0xB0, "%%d"}, {"\xC2\xB1", 0xB1, "%%p"}};
    std::string out(text);
    const auto& t = UpperHalf(codePage);
    for (const auto& sign : kSigns)
    {
        if (t.count(sign.cp))
            continue;
        // Two bytes are replaced by three, so the search resumes at + 3, just after the code.
        for (size_t at = out.find(sign.utf8); at != std::string::npos; at = out.find(sign.utf8, at + 3))
            out.replace(at, 2, sign.code);
    }
    return out;
}
