// Machine files: grammar, defaults, fallbacks, required keywords, variables and their
// formats, character codes, the token limit, line numbers, units and the output file.
#include "GCodeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace gctest;

// Drives a CPostProcessor through loading a machine file, expanding templates and writing output,
// and compares the resulting fields, texts and files. Tables of cases supply small machine texts,
// which Load writes to a temporary folder and reads back into a new post-processor. Where a
// message box is expected, a Messages recorder has to exist before the call, since its constructor
// installs the handler and its destructor removes it. Output follows a set order: load,
// CreateOutput, WriteBlock, then CloseOutput, after which the finished file can be compared.
TEST(PostProcessorTest, KeywordLinesAreReadWhateverTheirCaseSpacesAndQuotes)
{
    struct Case
    {
        const char* line;
        // A pointer to member lets one table check different template fields with the same loop.
        CString CPostProcessor::*field;
        const char* expected;
    } cases[] = {
        {"rapid_rate_move   =  \"G0 [X]\"  ", &CPostProcessor::RapidRateMove, "G0 [X]"},
        {"\t  Retract_Move=\" \"G0 [Z]\" \"", &CPostProcessor::RetractMove, "G0 [Z]"},
        {"CW_ARC_MOVE = G2\t", &CPostProcessor::CwArcMove, "G2\t"},
        {"; CW_ARC_MOVE = G2", &CPostProcessor::CwArcMove, ""},
        {"CW_ARC_MOVE G2", &CPostProcessor::CwArcMove, ""},
        {"CW_ARC_MOVEX = G2", &CPostProcessor::CwArcMove, ""},
        {"FEED_RATE_CHANGE = \"F[F]\"", &CPostProcessor::FeedRateChange, "F[F]"},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        CPostProcessor post(FALSE);
        // Loading succeeds even for the lines that are not accepted, because MachineFile supplies
        // the required keywords. The empty expected value is what shows that a commented line, a
        // missing equals sign or a longer keyword left the field alone.
        EXPECT_TRUE(Load(&post, dir, MachineFile(std::string(c.line) + "\n"))) << c.line;
        EXPECT_EQ((post.*c.field).str(), c.expected) << c.line;
    }
}

TEST(PostProcessorTest, DefaultsAfterAReset)
{
    CPostProcessor post(FALSE);
    EXPECT_EQ(post.LineNumStart, 10);
    EXPECT_EQ(post.LineNumIncrement, 2);
    EXPECT_EQ(post.LineNumMaximum, 999999);
    EXPECT_EQ(post.RapidFeedRate, -1);
    EXPECT_EQ(post.MaxSegmentLines, 1000000);
    EXPECT_DOUBLE_EQ(post.MinArcLength, 0.01);
    EXPECT_FALSE(post.OutputInInches());
    EXPECT_EQ(post.GetVariable("FR", FALSE)->Number, 0);
    EXPECT_EQ(post.GetVariable("X", FALSE)->Format.str(), "1.3");
    EXPECT_EQ(post.GetVariable("S", FALSE)->Format.str(), "1.0");
    EXPECT_TRUE(post.GetVariable("TOOLDESCU", FALSE)->IsText);
    EXPECT_TRUE(post.GetVariable("USER9U", FALSE)->IsText);
    // An unknown name gives a null pointer, so the dereferences above also prove that those
    // variables exist after construction.
    EXPECT_EQ(post.GetVariable("Nothing", FALSE), nullptr);
    EXPECT_EQ(post.CurX, 1e30);
}

