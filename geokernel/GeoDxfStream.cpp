#include "geokernel/GeoDxfStream.h"

#include "geokernel/GeoDxfTemplate.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstring>

namespace
{

constexpr size_t kLineLimit = 512;
constexpr size_t kSentinelSize = 22;

// The word scan reads the first byte of the line as the lowest byte of the word.
static_assert(std::endian::native == std::endian::little);

bool isBinary(const GeoDxfFile* h)
{
    return (h->mode & GEO_DXF_BINARY) != 0;
}

// Bytes equal to the pattern byte have their top bit set; only the lowest set bit is
// exact, which is the one the scan uses.
inline uint64_t matchBytes(uint64_t word, uint64_t pattern)
{
    const uint64_t x = word ^ pattern;
    return (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
}

// Scans up to `window` bytes: `end` is the offset of the first LF (window when there is
// none), `cut` that of the first CR or NUL (window when there is none). Eight bytes at a
// time, since nearly every line is a few bytes long. A binary string (stopAtCut) ends at
// whichever comes first.
[[gnu::always_inline]] inline void scanLine(const char* p, size_t window, size_t* end, size_t* cut,
                                            bool stopAtCut = false)
{
    size_t i = 0, c = window;
    for (; i + 8 <= window; i += 8)
    {
        uint64_t w;
        std::memcpy(&w, p + i, 8); // little-endian: the first byte is the lowest
        const uint64_t stop = matchBytes(w, 0x0d0d0d0d0d0d0d0dull) | matchBytes(w, 0);
        const uint64_t lf = matchBytes(w, 0x0a0a0a0a0a0a0a0aull);
        if (stop && c == window)
            c = i + size_t(__builtin_ctzll(stop)) / 8;
        if (lf || (stopAtCut && c < window))
        {
            if (!lf)
            {
                *end = *cut = c;
                return;
            }
            *end = i + size_t(__builtin_ctzll(lf)) / 8;
            *cut = c < *end ? c : *end;
            return;
        }
    }
    for (; i < window && p[i] != '\n'; ++i)
        if (c == window && (p[i] == '\r' || p[i] == '\0'))
        {
            c = i;
            if (stopAtCut)
                break;
        }
    *end = i;
    *cut = c < i ? c : i;
}

// One ASCII line from the position: its start and the length of its value, which is cut
// at the first NUL or CR. The LF must come within the first 512 bytes; the last line of
// the data may end without one.
[[gnu::always_inline]] inline bool nextLine(GeoDxfFile* h, const char** start, size_t* length)
{
    if (h->pos >= h->size)
        return false;
    const char* p = reinterpret_cast<const char*>(h->data) + h->pos;
    const size_t left = h->size - h->pos;
    const size_t window = left < kLineLimit ? left : kLineLimit;
    size_t end, cut;
    scanLine(p, window, &end, &cut);
    if (end < window)
        h->pos += end + 1;
    else if (left < kLineLimit)
        h->pos = h->size; // the last line, without LF
    else
        return false;
    *start = p;
    *length = cut;
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// atof: leading blanks and a sign, the longest number, 0 when there is none. Plain
// decimals of up to 15 digits and a small scale take the exact path (the digits and the
// power of ten are both exact doubles, so one multiplication or division rounds
// correctly); everything else goes to from_chars.
double parseReal(const char* p, const char* end)
{
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    while (p < end && isBlank(*p))
        ++p;
    if (p < end && *p == '+')
        ++p;
    const char* q = p;
    const bool negative = q < end && *q == '-';
    if (negative)
        ++q;
    uint64_t digits = 0;
    int count = 0, scale = 0;
    bool any = false;
    for (; q < end && *q >= '0' && *q <= '9'; ++q, any = true)
        if ((digits = digits * 10 + uint64_t(*q - '0')))
            ++count;
    if (q < end && *q == '.')
        for (++q; q < end && *q >= '0' && *q <= '9'; ++q, any = true)
        {
            if ((digits = digits * 10 + uint64_t(*q - '0')))
                ++count;
            ++scale;
        }
    const bool exponent = q < end && (*q == 'e' || *q == 'E');
    if (any && !exponent && count <= 15 && scale <= 22)
    {
        const double v = double(digits) / kPowers[scale];
        return negative ? -v : v;
    }
    double v = 0.0;
    if (std::from_chars(p, end, v).ec != std::errc())
        return 0.0;
    return v;
}

// strtol base 10, clamped to 32 bits.
int32_t parseInt(const char* p, const char* end)
{
    while (p < end && isBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    int64_t v = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        if (v <= INT32_MAX)
            v = v * 10 + (*p - '0');
    if (negative)
        v = -v;
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return int32_t(v);
}

bool binaryString(GeoDxfFile* h, std::string_view* value)
{
    if (h->pos >= h->size)
        return false;
    const char* p = reinterpret_cast<const char*>(h->data) + h->pos;
    const size_t left = h->size - h->pos;
    const size_t window = left < kLineLimit ? left : kLineLimit;
    size_t end, cut;
    scanLine(p, window, &end, &cut, true);
    if (cut >= window)
        return false; // no NUL, CR or LF within 512 bytes
    *value = std::string_view(p, cut);
    h->pos += cut + 1;
    return true;
}

bool binaryFixed(GeoDxfFile* h, void* out, size_t n)
{
    if (h->size - h->pos < n || h->pos > h->size)
        return false;
    if (out)
        std::memcpy(out, h->data + h->pos, n);
    h->pos += n;
    return true;
}

void storeString(unsigned char* field, std::string_view v, size_t width)
{
    const size_t n = v.size() < width ? v.size() : width - 1;
    std::memcpy(field, v.data(), n);
    field[n] = 0;
}

// Where the line at q ends when q is at its LF (or CR LF), else null.
const char* lineEndAt(const char* q, const char* end)
{
    if (q < end && *q == '\n')
        return q + 1;
    if (end - q >= 2 && q[0] == '\r' && q[1] == '\n')
        return q + 2;
    return nullptr;
}

// The digits at p, eight bytes at a time: appends them to *digits and returns how many
// there were. Only the first non-digit of each word matters, and its bit is exact.
int takeDigits(const char* p, const char* limit, uint64_t* digits)
{
    static const uint64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    int taken = 0;
    while (limit - p >= 8)
    {
        uint64_t w;
        std::memcpy(&w, p, 8);
        const uint64_t other =
            ((w + 0x4646464646464646ull) | (w - 0x3030303030303030ull)) & 0x8080808080808080ull;
        const int k = other ? __builtin_ctzll(other) / 8 : 8;
        if (k == 0)
            return taken;
        // The k digits move to the top bytes; the bytes below them read as leading zeros.
        if (k < 8)
            w = w << (8 * (8 - k)) | 0x3030303030303030ull >> (8 * k);
        w = (w & 0x0F0F0F0F0F0F0F0Full) * 2561 >> 8;
        w = (w & 0x00FF00FF00FF00FFull) * 6553601 >> 16;
        w = (w & 0x0000FFFF0000FFFFull) * 42949672960001ull >> 32;
        *digits = *digits * kScale[k] + w;
        taken += k;
        p += k;
        if (k < 8)
            return taken;
    }
    for (; p < limit && unsigned(*p - '0') < 10; ++p, ++taken)
        *digits = *digits * 10 + uint64_t(*p - '0');
    return taken;
}

// The common value line, a plain decimal right up to its line end, read without the
// general line scan; false (nothing consumed) for anything else.
bool quickReal(GeoDxfFile* h, double* out)
{
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* q = reinterpret_cast<const char*>(h->data) + h->pos;
    const char* end = reinterpret_cast<const char*>(h->data) + h->size;
    const char* limit = end - q > 24 ? q + 24 : end; // longer numbers take the general path
    const bool negative = q < limit && *q == '-';
    if (negative)
        ++q;
    // With at most 19 digits nothing overflows; with the value below 2^53 it is exact.
    uint64_t digits = 0;
    int count = takeDigits(q, limit, &digits), scale = 0;
    q += count;
    if (q < limit && *q == '.')
    {
        ++q;
        scale = takeDigits(q, limit, &digits);
        q += scale;
        count += scale;
    }
    const char* next = lineEndAt(q, end);
    if (!next || count == 0 || count > 19 || digits > (uint64_t(1) << 53) || scale > 22)
        return false;
    const double v = double(digits) / kPowers[scale];
    *out = negative ? -v : v;
    h->pos = size_t(next - reinterpret_cast<const char*>(h->data));
    return true;
}

// A code line of blanks and digits right up to its line end.
bool quickCode(GeoDxfFile* h, int* code)
{
    const char* q = reinterpret_cast<const char*>(h->data) + h->pos;
    const char* end = reinterpret_cast<const char*>(h->data) + h->size;
    const char* limit = end - q > 8 ? q + 8 : end;
    while (q < limit && *q == ' ')
        ++q;
    int v = 0;
    const char* first = q;
    for (; q < limit && unsigned(*q - '0') < 10; ++q)
        v = v * 10 + (*q - '0');
    const char* next = lineEndAt(q, end);
    if (!next || q == first)
        return false;
    *code = v;
    h->pos = size_t(next - reinterpret_cast<const char*>(h->data));
    return true;
}

} // namespace

size_t GeoDxfDataStart(const GeoDxfFile* h)
{
    return isBinary(h) ? kSentinelSize : 0;
}

bool GeoDxfNextCode(GeoDxfFile* h, int* code)
{
    const size_t save = h->pos;
    if (isBinary(h))
    {
        if (h->pos >= h->size)
            return false;
        int c = h->data[h->pos];
        size_t width = 1;
        // Codes from 255 on: the byte 255, then the code in 16 bits.
        if (c == 255)
        {
            if (h->size - h->pos < 3)
                return false;
            c = h->data[h->pos + 1] | h->data[h->pos + 2] << 8;
            width = 3;
        }
        if (GeoDxfCodeKind(c) == GEO_DXF_KIND_OTHER)
            return false;
        h->pos += width;
        *code = c;
        return true;
    }
    if (quickCode(h, code))
        return true;
    const char* p;
    size_t n;
    if (!nextLine(h, &p, &n))
        return false;
    const char* end = p + n;
    while (p < end && isBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (p == end || *p < '0' || *p > '9')
    {
        h->pos = save;
        return false;
    }
    int v = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        v = v < 100000 ? v * 10 + (*p - '0') : v; // beyond every real code: skipped as a string
    *code = negative ? -v : v;
    return true;
}

bool GeoDxfNextString(GeoDxfFile* h, std::string_view* value)
{
    if (isBinary(h))
        return binaryString(h, value);
    const char* p;
    size_t n;
    if (!nextLine(h, &p, &n))
        return false;
    *value = std::string_view(p, n);
    return true;
}

bool GeoDxfReadValue(GeoDxfFile* h, int code, unsigned char* field)
{
    const GeoDxfValueKind kind = GeoDxfCodeKind(code);
    const size_t save = h->pos;
    if (isBinary(h))
    {
        bool ok = false;
        if (kind == GEO_DXF_KIND_REAL)
        {
            ok = binaryFixed(h, field, 8); // little-endian in the file and in memory
        }
        else if (kind == GEO_DXF_KIND_INT)
        {
            unsigned char b[2];
            ok = binaryFixed(h, b, 2);
            if (ok && field)
            {
                const int32_t v = int32_t(b[0] | b[1] << 8); // zero-extended
                std::memcpy(field, &v, 4);
            }
        }
        else if (kind == GEO_DXF_KIND_INT32 || kind == GEO_DXF_KIND_BOOL)
        {
            unsigned char b[4] = {};
            ok = binaryFixed(h, b, kind == GEO_DXF_KIND_BOOL ? 1 : 4);
            if (ok && field)
            {
                const int32_t v = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                                          uint32_t(b[3]) << 24);
                std::memcpy(field, &v, 4);
            }
        }
        else if (kind == GEO_DXF_KIND_INT64)
        {
            ok = binaryFixed(h, field, 8); // little-endian in the file and in memory
        }
        else if (kind == GEO_DXF_KIND_CHUNK)
        {
            // A length byte and that many bytes, kept as the hex digits the ASCII form has.
            unsigned char n = 0;
            ok = binaryFixed(h, &n, 1) && h->size - h->pos >= n;
            if (ok)
            {
                if (field)
                {
                    static const char kHex[] = "0123456789ABCDEF";
                    char hex[2 * 255];
                    for (int i = 0; i < n; ++i)
                    {
                        hex[2 * i] = kHex[h->data[h->pos + i] >> 4];
                        hex[2 * i + 1] = kHex[h->data[h->pos + i] & 15];
                    }
                    storeString(field, std::string_view(hex, 2 * size_t(n)), GEO_DXF_TEXT_SIZE);
                }
                h->pos += n;
            }
        }
        else if (kind != GEO_DXF_KIND_OTHER)
        {
            std::string_view v;
            ok = binaryString(h, &v);
            if (ok && field)
                storeString(field, v, kind == GEO_DXF_KIND_TEXT ? GEO_DXF_TEXT_SIZE : GEO_DXF_NAME_SIZE);
        }
        if (!ok)
            h->pos = save;
        return ok;
    }
    if (kind == GEO_DXF_KIND_REAL && field)
    {
        double v;
        if (quickReal(h, &v))
        {
            std::memcpy(field, &v, 8);
            return true;
        }
    }
    const char* p;
    size_t n;
    if (!nextLine(h, &p, &n))
        return false;
    if (!field)
        return true;
    switch (kind)
    {
    case GEO_DXF_KIND_REAL:
    {
        const double v = parseReal(p, p + n);
        std::memcpy(field, &v, 8);
        break;
    }
    case GEO_DXF_KIND_INT:
    case GEO_DXF_KIND_INT32:
    case GEO_DXF_KIND_BOOL:
    {
        const int32_t v = parseInt(p, p + n);
        std::memcpy(field, &v, 4);
        break;
    }
    case GEO_DXF_KIND_INT64:
    {
        int64_t v = 0;
        const char* q = p;
        while (q < p + n && isBlank(*q))
            ++q;
        if (std::from_chars(q, p + n, v).ec != std::errc())
            v = 0;
        std::memcpy(field, &v, 8);
        break;
    }
    case GEO_DXF_KIND_CHUNK:
    case GEO_DXF_KIND_TEXT:
        storeString(field, std::string_view(p, n), GEO_DXF_TEXT_SIZE);
        break;
    case GEO_DXF_KIND_STRING:
        storeString(field, std::string_view(p, n), GEO_DXF_NAME_SIZE);
        break;
    default:
        break;
    }
    return true;
}

bool GeoDxfSkipValue(GeoDxfFile* h, int code)
{
    return GeoDxfReadValue(h, code, nullptr);
}

int GeoDxfFindGroup(GeoDxfFile* h, int code, const char* name, size_t* groupPos)
{
    const size_t save = h->pos;
    for (;;)
    {
        const size_t at = h->pos;
        int c;
        if (!GeoDxfNextCode(h, &c))
        {
            h->pos = save;
            return GEO_RESULT_READ_ERROR;
        }
        if (c == code && !name)
        {
            if (groupPos)
                *groupPos = at;
            return 1;
        }
        const GeoDxfValueKind kind = GeoDxfCodeKind(c);
        const bool text = kind == GEO_DXF_KIND_STRING || kind == GEO_DXF_KIND_TEXT || !isBinary(h);
        if ((c == code || c == 0 || c == 9) && text)
        {
            std::string_view v;
            if (!GeoDxfNextString(h, &v))
            {
                h->pos = save;
                return GEO_RESULT_READ_ERROR;
            }
            if (c == code && v == name)
            {
                if (groupPos)
                    *groupPos = at;
                return 1;
            }
            if ((c == 0 || c == 9) && v == "EOF")
            {
                h->pos = save;
                return 0;
            }
            continue;
        }
        if (!GeoDxfSkipValue(h, c))
        {
            h->pos = save;
            return GEO_RESULT_READ_ERROR;
        }
    }
}

int GeoDxfFindGroupPair(GeoDxfFile* h, int code1, const char* name1, int code2, const char* name2)
{
    const size_t save = h->pos;
    for (;;)
    {
        const int r = GeoDxfFindGroup(h, code1, name1);
        if (r != 1)
        {
            h->pos = save;
            return r;
        }
        const size_t next = h->pos;
        int c;
        std::string_view v;
        if (GeoDxfNextCode(h, &c) && c == code2 && GeoDxfNextString(h, &v) && v == name2)
            return 1;
        h->pos = next;
    }
}
