#include "StyleTestSupport.h"

#include "core/FileString.h"

BOOL FakeSymbolObjects::Load(CFile& file)
{
    content = ReadCFileString(&file).str();
    return TRUE;
}

void FakeSymbolObjects::Save(CFile& file) const
{
    WriteCFileString(&file, CString(content));
}