// Each case leaves out some templates and checks which one stands in. Retract takes the first
// rapid move if given, else the rapid move, else the feed move: with both R and FR set it becomes
// FR. The plunge move ignores FIRST_FEED_RATE_MOVE, and an arc move without any arc template stays
// empty.
TEST(PostProcessorTest, FallbacksFollowTheirOrder)
{
    struct Case
    {
        const char* extra;
        CString CPostProcessor::*field;
        const char* expected;
    } cases[] = {
        {"", &CPostProcessor::RapidRateMove, "F [X] [Y] [Z]"},
        {"", &CPostProcessor::RetractMove, "F [X] [Y] [Z]"},
        {"RAPID_RATE_MOVE = R\n", &CPostProcessor::RetractMove, "R"},
        {"RAPID_RATE_MOVE = R\nFIRST_RAPID_RATE_MOVE = FR\n", &CPostProcessor::RetractMove, "FR"},
        {"FIRST_FEED_RATE_MOVE = FF\n", &CPostProcessor::FirstPlungeRateMove, "FF"},
        {"FIRST_FEED_RATE_MOVE = FF\n", &CPostProcessor::PlungeRateMove, "F [X] [Y] [Z]"},
        {"CW_ARC_MOVE = G2\n", &CPostProcessor::FirstCwArcMove, "G2"},
        {"", &CPostProcessor::FirstCcwArcMove, ""},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        CPostProcessor post(FALSE);
        Load(&post, dir, MachineFile(c.extra));
        EXPECT_EQ((post.*c.field).str(), c.expected) << c.extra;
    }
}

// The check goes in the order DESCRIPTION, FILE_EXTENSION, FEED_RATE_MOVE and stops at the first
// gap. The second case lacks two keywords yet names just FILE_EXTENSION, and the last shows that
// an empty quoted value counts as missing.
TEST(PostProcessorTest, TheFirstMissingRequiredKeywordIsTheOnlyOneReported)
{
    struct Case
    {
        const char* text;
        const char* missing;
    } cases[] = {
        {"FILE_EXTENSION = ngc\nFEED_RATE_MOVE = G1\n", "DESCRIPTION"},
        {"DESCRIPTION = d\n", "FILE_EXTENSION"},
        {"DESCRIPTION = d\nFILE_EXTENSION = ngc\n", "FEED_RATE_MOVE"},
        {"DESCRIPTION = \"\"\nFILE_EXTENSION = ngc\nFEED_RATE_MOVE = G1\n", "DESCRIPTION"},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        Messages m;
        CPostProcessor post(FALSE);
        EXPECT_FALSE(Load(&post, dir, c.text));
        ASSERT_EQ(m.texts.size(), 1u) << c.text;
        EXPECT_EQ(m.texts[0],
                  "Missing '" + std::string(c.missing) + "' command in file '" + dir.file("m.con") + "'");
        // The mask keeps the icon bits of the message box type, so the buttons chosen do not
        // matter here.
        EXPECT_EQ(m.types[0] & 0xF0, MB_ICONERROR);
    }
    // The fallbacks still apply after a failed check.
    CPostProcessor post(FALSE);
    // The recorders of the loop are gone by now, so a new one has to catch the error that this
    // load raises.
    Messages m;
    Load(&post, dir, "FEED_RATE_MOVE = G1\n");
    EXPECT_EQ(post.RetractMove.str(), "G1");
}

TEST(PostProcessorTest, MissingFileIsReportedAndLoadsNothing)
{
    Messages m;
    CPostProcessor post(FALSE);
    EXPECT_FALSE(post.LoadMachineFile("/nonexistent/folder/x.con"));
    // Exactly one message means that the unreadable file does not also set off the missing keyword
    // report.
    ASSERT_EQ(m.texts.size(), 1u);
    EXPECT_TRUE(m.Any("/nonexistent/folder/x.con"));
}

