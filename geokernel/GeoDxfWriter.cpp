/*
 * Writes DXF groups as text lines or binary bytes and builds the file's four sections in fixed
 * order. The state lives in the handle's sectionFlags: each start and end operation tests the
 * bits, sets its own and then writes. A start operation first writes what is still missing before
 * it, so starting ENTITIES on a fresh handle produces empty HEADER, TABLES and BLOCKS sections on
 * the way. An end operation closes a table, block or sequence still open before its ENDSEC.
 * GeoDxfWriteComplete runs the same operations in file order and adds the final EOF.
 */
#include "geokernel/GeoDxfWriter.h"

#include <cstring>

namespace
{

constexpr int kStarted = GEO_DXF_HEADER | GEO_DXF_TABLES | GEO_DXF_BLOCKS | GEO_DXF_ENTITIES;
// Covers the eight start and end bits (1 to 128, together 255). The open-table, open-sequence and
// write-handles bits stay out, so setting one of those early does not count as a section having
// begun.
constexpr int kSections =
    kStarted | GEO_DXF_HEADER_END | GEO_DXF_TABLES_END | GEO_DXF_BLOCKS_END | GEO_DXF_ENTITIES_END;

bool writable(const GeoDxfFile* h)
{
    return h && (h->mode & GEO_DXF_WRITE) && h->file;
}
bool binary(const GeoDxfFile* h)
{
    return (h->mode & GEO_DXF_BINARY) != 0;
}
// True when at least one of the given bits is set, not only when all are; callers pass a union to
// ask whether anything later in the file has begun.
bool has(const GeoDxfFile* h, int flags)
{
    return (h->sectionFlags & flags) != 0;
}

bool section(GeoDxfFile* h, const char* name)
{
    return GeoDxfWriteGroup(h, 0, "SECTION") && GeoDxfWriteGroup(h, 2, name);
}

} // namespace

bool GeoDxfWriteCode(GeoDxfFile* h, int code)
{
    if (!writable(h))
        return false;
    if (binary(h))
        return std::fputc(code & 0xff, h->file) != EOF;
    // ASCII codes are right-aligned to three columns: 0 becomes "  0", 62 becomes " 62", and 100
    // and above fill the width themselves.
    const char* format = code >= 0 && code <= 9 ? "  %d\n" : code >= 10 && code <= 99 ? " %d\n" : "%d\n";
    return std::fprintf(h->file, format, code) > 0;
}

bool GeoDxfWriteString(GeoDxfFile* h, const char* text)
{
    if (!writable(h) || !text)
        return false;
    if (binary(h))
    {
        // At most 512 bytes with the terminating NUL.
        size_t n = std::strlen(text);
        if (n > 511)
            n = 511;
        return std::fwrite(text, 1, n, h->file) == n && std::fputc(0, h->file) != EOF;
    }
    return std::fputs(text, h->file) != EOF && std::fputc('\n', h->file) != EOF;
}

bool GeoDxfWriteGroup(GeoDxfFile* h, int code, const char* text)
{
    // A null text stands for an absent optional group: nothing is written and it counts as
    // success, so a chain of && calls goes on.
    if (!text)
        return true;
    return GeoDxfWriteCode(h, code) && GeoDxfWriteString(h, text);
}

bool GeoDxfWriteGroupDefault(GeoDxfFile* h, int code, int kind, const char* text)
{
    // Handle groups are left out, as a success, unless the file writes handles or the caller
    // insists with GEO_DXF_DEFAULT_HANDLE.
    if ((code == 5 || code == 1005) && kind != GEO_DXF_DEFAULT_HANDLE &&
        !(h && has(h, GEO_DXF_WRITE_HANDLES)))
        return true;
    if (!text || !*text)
    {
        // Only the style, layer and empty kinds have a substitute. With another kind,
        // GEO_DXF_DEFAULT_HANDLE included, an empty text drops the whole group and still returns
        // true.
        if (kind == GEO_DXF_DEFAULT_STYLE)
            text = "STANDARD";
        else if (kind == GEO_DXF_DEFAULT_LAYER)
            text = "0";
        else if (kind == GEO_DXF_DEFAULT_EMPTY)
            text = "";
        else
            return true;
    }
    return GeoDxfWriteGroup(h, code, text);
}

