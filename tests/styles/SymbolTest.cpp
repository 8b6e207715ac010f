// Symbols and the sorted symbol table.
#include "styles/Symbol.h"
#include "StyleTestSupport.h"
#include "TempDir.h"

class SymbolTest : public StyleTest
{
};

namespace
{
// AddOwned takes the pointer itself, so the tests build each symbol on the heap.
std::unique_ptr<CSymbol> Named(const char* name)
{
    auto symbol = std::make_unique<CSymbol>();
    symbol->name = name;
    return symbol;
}
} // namespace

TEST_F(SymbolTest, TableIsInNameOrderWithoutCase)
{
    CSymbolTable symbols;
    for (const char* name : {"b", "A", "c"})
    {
        // The names go in as b, A, c, so neither insertion order nor plain byte order can be
        // mistaken for the sorting under test.
        auto s = Named(name);
        EXPECT_GE(symbols.AddOwned(s), 0) << name;
    }
    ASSERT_EQ(symbols.GetSize(), 3);
    EXPECT_EQ(symbols.GetAt(0)->name, "A");
    EXPECT_EQ(symbols.GetAt(1)->name, "b");
    EXPECT_EQ(symbols.GetAt(2)->name, "c");
    // "B" meets the stored "b" without regard to case, so it is refused with -1. The pointer is
    // passed by reference, and a refusal must leave it filled or the symbol would be lost to the
    // caller.
    auto B = Named("B");
    EXPECT_EQ(symbols.AddOwned(B), -1);
    EXPECT_NE(B, nullptr) << "the caller keeps a refused symbol";
    EXPECT_EQ(symbols.AddCopy(*Named("C")), -1);
    // Starts as TRUE so that the check below proves FindPos wrote the flag. "a0" sorts after "A"
    // at 0 and before "b" at 1, which makes 1 the place where it would be inserted.
    BOOL found = TRUE;
    EXPECT_EQ(symbols.FindPos("a0", &found), 1);
    EXPECT_FALSE(found);
    EXPECT_EQ(symbols.Find("B"), symbols.GetAt(1));
    EXPECT_EQ(symbols.Find("d"), nullptr);
}

TEST_F(SymbolTest, RecordWithEntitiesIsAnErrorUntilTheContainerExists)
{
    // With the maker emptied the symbol has no container to take the "entities" block. Reading
    // must fail with one message, and writing must throw instead of storing a block that nobody
    // could read back.
    NoSymbolSeam none;
    const std::string name = "Arrow";
    Bytes record = layout::Symbol("entities", &name);
    CMemFile file = MemFileOf(record.str());
    CSymbol symbol;
    EXPECT_EQ(symbol.GetObjects(), nullptr);
    EXPECT_FALSE(symbol.Read(&file, TRUE));
    EXPECT_EQ(messages.size(), 1u);
    CMemFile out;
    EXPECT_THROW(symbol.Write(&out, TRUE), CFileException) << "no made-up container block";
}

TEST_F(SymbolTest, TableBlockReadsThroughTheContainer)
{
    FakeSymbolSeam seam;
    const std::string b = "b", a = "A", again = "a", newer = "z";
    // Records one and two are kept, the third is dropped because "a" equals "A", and the fourth
    // ends the read through its version. The fifth repeats "b" with other content, so a read that
    // went on and replaced the symbol would show "5" in the bytes written below.
    Bytes table =
        layout::Table({layout::Symbol("1", &b), layout::Symbol("2", &a), layout::Symbol("3", &again),
                       layout::Symbol("4", &newer, "v1.01"), layout::Symbol("5", &b)});
    CMemFile file = MemFileOf(table.str());
    CSymbolTable symbols;
    EXPECT_FALSE(symbols.Read(&file)) << "the newer symbol ends the read";
    ASSERT_EQ(symbols.GetSize(), 2) << "a name present twice is dropped, never suffixed";
    EXPECT_EQ(symbols.GetAt(0)->name, "A");
    // The cast holds because the seam was filled before the read, so the containers come from its
    // maker. Content "2" shows that the first "A" won over the later "a".
    EXPECT_EQ(static_cast<FakeSymbolObjects*>(symbols.GetAt(0)->GetObjects())->content, "2");
    EXPECT_EQ(symbols.GetAt(1)->name, "b");
    EXPECT_TRUE(SawNewerVersion());

    CMemFile out;
    // Writing follows the table's order, not the order of reading: "A" with "2" comes first, then
    // "b" with "1", under a count of 2.
    symbols.Write(&out);
    EXPECT_EQ(BytesOf(out), layout::Table({layout::Symbol("2", &a), layout::Symbol("1", &b)}).str());
}

TEST_F(SymbolTest, NewerTableBlockLeavesTheTableAsItWas)
{
    FakeSymbolSeam seam;
    CSymbolTable symbols;
    auto kept = Named("Kept");
    symbols.AddOwned(kept);
    const std::string a = "A";
    // Here the version of the table block is the newer one, while its record is an ordinary v1.00.
    // The refusal has to come before the table is emptied, or "Kept" would be gone.
    Bytes table = layout::Table({layout::Symbol("x", &a)}, "v1.01");
    CMemFile file = MemFileOf(table.str());
    EXPECT_FALSE(symbols.Read(&file));
    ASSERT_EQ(symbols.GetSize(), 1);
    EXPECT_EQ(symbols.GetAt(0)->name, "Kept");
}

TEST_F(SymbolTest, FilePathIsNewAndSafe)
{
    TempDir dir;
    CSymbol symbol;
    symbol.name = "../Arrow";
    CString first = symbol.GetFilePath(dir.path().c_str());
    // The first dot stays, the second becomes %2E and the slash %2F, so the name can't climb out
    // of the folder.
    EXPECT_EQ(first, CString((dir.path() + ".%2E%2FArrow.dcs").c_str()));
    // Once the file exists its name is taken, and the same symbol gets the suffix _1.
    WriteWholeFile(first.str(), "x");
    EXPECT_EQ(symbol.GetFilePath(dir.path().c_str()), CString((dir.path() + ".%2E%2FArrow_1.dcs").c_str()));
}

TEST_F(SymbolTest, LibraryIsSortedWhateverTheFolder)
{
    FakeSymbolSeam seam;
    TempDir dir;
    // The records carry no name of their own, so the symbol's name has to come from the file name.
    // Each content repeats that name, which lets the last check tie a symbol to its file.
    for (const char* name : {"zeta", "Alpha", "beta"})
        WriteWholeFile(dir.file(std::string(name) + ".dcs"), layout::Symbol(name, nullptr).str());
    CSymbolTable symbols;
    ASSERT_TRUE(symbols.LoadLibraryFolder(dir.path().c_str()));
    ASSERT_EQ(symbols.GetSize(), 3);
    EXPECT_EQ(symbols.GetAt(0)->name, "Alpha");
    EXPECT_EQ(symbols.GetAt(1)->name, "beta");
    EXPECT_EQ(symbols.GetAt(2)->name, "zeta");
    EXPECT_EQ(static_cast<FakeSymbolObjects*>(symbols.GetAt(2)->GetObjects())->content, "zeta");
}
