#pragma once
// CScriptScanner: the code lines of one user script and the functions it declares.
// Language 0 comments start at an apostrophe and declare with "function" or "sub" in any
// case; language 1 has "//" and "/* */" comments and declares with "function".
#include "platform/afx/String.h"

#include <vector>

class CScriptScanner
{
public:
    explicit CScriptScanner(int language) : m_nLanguage(language) {}

    // Reads the script file whole; one that cannot be opened is reported and counts as empty.
    void ScanFile(const CString& path);
    // Scans a script text.
    void Scan(const CString& text);

    // True when the script declares the function (language 0 ignores letter case).
    bool HasFunction(const CString& name) const;
    const std::vector<CString>& CodeLines() const { return m_codeLines; }
    struct Declaration
    {
        CString name;
        int line = 0;
    };
    const std::vector<Declaration>& Functions() const { return m_functions; }

private:
    CString StripComments(const CString& line, bool& inBlock) const;
    void FindDeclaration(const CString& code, int lineNumber);

    int m_nLanguage;
    CString m_strText;
    std::vector<CString> m_codeLines;
    std::vector<Declaration> m_functions;
};