bool GeoDxfWriteHeaderStart(GeoDxfFile* h)
{
    if (!writable(h) || has(h, kSections))
        return false;
    // The bit is set before the output, here and in the other section operations, so a failed
    // write is not repeated when GeoDxfWriteComplete runs later.
    h->sectionFlags |= GEO_DXF_HEADER;
    return section(h, "HEADER");
}

bool GeoDxfWriteHeaderEnd(GeoDxfFile* h)
{
    // The equality demands that HEADER is the only section bit: started, not yet ended, and
    // nothing after it begun.
    if (!writable(h) || (h->sectionFlags & kSections) != GEO_DXF_HEADER)
        return false;
    h->sectionFlags |= GEO_DXF_HEADER_END;
    return GeoDxfWriteGroup(h, 0, "ENDSEC");
}

bool GeoDxfWriteTablesStart(GeoDxfFile* h)
{
    if (!writable(h))
        return false;
    // Starting and ending are tested separately, because the caller may have opened the header and
    // left it open; then only its ENDSEC is added.
    if (!has(h, GEO_DXF_HEADER) && !GeoDxfWriteHeaderStart(h))
        return false;
    if (!has(h, GEO_DXF_HEADER_END) && !GeoDxfWriteHeaderEnd(h))
        return false;
    if (has(h, GEO_DXF_TABLES | GEO_DXF_BLOCKS | GEO_DXF_ENTITIES | GEO_DXF_TABLES_END | GEO_DXF_BLOCKS_END |
                   GEO_DXF_ENTITIES_END))
        return false;
    h->sectionFlags |= GEO_DXF_TABLES;
    return section(h, "TABLES");
}

bool GeoDxfWriteTableEnd(GeoDxfFile* h)
{
    if (!writable(h) || !has(h, GEO_DXF_TABLES) || has(h, GEO_DXF_TABLES_END) || !has(h, GEO_DXF_OPEN_TABLE))
        return false;
    h->sectionFlags &= ~GEO_DXF_OPEN_TABLE;
    return GeoDxfWriteGroup(h, 0, "ENDTAB");
}

bool GeoDxfWriteTablesEnd(GeoDxfFile* h)
{
    if (!writable(h) || !has(h, GEO_DXF_TABLES) ||
        has(h, GEO_DXF_BLOCKS | GEO_DXF_ENTITIES | GEO_DXF_TABLES_END | GEO_DXF_BLOCKS_END |
                   GEO_DXF_ENTITIES_END))
        return false;
    // The open table has to be closed before TABLES_END is set, since GeoDxfWriteTableEnd refuses
    // once that bit is there.
    if (has(h, GEO_DXF_OPEN_TABLE) && !GeoDxfWriteTableEnd(h))
        return false;
    h->sectionFlags |= GEO_DXF_TABLES_END;
    return GeoDxfWriteGroup(h, 0, "ENDSEC");
}

bool GeoDxfWriteBlocksStart(GeoDxfFile* h)
{
    if (!writable(h))
        return false;
    if (!has(h, GEO_DXF_TABLES) && !GeoDxfWriteTablesStart(h))
        return false;
    if (!has(h, GEO_DXF_TABLES_END) && !GeoDxfWriteTablesEnd(h))
        return false;
    if (has(h, GEO_DXF_BLOCKS | GEO_DXF_ENTITIES | GEO_DXF_BLOCKS_END | GEO_DXF_ENTITIES_END))
        return false;
    h->sectionFlags |= GEO_DXF_BLOCKS;
    return section(h, "BLOCKS");
}

bool GeoDxfWriteBlockEnd(GeoDxfFile* h)
{
    if (!writable(h) || !has(h, GEO_DXF_BLOCKS) ||
        has(h, GEO_DXF_ENTITIES | GEO_DXF_BLOCKS_END | GEO_DXF_ENTITIES_END))
        return false;
    // A sequence still open inside the block needs its SEQEND ahead of the ENDBLK.
    if (has(h, GEO_DXF_OPEN_SEQUENCE) && !GeoDxfWriteSeqend(h))
        return false;
    // Within the BLOCKS section the open-table bit marks an open block. The two uses do not meet,
    // because GeoDxfWriteTablesEnd clears the bit before BLOCKS can start.
    h->sectionFlags &= ~GEO_DXF_OPEN_TABLE;
    return GeoDxfWriteGroup(h, 0, "ENDBLK");
}

