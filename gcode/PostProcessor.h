#pragma once
// CPostProcessor: reads a machine file (".con"), keeps its settings, templates and named
// variables, and writes the output lines of a G-code program from those templates.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"
#include "toolpaths/Tool.h"

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

// Limits on what a machine file can make us hold.
inline constexpr long long kMaxMachineFileBytes = 1 << 20;
inline constexpr int kMaxTokensPerLine = 100;

class CPostVariable
{
public:
    // Fields 1 to 4 of a "[name|flag|prefix|format|scale]" specification; missing fields
    // leave the variable as it is. A format that is not width.precision is ignored.
    void ApplyFormat(const CString& specification);
    // The text this variable writes.
    std::string Output() const;
    // Replaces line[first..last] (the token, brackets included) by the output.
    void Render(std::string* line, size_t first, size_t last) const;

    CString Name;
    CString Prefix;
    bool AlwaysOutput = true;
    CString Format;
    double Scale = 1.0;
    double Number = 0.0;
    CString Text;
    bool IsText = false;
};

// The fields of a bracketed specification: brackets and bars both separate them.
std::vector<std::string> SplitFormatFields(const std::string& specification);
// Whether a format field is width.precision digits (',' for the point allowed).
bool IsPlainNumberFormat(const std::string& format);
// Line breaks, control characters and the comment characters '(' ')' ';' removed.
CString CleanVariableText(const CString& text);
// Chords of an arc that keep within the tolerance (at least 1e-4 of the radius), 1..100000.
int ArcChordCount(double radius, double sweep, double tolerance);

class CPostProcessor
{
public:
    explicit CPostProcessor(BOOL drawingInInches);
    ~CPostProcessor();
    CPostProcessor(const CPostProcessor&) = delete;
    CPostProcessor& operator=(const CPostProcessor&) = delete;

    void Reset();
    bool LoadMachineFile(const CString& path);
    // Opens a temporary file beside the path; CloseOutput renames it over the path.
    bool CreateOutput(const CString& path);
    // Closes the output. True when every byte was written and the file took its name;
    // otherwise message 64354, the temporary file removed and the old file kept.
    bool CloseOutput();
    bool IsOutputOpen() const { return m_out != nullptr; }

    void SetMaterialVariables(double left, double bottom, double right, double top, double zmin, double zmax);
    void SetToolpathVariables(double homeX, double homeY, double homeZ, double safeZ, const CString& name);
    void SetToolVariables(const CTool& tool);

    CPostVariable* GetVariable(const CString& name, BOOL create);
    void SetNumber(const CString& name, double value, BOOL scaled);
    void SetText(const CString& name, const CString& text);
    void CopyVariable(const CString& target, const CString& source);

    void WriteLine(const CString& line);
    void WriteBlock(const std::vector<CString>& block);

    void ParseLine(const CString& line);
    // Whether the line sets the keyword; its value goes to *value.
    bool ReadBlock(const CString& line, const char* keyword, CString* value) const;
    void ParseFormatLine(const CString& value);
    // The expansion of variables and character codes (91 and 93 left), then of 91 and 93.
    void ExpandVariables(std::string* line, size_t start, int depth);
    void ReplaceAsciiCodes(std::string* line, bool bracketsOnly, size_t start, int depth);
    // A template line as it would be written, END_OF_LINE included.
    std::string ExpandTemplate(const CString& line);

    // The moves (coordinates in drawing units).
    void StartProgram(const CTool& tool);
    void ChangeTool(const CTool& tool);
    void RapidXY(double x, double y, BOOL first);
    void FeedXY(double x, double y, BOOL first);
    void RapidZ(double z, BOOL first);
    void FeedZ(double z, BOOL first);
    void ArcMove(double cx, double cy, double radius, double startAngle, double sweep, int direction,
                 double endX, double endY, double chordTolerance, BOOL first);
    void WriteEnd();

    double ScaleFactor() const { return m_scale; }
    bool OutputInInches() const { return m_inchOutput; }
    bool StartWritten() const { return m_startWritten; }

    // Settings and templates.
    CString Description, FileExtension;
    double LineNumStart = 10, LineNumIncrement = 2, LineNumMaximum = 999999;
    double RapidFeedRate = -1;
    CString EndOfLine;
    CString FeedRateMove, FirstFeedRateMove, RapidRateMove, FirstRapidRateMove, FirstPlungeRateMove,
        PlungeRateMove, RetractMove, CwArcMove, FirstCwArcMove, CcwArcMove, FirstCcwArcMove, FeedRateChange;
    CString CcompLeft, CcompRight, CcompOff;
    std::vector<CString> Start, ToolChange, End, DrillBankOn, DrillBankOff, DrillList, DrillChange,
        DrillChangeX, DrillChangeY, RotaryAIndex;
    double MaxSegmentLines = 1000000, MinArcLength = 0.01;

    CTool CurrentTool;
    bool HasTool = false;
    double CurX = 1e30, CurY = 1e30, CurZ = 1e30;
    double LastOutX = 1e30, LastOutY = 1e30, LastOutZ = 1e30;

private:
    void ComputeScale();
    void WriteTemplates(const CString& change, const CString& move, BOOL first);
    double Number(const char* name);

    BOOL m_inches = FALSE;
    bool m_inchOutput = false;
    double m_scale = 1.0;
    std::unordered_map<std::string, CPostVariable> m_vars;
    std::FILE* m_out = nullptr;
    bool m_writeFailed = false;
    bool m_startWritten = false;
    std::string m_path, m_tempPath;
};
