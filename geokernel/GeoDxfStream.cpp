#include "geokernel/GeoDxfStream.h"

#include "geokernel/GeoDxfTemplate.h"

#include <charconv>
#include <climits>
#include <cstring>

namespace {

constexpr size_t kLineLimit = 512;
constexpr size_t kSentinelSize = 22;

bool isBinary(const GeoDxfFile* h) { return (h->mode & GEO_DXF_BINARY) != 0; }

// One ASCII line: [start, start + length) without its LF. The LF must come within the
// first 512 bytes; the last line of the data may end without one.
bool nextLine(GeoDxfFile* h, const char** start, size_t* length)
{
    if (h->pos >= h->size)
        return false;
    const char* p = reinterpret_cast<const char*>(h->data) + h->pos;
    const size_t left = h->size - h->pos;
    const size_t window = left < kLineLimit ? left : kLineLimit;
    const void* lf = std::memchr(p, '\n', window);
    if (lf) {
        *length = size_t(static_cast<const char*>(lf) - p);
        h->pos += *length + 1;
    } else if (left < kLineLimit) {
        *length = left;
        h->pos = h->size;
    } else {
        return false;
    }
    *start = p;
    return true;
}

// A value is cut at the first NUL or CR of its line.
size_t cutLength(const char* p, size_t n)
{
    if (n && p[n - 1] == '\r')
        --n;
    const void* cr = std::memchr(p, '\r', n);
    if (cr)
        n = size_t(static_cast<const char*>(cr) - p);
    const void* nul = std::memchr(p, '\0', n);
    if (nul)
        n = size_t(static_cast<const char*>(nul) - p);
    return n;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// atof: leading blanks and a sign, the longest number, 0 when there is none.
double parseReal(const char* p, const char* end)
{
    while (p < end && isBlank(*p))
        ++p;
    if (p < end && *p == '+')
        ++p;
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
    for (size_t i = 0; i < window; ++i) {
        if (p[i] == '\0' || p[i] == '\r' || p[i] == '\n') {
            *value = std::string_view(p, i);
            h->pos += i + 1;
            return true;
        }
    }
    return false;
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

} // namespace

size_t GeoDxfDataStart(const GeoDxfFile* h) { return isBinary(h) ? kSentinelSize : 0; }

bool GeoDxfNextCode(GeoDxfFile* h, int* code)
{
    const size_t save = h->pos;
    if (isBinary(h)) {
        if (h->pos >= h->size)
            return false;
        const int c = h->data[h->pos];
        if (GeoDxfCodeKind(c) == GEO_DXF_KIND_OTHER)
            return false;
        ++h->pos;
        *code = c;
        return true;
    }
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
    if (p == end || *p < '0' || *p > '9') {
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
    *value = std::string_view(p, cutLength(p, n));
    return true;
}

bool GeoDxfReadValue(GeoDxfFile* h, int code, unsigned char* field)
{
    const GeoDxfValueKind kind = GeoDxfCodeKind(code);
    const size_t save = h->pos;
    if (isBinary(h)) {
        bool ok = false;
        if (kind == GEO_DXF_KIND_REAL) {
            unsigned char b[8];
            ok = binaryFixed(h, b, 8);
            if (ok && field) {
                uint64_t bits = 0;
                for (int i = 7; i >= 0; --i)
                    bits = bits << 8 | b[i];
                std::memcpy(field, &bits, 8);
            }
        } else if (kind == GEO_DXF_KIND_INT) {
            unsigned char b[2];
            ok = binaryFixed(h, b, 2);
            if (ok && field) {
                const int32_t v = int32_t(b[0] | b[1] << 8); // zero-extended
                std::memcpy(field, &v, 4);
            }
        } else if (kind != GEO_DXF_KIND_OTHER) {
            std::string_view v;
            ok = binaryString(h, &v);
            if (ok && field)
                storeString(field, v, kind == GEO_DXF_KIND_TEXT ? GEO_DXF_TEXT_SIZE : GEO_DXF_NAME_SIZE);
        }
        if (!ok)
            h->pos = save;
        return ok;
    }
    const char* p;
    size_t n;
    if (!nextLine(h, &p, &n))
        return false;
    if (!field)
        return true;
    n = cutLength(p, n);
    switch (kind) {
    case GEO_DXF_KIND_REAL: {
        const double v = parseReal(p, p + n);
        std::memcpy(field, &v, 8);
        break;
    }
    case GEO_DXF_KIND_INT: {
        const int32_t v = parseInt(p, p + n);
        std::memcpy(field, &v, 4);
        break;
    }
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

bool GeoDxfSkipValue(GeoDxfFile* h, int code) { return GeoDxfReadValue(h, code, nullptr); }

int GeoDxfFindGroup(GeoDxfFile* h, int code, const char* name, size_t* groupPos)
{
    const size_t save = h->pos;
    for (;;) {
        const size_t at = h->pos;
        int c;
        if (!GeoDxfNextCode(h, &c)) {
            h->pos = save;
            return GEO_RESULT_READ_ERROR;
        }
        if (c == code && !name) {
            if (groupPos)
                *groupPos = at;
            return 1;
        }
        const GeoDxfValueKind kind = GeoDxfCodeKind(c);
        const bool text = kind == GEO_DXF_KIND_STRING || kind == GEO_DXF_KIND_TEXT || !isBinary(h);
        if ((c == code || c == 0 || c == 9) && text) {
            std::string_view v;
            if (!GeoDxfNextString(h, &v)) {
                h->pos = save;
                return GEO_RESULT_READ_ERROR;
            }
            if (c == code && v == name) {
                if (groupPos)
                    *groupPos = at;
                return 1;
            }
            if ((c == 0 || c == 9) && v == "EOF") {
                h->pos = save;
                return 0;
            }
            continue;
        }
        if (!GeoDxfSkipValue(h, c)) {
            h->pos = save;
            return GEO_RESULT_READ_ERROR;
        }
    }
}

int GeoDxfFindGroupPair(GeoDxfFile* h, int code1, const char* name1, int code2, const char* name2)
{
    const size_t save = h->pos;
    for (;;) {
        const int r = GeoDxfFindGroup(h, code1, name1);
        if (r != 1) {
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