TEST(PostProcessorTest, FormatFieldsSetPrefixFormatAndScale)
{
    struct Case
    {
        const char* format;
        const char* token;
        double value;
        const char* expected;
    } cases[] = {
        {"FORMAT = [X||X|1.4]", "[X]", 12.34567, "X12.3457"},
        {"FORMAT = [X||X|1.4]", "[X|#|X=|1,2]", 12.34567, "X=12,35"},
        {"FORMAT = [X|@||1.1|2]", "[X]", 1.25, "2.5"},
        {"FORMAT = [X|@|A,|1.2]", "[X]", 1.5, "A,1,50"},
        {"FORMAT = [X||X]", "[X]", 2, "X2.000"},
        {"FORMAT = [X]", "[X]", 2, "2.000"},
        {"FORMAT = [Q||Q]", "[Q]", 1, "Q1.000000"},
        {"FORMAT = [||Q|1.0]", "[X]", 1, "1.000"},
        // A format that is not width.precision is ignored: no printf format comes in.
        {"FORMAT = [X||X|%n%s]", "[X]", 1, "X1.000"},
        {"FORMAT = [X||X|1.3lf %s]", "[X]", 1, "X1.000"},
        {"FORMAT = [X||X|999.9]", "[X]", 1, "X1.000"},
        {"FORMAT = [X||X|1.0]", "[X|||-5.2]", 1, "1"},
        {"FORMAT = [X||X|5.1]", "[X]", 1, "X  1.0"},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        Messages m;
        CPostProcessor post(FALSE);
        Load(&post, dir, MachineFile(std::string(c.format) + "\n"));
        post.SetNumber("X", c.value, TRUE);
        // Q has no built-in format like that of X, so without a precision it prints six decimals.
        post.SetNumber("Q", c.value, FALSE);
        EXPECT_EQ(post.ExpandTemplate(c.token), c.expected) << c.format << " " << c.token;
    }
}

// Codes are replaced after variables, and their results are not read again: [91]S[93] gives the
// text [S], not the value of S. Codes outside 1 to 255, or written with a leading zero, space or
// sign, stay as they are and warn once each, five times in the third case. Empty or unclosed
// brackets stay without a warning.
TEST(PostProcessorTest, CharacterCodesAndBracketsOfTheSecondPass)
{
    struct Case
    {
        const char* templ;
        const char* expected;
        size_t warnings; // tokens that are neither codes nor variables
    } cases[] = {
        {"[65][91]X[93]", "A[X]", 0},
        {"[91]S[93][83]", "[S]S", 0},
        {"[0][256][065][ 65][+65]", "[0][256][065][ 65][+65]", 5},
        {"[]|[", "[]|[", 0},
        {"[32]x", " x", 0},
        {"[T][59]", "3;", 0},
    };
    for (const Case& c : cases)
    {
        Messages m;
        CPostProcessor post(FALSE);
        post.SetNumber("T", 3, FALSE);
        // Setting the format here makes the expected "3;" independent of the default number of
        // decimals.
        post.GetVariable("T", FALSE)->Format = "1.0";
        EXPECT_EQ(post.ExpandTemplate(c.templ), c.expected) << c.templ;
        EXPECT_EQ(m.texts.size(), c.warnings) << c.templ;
    }
}

TEST(PostProcessorTest, EndOfLineCodesAreReplacedWhenRead)
{
    TempDir dir;
    CPostProcessor post(FALSE);
    Load(&post, dir, MachineFile("END_OF_LINE = \"[13][10]\"\n"));
    EXPECT_EQ(post.EndOfLine.str(), "\r\n");
    // The line end is appended by ExpandTemplate itself, so callers must not add their own.
    EXPECT_EQ(post.ExpandTemplate("G0"), "G0\r\n");
}

TEST(PostProcessorTest, UnknownVariablesAreWarnedOncePerTokenAndKept)
{
    Messages m;
    CPostProcessor post(FALSE);
    EXPECT_EQ(post.ExpandTemplate("G1 [Nope] [X] [Nope|#|A]"), "G1 [Nope] 0.000 [Nope|#|A]");
    // Two tokens with the same unknown name give two messages. Both quote the line as it was
    // before [X] became 0.000.
    ASSERT_EQ(m.texts.size(), 2u);
    EXPECT_EQ(m.texts[0],
              "Unknown variable 'Nope' in line 'G1 [Nope] [X] [Nope|#|A]'.\nVariable not processed.");
    EXPECT_EQ(m.types[0] & 0xF0, MB_ICONWARNING);
}

