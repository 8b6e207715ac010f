/*
 * Turns a script text into code lines without comments and a list of the function names they
 * declare. ScanFile reads the bytes and hands them to Scan, which splits the text and sends each
 * line through CleanLine, StripComments and FindDeclaration. An open block comment is the one
 * state carried from line to line, so the lines must be taken in order. Each scan replaces the
 * results of the one before, and HasFunction searches the latest list.
 */
#include "cadeditor/ScriptScanner.h"

#include "core/FileHelpers.h"
#include "platform/afx/Exception.h"
#include "platform/afx/File.h"

namespace
{
// Blanks, tabs, CR and LF off both ends; tabs become blanks and runs of blanks one blank.
CString CleanLine(const CString& line)
{
    CString s = line;
    s.Trim(" \t\r\n");
    s.Replace('\t', ' ');
    // One pass only about halves a run, hence the loop: five blanks become three, then two, then
    // one.
    while (s.Find("  ") >= 0)
        s.Replace("  ", " ");
    return s;
}

CString CollapseBlanks(CString s)
{
    while (s.Find("  ") >= 0)
        s.Replace("  ", " ");
    return s;
}
} // namespace

void CScriptScanner::ScanFile(const CString& path)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead, &error))
    {
        ReportFileException(path, &error);
        // Scanning an empty text drops the lines and functions of an earlier scan; a single empty
        // code line remains.
        Scan(CString());
        return;
    }
    std::string bytes;
    char buffer[65536];
    for (UINT n; (n = file.Read(buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    file.Close();
    Scan(CString(bytes.c_str(), static_cast<int>(bytes.size())));
}

void CScriptScanner::Scan(const CString& text)
{
    m_strText = text;
    m_codeLines.clear();
    m_functions.clear();
    CString all = text;
    // Done before the split, because a lone CR or LF also ends a line there: "a\r\nb" must give
    // two lines, not three.
    all.Replace("\r\n", "\n");
    std::vector<CString> lines;
    int start = 0;
    // Runs one step past the last character, so a last line without a line end is taken too.
    for (int i = 0; i <= all.GetLength(); ++i)
        if (i == all.GetLength() || all[i] == '\n' || all[i] == '\r')
        {
            lines.push_back(all.Mid(start, i - start));
            start = i + 1;
        }
    bool inBlock = false;
    for (const CString& raw : lines)
    {
        const CString code = StripComments(CleanLine(raw), inBlock);
        // Empty lines are stored as well, which keeps the index equal to the zero-based line
        // number in the script.
        m_codeLines.push_back(code);
        if (!code.IsEmpty())
            FindDeclaration(code, static_cast<int>(m_codeLines.size()) - 1);
    }
}

CString CScriptScanner::StripComments(const CString& line, bool& inBlock) const
{
    CString s = line;
    if (m_nLanguage == 0)
    {
        const int quote = s.Find('\'');
        if (quote >= 0)
            s = s.Left(quote);
        return s;
    }
    if (m_nLanguage != 1)
        return s;
    const int slashes = s.Find("//");
    if (slashes >= 0)
        return s.Left(slashes);
    // Blocks that open and close on this line.
    for (;;)
    {
        const int open = s.Find("/*");
        if (open < 0)
            break;
        const int close = s.Find("*/", open + 2);
        if (close < 0)
            break;
        s = s.Left(open) + s.Mid(close + 2);
    }
    // A block left open by an earlier line ends here; what follows its "*" stays.
    if (inBlock)
    {
        const int close = s.Find("*/");
        if (close >= 0)
        {
            s = s.Mid(close + 1);
            inBlock = false;
        }
        else
            return CString(); // inside the block: no code
    }
    // An opening still found here has no end on this line; the code before it counts, and the next
    // line starts inside the block.
    const int open = s.Find("/*");
    if (open >= 0)
    {
        s = s.Left(open);
        inBlock = true;
    }
    return s;
}

void CScriptScanner::FindDeclaration(const CString& code, int lineNumber)
{
    CString s = code;
    // With the parentheses gone the name ends at a blank: "Function Foo(a)" in language 0 becomes
    // "function foo a " and yields "foo".
    s.Replace('(', ' ');
    s.Replace(')', ' ');
    s = CollapseBlanks(s);
    int at = -1;
    int keyword = 0;
    if (m_nLanguage == 0)
    {
        s.MakeLower();
        at = s.Find("function ");
        keyword = 9;
        if (at < 0)
        {
            at = s.Find("sub ");
            keyword = 4;
        }
    }
    else if (m_nLanguage == 1)
    {
        at = s.Find("function ");
        keyword = 9;
    }
    if (at < 0)
        return;
    CString name = s.Mid(at + keyword);
    name.TrimLeft(" \t");
    const int blank = name.Find(' ');
    if (blank >= 0)
        name = name.Left(blank);
    // A line such as "End Function" followed by a comment keeps a trailing blank and matches the
    // keyword, but has no name behind it and is dropped here.
    if (!name.IsEmpty())
        m_functions.push_back({name, lineNumber});
}

bool CScriptScanner::HasFunction(const CString& name) const
{
    for (const Declaration& d : m_functions)
    {
        if (m_nLanguage == 0 && d.name.CompareNoCase(name) == 0)
            return true;
        if (m_nLanguage == 1 && d.name == name)
            return true;
    }
    return false;
}