bool GeoDxfWriteBlocksEnd(GeoDxfFile* h)
{
    if (!writable(h) || !has(h, GEO_DXF_BLOCKS) ||
        has(h, GEO_DXF_ENTITIES | GEO_DXF_BLOCKS_END | GEO_DXF_ENTITIES_END))
        return false;
    if (has(h, GEO_DXF_OPEN_TABLE) && !GeoDxfWriteBlockEnd(h))
        return false;
    h->sectionFlags |= GEO_DXF_BLOCKS_END;
    return GeoDxfWriteGroup(h, 0, "ENDSEC");
}

bool GeoDxfWriteEntitiesStart(GeoDxfFile* h)
{
    if (!writable(h))
        return false;
    // The calls nest backwards: this one reaches GeoDxfWriteTablesStart, which reaches
    // GeoDxfWriteHeaderStart, so the missing sections come out in file order.
    if (!has(h, GEO_DXF_BLOCKS) && !GeoDxfWriteBlocksStart(h))
        return false;
    if (!has(h, GEO_DXF_BLOCKS_END) && !GeoDxfWriteBlocksEnd(h))
        return false;
    if (has(h, GEO_DXF_ENTITIES | GEO_DXF_ENTITIES_END))
        return false;
    h->sectionFlags |= GEO_DXF_ENTITIES;
    return section(h, "ENTITIES");
}

bool GeoDxfWriteEntitiesEnd(GeoDxfFile* h)
{
    if (!writable(h) || !has(h, GEO_DXF_ENTITIES) || has(h, GEO_DXF_ENTITIES_END))
        return false;
    if (has(h, GEO_DXF_OPEN_SEQUENCE) && !GeoDxfWriteSeqend(h))
        return false;
    h->sectionFlags |= GEO_DXF_ENTITIES_END;
    return GeoDxfWriteGroup(h, 0, "ENDSEC");
}

// Ends a vertex or attribute sequence. The SEQEND takes the layer held in the handle, or "0" when
// that name is empty.
bool GeoDxfWriteSeqend(GeoDxfFile* h)
{
    if (!writable(h))
        return false;
    h->sectionFlags &= ~GEO_DXF_OPEN_SEQUENCE;
    return GeoDxfWriteGroup(h, 0, "SEQEND") && GeoDxfWriteGroup(h, 8, *h->layer.name ? h->layer.name : "0");
}

bool GeoDxfWriteComplete(GeoDxfFile* h)
{
    if (!writable(h))
        return false;
    struct Step
    {
        int flag;
        bool (*write)(GeoDxfFile*);
    };
    // The order matters: each operation relies on the bits set by those above it.
    static const Step steps[] = {
        {GEO_DXF_HEADER, GeoDxfWriteHeaderStart},     {GEO_DXF_HEADER_END, GeoDxfWriteHeaderEnd},
        {GEO_DXF_TABLES, GeoDxfWriteTablesStart},     {GEO_DXF_TABLES_END, GeoDxfWriteTablesEnd},
        {GEO_DXF_BLOCKS, GeoDxfWriteBlocksStart},     {GEO_DXF_BLOCKS_END, GeoDxfWriteBlocksEnd},
        {GEO_DXF_ENTITIES, GeoDxfWriteEntitiesStart}, {GEO_DXF_ENTITIES_END, GeoDxfWriteEntitiesEnd},
    };
    bool ok = true;
    // Steps already done are passed over: if the caller has only started ENTITIES, the first seven
    // bits are set and just the last ENDSEC is written. A failed step is remembered, but the later
    // ones are still tried.
    for (const Step& s : steps)
        if (!has(h, s.flag) && !s.write(h))
            ok = false;
    // The EOF group stands before ok in the expression so that it is written even after a failed
    // step.
    return GeoDxfWriteGroup(h, 0, "EOF") && ok;
}