// The limit is inclusive: 100 tokens all expand, while from the 101st on they are copied unchanged
// under a single message.
TEST(PostProcessorTest, MoreThanAHundredTokensStopTheExpansion)
{
    for (int count : {100, 101, 10000})
    {
        Messages m;
        CPostProcessor post(FALSE);
        std::string templ;
        for (int i = 0; i < count; ++i)
            templ += "[65]";
        const std::string out = post.ExpandTemplate(CString(templ));
        if (count <= 100)
        {
            EXPECT_EQ(out, std::string(static_cast<size_t>(count), 'A'));
            EXPECT_TRUE(m.texts.empty());
        }
        else
        {
            EXPECT_EQ(out.substr(0, 100), std::string(100, 'A'));
            EXPECT_EQ(out.substr(100, 4), "[65]");
            // Each replaced token yields one character and each leftover keeps its four, so 101
            // tokens give 104 characters and 10000 give 39700.
            EXPECT_EQ(out.size(), 100 + 4u * static_cast<size_t>(count - 100));
            ASSERT_EQ(m.texts.size(), 1u);
            EXPECT_TRUE(m.Any("Too many Variables or ASCII codes in line '"));
            EXPECT_TRUE(m.Any("\", please break it in more lines"));
        }
    }
}

// Repeated START lines add up to one block, and each [N] takes the next number. After 30 the next
// would be 40, above the maximum of 30, so counting returns to the start value 10. The empty START
// leaves nothing in the output, not even a comma.
TEST(PostProcessorTest, LineNumbersStartStepAndWrap)
{
    TempDir dir;
    CPostProcessor post(FALSE);
    Load(&post, dir,
         MachineFile(
             "LINE_NUM_START = 10\nLINE_NUM_INCREMENT = 10\nLINE_NUM_MAXIMUM = 30\nFORMAT = [N||N|1.0]\n"
             "START = [N]\nSTART = [N]\nSTART = [N]\nSTART = [N]\nSTART = [N]\nSTART = \nEND_OF_LINE = ,\n"));
    ASSERT_TRUE(post.CreateOutput(CString(dir.file("out.ngc"))));
    post.WriteBlock(post.Start);
    ASSERT_TRUE(post.CloseOutput());
    EXPECT_EQ(ReadWholeFile(dir.file("out.ngc")), "N10,N20,N30,N10,N20,");
}

// An inch output from a millimetre drawing divides by 25.4, so 645.16 becomes 25.400, and the
// opposite pairing multiplies. A missing or unknown unit leaves the drawing's values unscaled.
TEST(PostProcessorTest, UnitsBothWays)
{
    struct Case
    {
        BOOL inchDrawing;
        const char* units;
        double value;
        const char* expected;
    } cases[] = {
        {FALSE, "UNITS = inch", 645.16, "25.400"}, {TRUE, "UNITS = MM", 1, "25.400"},
        {TRUE, "UNITS = Inch", 1, "1.000"},        {FALSE, "", 3, "3.000"},
        {FALSE, "UNITS = feet", 3, "3.000"},
    };
    TempDir dir;
    for (const Case& c : cases)
    {
        CPostProcessor post(c.inchDrawing);
        Load(&post, dir, MachineFile(std::string(c.units) + "\n"));
        post.SetNumber("X", c.value, TRUE);
        EXPECT_EQ(post.ExpandTemplate("[X]"), c.expected) << c.units;
    }
}

