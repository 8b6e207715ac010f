// libFuzzer target of the style readers: the first byte picks a record or table reader,
// the rest is its input. Every read must end in a result or a report, never a fault.
// Symbols are read through the drawing container that the program gives them.
#include "FuzzApplication.h"

#include "drawing/SymbolObjects.h"
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"
#include "styles/DimStyle.h"
#include "styles/HatchPattern.h"
#include "styles/LineType.h"
#include "styles/Symbol.h"
#include "styles/TextStyle.h"

#include <cstdint>

namespace
{
bool Prepare()
{
    // Symbols hold drawings, whose text records measure their glyphs.
    FuzzApplication("fuzz_styles_readers");
    SetMessageBoxHandler([](const CString&, UINT) { return IDOK; });
    return true;
}

template <class Record> void ReadRecord(CFile& file, BOOL withName)
{
    Record record;
    if (record.Read(&file, withName))
    {
        CMemFile out;
        record.Write(&out, withName);
    }
}

template <class Table> void ReadTable(CFile& file)
{
    Table table;
    if (table.Read(&file))
    {
        CMemFile out;
        table.Write(&out);
    }
}
} // namespace

HOLLAM_FUZZ_LSAN_SUPPRESSIONS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = Prepare();
    (void)prepared;
    if (size < 1)
        return 0;
    const unsigned pick = data[0];
    // Half of the inputs read symbols through the drawing container, half without one.
    if (pick & 0x80)
        SymbolObjectsSeam().make = &MakeContainerSymbolObjects;
    else
        SymbolObjectsSeam().make = {};
    CMemFile file(data + 1, static_cast<UINT>(size - 1));
    const BOOL withName = (pick & 0x40) ? TRUE : FALSE;
    switch (pick & 0x0f)
    {
    case 0:
        ReadRecord<CLineType>(file, withName);
        break;
    case 1:
        ReadTable<CLineTypeTable>(file);
        break;
    case 2:
        ReadRecord<CHatchPattern>(file, withName);
        break;
    case 3:
        ReadTable<CHatchTable>(file);
        break;
    case 4:
        ReadRecord<CTextStyle>(file, withName);
        break;
    case 5:
        ReadTable<CTextStyleTable>(file);
        break;
    case 6:
        ReadRecord<CDimStyle>(file, withName);
        break;
    case 7:
        ReadTable<CDimStyleTable>(file);
        break;
    case 8:
        ReadRecord<CSymbol>(file, withName);
        break;
    case 9:
        ReadTable<CSymbolTable>(file);
        break;
    default:
    {
        CHatchLine line;
        line.Read(&file);
        CHatchSymbol grid;
        grid.Read(&file);
        break;
    }
    }
    return 0;
}