// Tool feeds are per second and come out per minute: 10 gives 600, or 600 / 25.4 = 23.6, printed
// as 24, in inches. The rapid rate from the machine file is already in output units and stays
// 2500. Parentheses, semicolons and line breaks are dropped from the tool name, so it cannot end
// the surrounding comment or start a new line.
TEST(PostProcessorTest, FeedRatesPerMinuteInTheOutputUnit)
{
    TempDir dir;
    CTool tool;
    tool.FeedRate = 10;
    tool.PlungRate = 2.54;
    tool.SpindleSpeed = 12000;
    tool.Number = 4;
    tool.Nome = "Cutter (6 mm);\nM30";
    for (const char* units : {"MM", "INCH"})
    {
        CPostProcessor post(FALSE);
        Load(&post, dir, MachineFile(std::string("UNITS = ") + units + "\nRAPID_FEED_RATE = 2500\n"));
        post.SetToolVariables(tool);
        EXPECT_EQ(post.ExpandTemplate("[FC] [FP] [S] [T] [FR] ([TOOLDESC]) [TOOLDESCU]"),
                  std::string(units) == "MM" ? "600 152 12000 4 2500 (Cutter 6 mmM30) CUTTER 6 MMM30"
                                             : "24 6 12000 4 2500 (Cutter 6 mmM30) CUTTER 6 MMM30");
    }
}

TEST(PostProcessorTest, FileVariablesComeFromTheOutputPath)
{
    TempDir dir;
    CPostProcessor post(FALSE);
    Load(&post, dir, MachineFile(""));
    const std::string path = dir.file("part (a).ngc");
    // The file variables get their values here, so expanding them has to wait until the output has
    // been created.
    ASSERT_TRUE(post.CreateOutput(CString(path)));
    EXPECT_EQ(post.ExpandTemplate("[FILENAME]|[FILEEXTENSIONU]|[FILEDIRECTORY]"),
              "part a.ngc|.NGC|" + dir.path());
    post.CloseOutput();
}

TEST(PostProcessorTest, OutputReplacesAFileOnlyWhenComplete)
{
    TempDir dir;
    const std::string path = dir.file("out.ngc");
    WriteWholeFile(path, "old");
    {
        CPostProcessor post(FALSE);
        Load(&post, dir, MachineFile("START = G0\n"));
        ASSERT_TRUE(post.CreateOutput(CString(path)));
        post.WriteBlock(post.Start);
        // Blocks written so far do not touch the target, whose content changes at CloseOutput.
        EXPECT_EQ(ReadWholeFile(path), "old");
        // Destroyed without closing: the old file stays and no temporary file is left.
    }
    EXPECT_EQ(ReadWholeFile(path), "old");
    CPostProcessor post(FALSE);
    Load(&post, dir, MachineFile("START = G0\n"));
    ASSERT_TRUE(post.CreateOutput(CString(path)));
    post.WriteBlock(post.Start);
    EXPECT_TRUE(post.CloseOutput());
    EXPECT_EQ(ReadWholeFile(path), "G0");
    Messages m;
    EXPECT_FALSE(post.CreateOutput("/nonexistent/folder/out.ngc"));
    EXPECT_TRUE(m.Any("Impossible to create file '/nonexistent/folder/out.ngc'"));
}

TEST(PostProcessorTest, HugeOrBinaryMachineFilesAreRefusedOrReadSafely)
{
    TempDir dir;
    {
        Messages m;
        CPostProcessor post(FALSE);
        std::string big = MachineFile("");
        // The loop stops just past the limit, so the file is refused for its size and not for its
        // content.
        while (big.size() <= static_cast<size_t>(kMaxMachineFileBytes))
            big += "START = G0 [X] [Y] [Z] and a long comment to fill the file quickly\n";
        EXPECT_FALSE(Load(&post, dir, big));
        EXPECT_TRUE(post.Start.empty());
        EXPECT_EQ(m.texts.size(), 1u);
        EXPECT_TRUE(m.Any("larger than 1 MB"));
    }
    {
        Messages m;
        CPostProcessor post(FALSE);
        std::string binary;
        // A fixed start value makes the byte sequence the same on each run. The unsigned
        // multiplication may overflow, which wraps by definition.
        unsigned v = 12345;
        for (int i = 0; i < 200000; ++i)
        {
            v = v * 1103515245u + 12345u;
            binary += static_cast<char>(v >> 16);
        }
        // At 200000 bytes the file is under the size limit, so its content really is parsed and
        // then fails the keyword check.
        EXPECT_FALSE(Load(&post, dir, binary));
        EXPECT_LE(m.texts.size(), 1u);
    }
}
