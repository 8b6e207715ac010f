// The machine-file reader and the template writer of the G-code output.
#include "gcode/PostProcessor.h"

#include "core/FileHelpers.h"
#include "platform/afx/Exception.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace
{
// Converts byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which accented bytes can give where char is signed.
std::string Upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A whole number from 1 to 255 written as a plain decimal: its value, else 0.
int CharacterCode(const std::string& s)
{
    // The three-digit limit also keeps v from overflowing. A leading zero is refused, so "65"
    // gives 65 while "065" and "256" both give 0 and are not taken as character codes.
    if (s.empty() || s.size() > 3 || s[0] == '0')
        return 0;
    int v = 0;
    for (char c : s)
    {
        if (c < '0' || c > '9')
            return 0;
        v = v * 10 + (c - '0');
    }
    return v >= 1 && v <= 255 ? v : 0;
}

// Fills at most two %s marks by plain text replacement rather than through printf, so a percent
// sign in a path or template line is shown as it stands.
void Message(UINT id, UINT icon, const char* a, const char* b = "")
{
    CString text;
    const CString format = LoadResString(id);
    text = format;
    const int p = text.Find("%s");
    if (p >= 0)
    {
        text = text.Left(p) + a + text.Mid(p + 2);
        // The search resumes just behind the inserted text, so a "%s" inside a is not taken for
        // the second mark.
        const int q = text.Find("%s", p + static_cast<int>(std::strlen(a)));
        if (q >= 0)
            text = text.Left(q) + b + text.Mid(q + 2);
    }
    AfxMessageBox(text, MB_OK | icon);
}

bool IsSpaceOrQuote(char c)
{
    return c == ' ' || c == '"';
}
} // namespace

// "[X|#|X|1.3|-1]" gives the fields X, #, X, 1.3 and -1. Empty fields are kept, so positions stay
// fixed. Text after the last separator is dropped, and fewer than two separators give an empty
// list.
std::vector<std::string> SplitFormatFields(const std::string& s)
{
    // field n lies between separator n + 1 and n + 2 (the opening bracket is separator 1)
    std::vector<size_t> seps;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '[' || s[i] == ']' || s[i] == '|')
            seps.push_back(i);
    std::vector<std::string> fields;
    for (size_t n = 0; n + 1 < seps.size(); ++n)
        fields.push_back(s.substr(seps[n] + 1, seps[n + 1] - seps[n] - 1));
    return fields;
}

// Accepts "1.3", "1,3", "4" and ".4". It refuses an empty string, "1." and anything with other
// characters or more than two digits on either side, so Output can read both parts with atoi.
bool IsPlainNumberFormat(const std::string& f)
{
    size_t i = 0, width = 0, precision = 0;
    while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])))
        ++i, ++width;
    if (i < f.size() && (f[i] == '.' || f[i] == ','))
    {
        ++i;
        while (i < f.size() && std::isdigit(static_cast<unsigned char>(f[i])))
            ++i, ++precision;
        if (precision == 0)
            return false;
    }
    return i == f.size() && (width || precision) && width <= 2 && precision <= 2;
}

// Parentheses and semicolons delimit comments in G-code and control characters could break the
// line, so a tool or path name inserted into a template can neither end a comment nor start a new
// line. Bytes from 128 up are kept.
CString CleanVariableText(const CString& text)
{
    std::string out;
    for (char c : text.str())
        if (static_cast<unsigned char>(c) >= 32 && c != 127 && c != '(' && c != ')' && c != ';')
            out += c;
    return CString(out);
}

// Fields by position: 0 name, 1 flag, 2 prefix, 3 number format, 4 scale. Missing trailing fields
// leave the present settings alone. An empty prefix does replace the old one, while an empty or
// malformed number format does not.
void CPostVariable::ApplyFormat(const CString& specification)
{
    const std::vector<std::string> f = SplitFormatFields(specification.str());
    if (f.size() > 1 && (f[1].starts_with('@') || f[1].starts_with('#')))
        AlwaysOutput = true;
    if (f.size() > 2)
        Prefix = CString(f[2]);
    if (f.size() > 3 && !f[3].empty() && IsPlainNumberFormat(f[3]))
        Format = CString(f[3]);
    if (f.size() > 4 && !f[4].empty())
        Scale = std::atof(f[4].c_str());
}

// A comma in the number format or in the prefix selects the decimal comma. With prefix "X", format
// "1,3", scale 1 and the number 12.5 the result is "X12,500".
std::string CPostVariable::Output() const
{
    if (IsText)
        return Text.str();
    std::string format = Format.str();
    const bool comma = format.find(',') != std::string::npos || Prefix.str().find(',') != std::string::npos;
    std::replace(format.begin(), format.end(), ',', '.');
    // These are the printf defaults, so a format without a decimal part, such as "4", still prints
    // six decimals. For ".4" the width is 0 because nothing stands before the dot.
    int width = 0, precision = 6;
    if (!format.empty())
    {
        const size_t dot = format.find('.');
        width = dot == 0 ? 0 : std::atoi(format.substr(0, dot).c_str());
        if (dot != std::string::npos)
            precision = std::atoi(format.c_str() + dot + 1);
    }
    double v = Number * Scale;
    // Infinite, undefined or huge values are printed as 0, so that words such as "nan" or "inf" do
    // not get into a coordinate.
    if (!std::isfinite(v) || std::fabs(v) > 1e15)
        v = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, precision, v);
    std::string out = Prefix.str();
    if (comma)
        std::replace(out.begin(), out.end(), ',', '.');
    out += buffer;
    if (comma)
        std::replace(out.begin(), out.end(), '.', ',');
    return out;
}

void CPostVariable::Render(std::string* line, size_t first, size_t last) const
{
    // Both first and last are inclusive positions, hence the + 1 in the length.
    line->replace(first, last - first + 1, Output());
}

CPostProcessor::CPostProcessor(BOOL drawingInInches) : m_inches(drawingInInches)
{
    // Reset ends in ComputeScale, which reads m_inches, so the drawing unit has to be initialised
    // before this call.
    Reset();
}

CPostProcessor::~CPostProcessor()
{
    // An output still open here was not finished by CloseOutput. Its temporary file is discarded
    // and the file at the target path stays as it was.
    if (m_out)
    {
        std::fclose(m_out);
        m_out = nullptr;
        ::unlink(m_tempPath.c_str());
    }
}

void CPostProcessor::ComputeScale()
{
    m_scale = m_inches ? 25.4 : 1.0;
    if (m_inchOutput)
        m_scale /= 25.4;
}

// Restores the defaults before a machine file is read. It drops variables that an earlier machine
// file added and clears the file and toolpath texts, so those must be set afterwards. The drawing
// unit and an open output are not touched.
void CPostProcessor::Reset()
{
    Description = FileExtension = EndOfLine = "";
    m_inchOutput = false;
    LineNumStart = 10;
    LineNumIncrement = 2;
    LineNumMaximum = 999999;
    RapidFeedRate = -1;
    for (CString* t : {&FeedRateMove, &FirstFeedRateMove, &RapidRateMove, &FirstRapidRateMove,
                       &FirstPlungeRateMove, &PlungeRateMove, &RetractMove, &CwArcMove, &FirstCwArcMove,
                       &CcwArcMove, &FirstCcwArcMove, &FeedRateChange, &CcompLeft, &CcompRight, &CcompOff})
        t->Empty();
    for (auto* b : {&Start, &ToolChange, &End, &DrillBankOn, &DrillBankOff, &DrillList, &DrillChange,
                    &DrillChangeX, &DrillChangeY, &RotaryAIndex})
        b->clear();
    MaxSegmentLines = 1000000;
    MinArcLength = 0.01;
    m_vars.clear();
    auto number = [this](const char* name, const char* format)
    {
        CPostVariable& v = m_vars[name];
        v.Name = name;
        v.Format = format;
    };
    auto text = [this](const char* name)
    {
        CPostVariable& v = m_vars[name];
        v.Name = name;
        v.IsText = true;
    };
    for (const char* n :
         {"X",    "Y",    "Z",         "XH",        "YH",      "ZH",        "SZ",   "Radius", "I",    "J",
          "IA",   "JA",   "ArcStartX", "ArcStartY", "ArcMidX", "ArcMidY",   "XMIN", "YMIN",   "ZMIN", "XMAX",
          "YMAX", "ZMAX", "XSIZE",     "YSIZE",     "ZSIZE",   "ZMATERIAL", "AH",   "CCL",    "CCR",  "CCO"})
        number(n, "1.3");
    // Format "1.0" means no decimals: a feed of 1200.4 is printed as 1200.
    for (const char* n : {"S", "F", "FR", "FC", "FP", "N", "T", "TP", "D", "DB", "DBX", "DBY"})
        number(n, "1.0");
    for (const char* n :
         {"TOOLDESC", "PATHNAME", "FILENAME", "FILEDIRECTORY", "FILEEXTENSION", "TOOLPATHNAME", "COMMENT"})
    {
        text(n);
        text((std::string(n) + "U").c_str());
    }
    for (int i = 1; i <= 9; ++i)
    {
        text(("USER" + std::to_string(i)).c_str());
        text(("USER" + std::to_string(i) + "U").c_str());
    }
    HasTool = false;
    CurrentTool = CTool();
    // 1e30 stands for an unknown position. The move methods test for values below 1e29 before they
    // rely on it.
    CurX = CurY = CurZ = 1e30;
    LastOutX = LastOutY = LastOutZ = 1e30;
    m_startWritten = false;
    ComputeScale();
}

// The keyword must be passed in upper case; the line may use either case. An equals sign has to
// follow, apart from white space, so DRILLCHANGE does not match a DRILLCHANGE_X line. On false,
// value is left unchanged.
bool CPostProcessor::ReadBlock(const CString& line, const char* keyword, CString* value) const
{
    const std::string& s = line.str();
    const size_t n = std::strlen(keyword);
    if (s.size() < n || Upper(s.substr(0, n)) != keyword)
        return false;
    size_t i = n;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    if (i >= s.size() || s[i] != '=')
        return false;
    size_t b = i + 1, e = s.size();
    // Spaces and quotes are stripped from both ends in any mix, so blanks just inside the quotes
    // are lost too. Quotes within the value stay.
    while (b < e && IsSpaceOrQuote(s[b]))
        ++b;
    while (e > b && (IsSpaceOrQuote(s[e - 1]) || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    *value = CString(s.substr(b, e - b));
    return true;
}

void CPostProcessor::ParseFormatLine(const CString& value)
{
    const std::vector<std::string> f = SplitFormatFields(value.str());
    if (f.empty() || f[0].empty())
        return;
    // The first field names the variable, which is created when missing, so a machine file can
    // define names beyond those set up in Reset. Names are matched with their case.
    GetVariable(CString(f[0]), TRUE)->ApplyFormat(value);
}

// Tries each keyword table in turn and stops at the first match; a line with no known keyword is
// ignored. A repeated single key overwrites the earlier value, while a repeated block key appends
// another line to that block.
void CPostProcessor::ParseLine(const CString& line)
{
    CString v;
    struct Single
    {
        const char* key;
        CString* target;
    };
    const Single singles[] = {
        {"DESCRIPTION", &Description},
        {"FILE_EXTENSION", &FileExtension},
        {"FEED_RATE_MOVE", &FeedRateMove},
        {"FIRST_FEED_RATE_MOVE", &FirstFeedRateMove},
        {"RAPID_RATE_MOVE", &RapidRateMove},
        {"FIRST_RAPID_RATE_MOVE", &FirstRapidRateMove},
        {"FIRST_PLUNGE_RATE_MOVE", &FirstPlungeRateMove},
        {"PLUNGE_RATE_MOVE", &PlungeRateMove},
        {"RETRACT_MOVE", &RetractMove},
        {"CW_ARC_MOVE", &CwArcMove},
        {"FIRST_CW_ARC_MOVE", &FirstCwArcMove},
        {"CCW_ARC_MOVE", &CcwArcMove},
        {"FIRST_CCW_ARC_MOVE", &FirstCcwArcMove},
        {"FEED_RATE_CHANGE", &FeedRateChange},
        {"CCOMP_LEFT", &CcompLeft},
        {"CCOMP_RIGHT", &CcompRight},
        {"CCOMP_OFF", &CcompOff},
    };
    struct Block
    {
        const char* key;
        std::vector<CString>* target;
    };
    const Block blocks[] = {
        {"START", &Start},
        {"TOOLCHANGE", &ToolChange},
        {"END", &End},
        {"DRILLBANK_ON", &DrillBankOn},
        {"DRILLBANK_OFF", &DrillBankOff},
        {"DRILL_LIST", &DrillList},
        {"DRILLCHANGE", &DrillChange},
        {"DRILLCHANGE_X", &DrillChangeX},
        {"DRILLCHANGE_Y", &DrillChangeY},
        {"ROTARY_A_INDEX", &RotaryAIndex},
    };
    struct Value
    {
        const char* key;
        double* target;
    };
    const Value values[] = {
        {"LINE_NUM_START", &LineNumStart},       {"LINE_NUM_INCREMENT", &LineNumIncrement},
        {"LINE_NUM_MAXIMUM", &LineNumMaximum},   {"RAPID_FEED_RATE", &RapidFeedRate},
        {"MAX_SEGMENT_LINES", &MaxSegmentLines}, {"MIN_ARC_LENGTH", &MinArcLength},
    };
    for (const Single& s : singles)
        if (ReadBlock(line, s.key, &v))
        {
            *s.target = v;
            return;
        }
    for (const Block& b : blocks)
        if (ReadBlock(line, b.key, &v))
        {
            b.target->push_back(v);
            return;
        }
    for (const Value& n : values)
        if (ReadBlock(line, n.key, &v))
        {
            // atof gives 0 for text that is not a number, so a bad value becomes 0 and does not
            // keep the default.
            double d = std::atof(v);
            if (!std::isfinite(d))
                d = 0;
            *n.target = d;
            // The rapid moves take their F from the variable FR, so the rate is stored there as
            // well. It is not scaled, as the machine file gives it in output units.
            if (n.target == &RapidFeedRate)
                SetNumber("FR", d, FALSE);
            return;
        }
    if (ReadBlock(line, "UNITS", &v))
    {
        const std::string u = Upper(v.str());
        // Any other unit name leaves the setting as it was. m_scale is not updated here;
        // LoadMachineFile does that once the last line is read.
        if (u == "MM" || u == "INCH")
            m_inchOutput = u == "INCH";
        return;
    }
    if (ReadBlock(line, "END_OF_LINE", &v))
    {
        std::string s = v.str();
        // The value is written with codes, since a real line break would have ended the line:
        // "[13][10]" becomes carriage return and line feed. All codes are replaced here, not just
        // the brackets.
        ReplaceAsciiCodes(&s, false, 0, 0);
        EndOfLine = CString(s);
        return;
    }
    if (ReadBlock(line, "FORMAT", &v))
        ParseFormatLine(v);
}

// Reads the file whole, feeds it line by line to ParseLine, then checks the required keys and
// fills in missing templates. It resets first, so after a failure the former machine settings are
// gone.
bool CPostProcessor::LoadMachineFile(const CString& path)
{
    Reset();
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
    {
        const CFileException e(CFileException::CauseFromErrno(errno), errno, path);
        ReportFileException(path, &e);
        return false;
    }
    std::string data;
    char buffer[65536];
    size_t n;
    bool tooLarge = false;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    {
        // Checked before appending, so data does not grow beyond kMaxMachineFileBytes.
        if (data.size() + n > static_cast<size_t>(kMaxMachineFileBytes))
        {
            tooLarge = true;
            break;
        }
        data.append(buffer, n);
    }
    std::fclose(f);
    if (tooLarge)
    {
        const CFileException e(CFileException::invalidFile, 0, path, LoadResString(64367));
        ReportFileException(path, &e);
        ComputeScale();
        return false;
    }
    size_t pos = 0;
    while (pos < data.size())
    {
        size_t end = data.find('\n', pos);
        // A last line without a line feed is still read; pos then lands past the end and stops the
        // loop.
        if (end == std::string::npos)
            end = data.size();
        std::string line = data.substr(pos, end - pos);
        pos = end + 1;
        size_t b = 0;
        while (b < line.size() && std::isspace(static_cast<unsigned char>(line[b])))
            ++b;
        line.erase(0, b);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        ParseLine(CString(line));
    }
    ComputeScale();
    bool ok = true;
    // Just the first missing key is reported. The fallbacks below still run, but the result is
    // false.
    for (auto [key, value] : {std::pair<const char*, const CString*>{"DESCRIPTION", &Description},
                              {"FILE_EXTENSION", &FileExtension},
                              {"FEED_RATE_MOVE", &FeedRateMove}})
        if (value->IsEmpty())
        {
            Message(64353, MB_ICONERROR, key, path);
            ok = false;
            break;
        }
    auto fallback = [](CString& t, const CString& from)
    {
        if (t.IsEmpty())
            t = from;
    };
    // The order matters, because later entries draw on templates filled in before them:
    // RETRACT_MOVE may come from FIRST_RAPID_RATE_MOVE, which may come from RAPID_RATE_MOVE, which
    // may come from FEED_RATE_MOVE. The plain arc templates get no fallback, as an empty one tells
    // ArcMove to write chords.
    fallback(FirstFeedRateMove, FeedRateMove);
    fallback(RapidRateMove, FeedRateMove);
    fallback(FirstRapidRateMove, RapidRateMove);
    fallback(FirstCwArcMove, CwArcMove);
    fallback(FirstCcwArcMove, CcwArcMove);
    fallback(PlungeRateMove, FeedRateMove);
    fallback(FirstPlungeRateMove, FirstFeedRateMove);
    fallback(RetractMove, FirstRapidRateMove);
    // Done after parsing, because the file may have changed LINE_NUM_START.
    SetNumber("N", LineNumStart, FALSE);
    return ok;
}

// Call it after LoadMachineFile, whose Reset would clear the file texts set here. An output
// already open is discarded unfinished. For "/a/b/part.nc" the texts are "part.nc", "/a/b/" and
// ".nc".
bool CPostProcessor::CreateOutput(const CString& path)
{
    if (m_out)
    {
        std::fclose(m_out);
        m_out = nullptr;
        ::unlink(m_tempPath.c_str());
    }
    const std::string p = path.str();
    const size_t slash = p.find_last_of('/');
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    // Searched in the name alone, so a dot in a folder name is not taken for an extension.
    const size_t dot = name.find_last_of('.');
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
    const std::pair<const char*, std::string> files[] = {
        {"PATHNAME", p}, {"FILENAME", name}, {"FILEDIRECTORY", folder}, {"FILEEXTENSION", ext}};
    for (const auto& [key, value] : files)
    {
        SetText(key, CString(value));
        SetText((std::string(key) + "U").c_str(), CString(Upper(value)));
    }
    m_path = p;
    // The temporary file lies in the target's own folder, so the rename in CloseOutput stays
    // within one file system and replaces the target in a single step.
    m_tempPath = folder + "." + name + ".tmp~";
    m_writeFailed = false;
    // Binary mode keeps the line ends exactly as END_OF_LINE gives them.
    m_out = std::fopen(m_tempPath.c_str(), "wb");
    if (!m_out)
    {
        Message(64354, MB_ICONERROR, path);
        return false;
    }
    return true;
}

// Puts the finished file in place of the old one, and only if every write succeeded; otherwise the
// old file remains and the temporary one is removed. With no output open it returns false without
// a message.
bool CPostProcessor::CloseOutput()
{
    if (!m_out)
        return false;
    bool ok = !m_writeFailed && std::fflush(m_out) == 0 && !std::ferror(m_out);
    // fclose stands first so that it runs even after an earlier error. Its own result counts too,
    // since closing can be where a write error shows up.
    ok = std::fclose(m_out) == 0 && ok;
    m_out = nullptr;
    if (ok)
        ok = std::rename(m_tempPath.c_str(), m_path.c_str()) == 0;
    if (!ok)
    {
        ::unlink(m_tempPath.c_str());
        Message(64354, MB_ICONERROR, m_path.c_str());
    }
    return ok;
}

// CopyVariable holds one returned pointer while a second call may insert, so m_vars must be a
// container whose elements keep their address on insertion.
CPostVariable* CPostProcessor::GetVariable(const CString& name, BOOL create)
{
    auto it = m_vars.find(name.str());
    if (it != m_vars.end())
        return &it->second;
    if (!create)
        return nullptr;
    CPostVariable& v = m_vars[name.str()];
    v.Name = name;
    return &v;
}

void CPostProcessor::SetNumber(const CString& name, double value, BOOL scaled)
{
    CPostVariable* v = GetVariable(name, TRUE);
    // Pass TRUE for lengths in drawing units, FALSE for rates, speeds and numbers that are already
    // in output terms.
    v->Number = scaled ? value * m_scale : value;
}

void CPostProcessor::SetText(const CString& name, const CString& text)
{
    CPostVariable* v = GetVariable(name, TRUE);
    // The variable becomes a text even if it was a number before, and from then on its prefix and
    // number format are ignored.
    v->IsText = true;
    v->Text = CleanVariableText(text);
}

// Copies the value alone, so the target keeps its own prefix, format and scale: F prints with the
// format of F whether it is filled from FR, FC or FP. Values are already in output units, hence no
// scaling.
void CPostProcessor::CopyVariable(const CString& target, const CString& source)
{
    CPostVariable* t = GetVariable(target, TRUE);
    const CPostVariable* s = GetVariable(source, TRUE);
    if (t->IsText)
        t->Text = s->Text;
    else
        t->Number = s->Number;
}

double CPostProcessor::Number(const char* name)
{
    return GetVariable(name, TRUE)->Number;
}

void CPostProcessor::SetMaterialVariables(double left, double bottom, double right, double top, double zmin,
                                          double zmax)
{
    SetNumber("XMIN", left, TRUE);
    SetNumber("YMIN", bottom, TRUE);
    SetNumber("ZMIN", zmin, TRUE);
    SetNumber("XMAX", right, TRUE);
    SetNumber("YMAX", top, TRUE);
    SetNumber("ZMAX", zmax, TRUE);
    SetNumber("XSIZE", right - left, TRUE);
    SetNumber("YSIZE", top - bottom, TRUE);
    SetNumber("ZSIZE", zmax - zmin, TRUE);
    SetNumber("ZMATERIAL", zmax - zmin, TRUE);
}

void CPostProcessor::SetToolpathVariables(double homeX, double homeY, double homeZ, double safeZ,
                                          const CString& name)
{
    SetNumber("XH", homeX, TRUE);
    SetNumber("YH", homeY, TRUE);
    SetNumber("ZH", homeZ, TRUE);
    SetNumber("SZ", safeZ, TRUE);
    SetText("TOOLPATHNAME", name);
    SetText("TOOLPATHNAMEU", CString(Upper(name.str())));
}

void CPostProcessor::SetToolVariables(const CTool& tool)
{
    // The factor turns rates per second into rates per minute; 2.362204724409449 is 60 / 25.4. A
    // feed rate of 20 gives 1200 for mm output and about 47.24 for inches. The drawing unit plays
    // no part, so m_scale is not used.
    const double k = m_inchOutput ? 2.362204724409449 : 60.0;
    SetNumber("FP", tool.PlungRate * k, FALSE);
    SetNumber("FC", tool.FeedRate * k, FALSE);
    SetNumber("S", tool.SpindleSpeed, FALSE);
    SetNumber("T", tool.Number, FALSE);
    SetText("TOOLDESC", tool.Nome);
    SetText("TOOLDESCU", CString(Upper(tool.Nome.str())));
}

// Replaces tokens in place from left to right. The search goes on behind each inserted value, so
// brackets in a variable's text are not expanded as variables. Unknown names are reported and left
// in the line.
void CPostProcessor::ExpandVariables(std::string* line, size_t start, int depth)
{
    size_t pos = start;
    int tokens = depth;
    while (true)
    {
        const size_t open = line->find('[', pos);
        if (open == std::string::npos)
            return;
        const size_t close = line->find(']', open + 1);
        if (close == std::string::npos)
            return;
        // Counts every closed bracket pair, replaced or not. At the limit the rest of the line
        // stays unexpanded.
        if (++tokens > kMaxTokensPerLine)
        {
            Message(64356, MB_ICONERROR, line->c_str());
            return;
        }
        const std::string inner = line->substr(open + 1, close - open - 1);
        const int code = CharacterCode(inner);
        // Codes for the brackets themselves wait for the second pass in ExpandTemplate; a real
        // bracket put in now would be read as the start or end of a token.
        if (code == 91 || code == 93)
        {
            pos = close + 1;
            continue;
        }
        if (code)
        {
            line->replace(open, close - open + 1, 1, static_cast<char>(code));
            pos = open;
            continue;
        }
        const std::string name = inner.substr(0, inner.find('|'));
        if (name.empty())
        {
            pos = close + 1;
            continue;
        }
        auto it = m_vars.find(name);
        if (it == m_vars.end())
        {
            Message(64355, MB_ICONWARNING, name.c_str(), line->c_str());
            pos = close + 1;
            continue;
        }
        const CPostVariable& known = it->second;
        CPostVariable formatted;
        // A token with its own format, such as "[X|#|X|1.4]", works on a copy, so it affects this
        // one place and not the variable's lasting format.
        if (inner.find('|') != std::string::npos)
        {
            formatted = known;
            formatted.ApplyFormat(CString(line->substr(open, close - open + 1)));
        }
        const CPostVariable& v = inner.find('|') != std::string::npos ? formatted : known;
        if (!v.IsText)
        {
            // Remembers the position last written in output units, without the variable's own
            // scale. The home variables count as positions as well, and StartProgram reads these
            // values.
            if (name == "X" || name == "XH")
                LastOutX = it->second.Number;
            else if (name == "Y" || name == "YH")
                LastOutY = it->second.Number;
            else if (name == "Z" || name == "ZH")
                LastOutZ = it->second.Number;
        }
        const std::string out = v.Output();
        line->replace(open, close - open + 1, out);
        pos = open + out.size();
    }
}

void CPostProcessor::ReplaceAsciiCodes(std::string* line, bool bracketsOnly, size_t start, int depth)
{
    size_t pos = start;
    int tokens = depth;
    while (true)
    {
        const size_t open = line->find('[', pos);
        if (open == std::string::npos)
            return;
        const size_t close = line->find(']', open + 1);
        if (close == std::string::npos)
            return;
        const int code = CharacterCode(line->substr(open + 1, close - open - 1));
        if (code && (!bracketsOnly || code == 91 || code == 93))
        {
            if (++tokens > kMaxTokensPerLine)
            {
                Message(64356, MB_ICONERROR, line->c_str());
                return;
            }
            line->replace(open, close - open + 1, 1, static_cast<char>(code));
            // Continues behind the new character, so a "[" just produced is not read as a token.
            // When nothing was replaced, moving one place on still finds an inner token: in
            // "[a[91]" the first try sees "a[91", the next sees "91".
            pos = open + 1;
        }
        else
            pos = open + 1;
    }
}

std::string CPostProcessor::ExpandTemplate(const CString& templ)
{
    std::string line = templ.str();
    // Variables first, bracket codes second: "[91][X][93]" must become the value of X within real
    // brackets, which would look like a token if the order were reversed.
    ExpandVariables(&line, 0, 0);
    ReplaceAsciiCodes(&line, true, 0, 0);
    return line + EndOfLine.str();
}

void CPostProcessor::WriteLine(const CString& templ)
{
    // An empty template writes no line at all and uses up no line number.
    if (templ.IsEmpty())
        return;
    const std::string line = ExpandTemplate(templ);
    // After one failed write the rest is skipped; CloseOutput later turns the flag into a failure.
    if (m_out && !m_writeFailed && std::fwrite(line.data(), 1, line.size(), m_out) != line.size())
        m_writeFailed = true;
    CPostVariable* n = GetVariable("N", TRUE);
    // N advances after each line, whether or not the template prints it. Past the maximum it
    // starts over: with start 10, step 2 and maximum 999999, the line after 999998 gets 10. The
    // small tolerance absorbs rounding of fractional steps.
    n->Number += LineNumIncrement;
    if (n->Number > LineNumMaximum + 1e-7)
        n->Number = LineNumStart;
}

void CPostProcessor::WriteBlock(const std::vector<CString>& block)
{
    for (const CString& line : block)
        WriteLine(line);
}

// The tool is set before the start block so that the block can print it, and noted as current so
// that ChangeTool writes nothing for the same tool.
void CPostProcessor::StartProgram(const CTool& tool)
{
    SetToolVariables(tool);
    CurrentTool = tool;
    HasTool = true;
    WriteBlock(Start);
    m_startWritten = true;
    // The variables are in output units and CurX, CurY, CurZ in drawing units, hence the division.
    // With no position known yet the home position is taken, so SetToolpathVariables must have
    // run: XH 25.4 at scale 25.4 gives CurX 1.
    CurX = (CurX < 1e29 ? LastOutX : Number("XH")) / m_scale;
    CurY = (CurY < 1e29 ? LastOutY : Number("YH")) / m_scale;
    CurZ = (CurZ < 1e29 ? LastOutZ : Number("ZH")) / m_scale;
}

void CPostProcessor::ChangeTool(const CTool& tool)
{
    if (HasTool && tool.IsEqual(CurrentTool))
        return;
    CurrentTool = tool;
    HasTool = true;
    // TP must receive the old number before SetToolVariables overwrites T.
    CopyVariable("TP", "T");
    SetToolVariables(tool);
    WriteBlock(ToolChange);
}

void CPostProcessor::WriteTemplates(const CString& change, const CString& move, BOOL first)
{
    // The feed rate line precedes just the first move of a run. Callers must have filled F
    // beforehand.
    if (first)
        WriteLine(change);
    WriteLine(move);
}

void CPostProcessor::RapidXY(double x, double y, BOOL first)
{
    SetNumber("X", x, TRUE);
    SetNumber("Y", y, TRUE);
    CopyVariable("F", "FR");
    WriteTemplates(FeedRateChange, first ? FirstRapidRateMove : RapidRateMove, first);
    CurX = x;
    CurY = y;
}

void CPostProcessor::FeedXY(double x, double y, BOOL first)
{
    SetNumber("X", x, TRUE);
    SetNumber("Y", y, TRUE);
    CopyVariable("F", "FC");
    WriteTemplates(FeedRateChange, first ? FirstFeedRateMove : FeedRateMove, first);
    CurX = x;
    CurY = y;
}

void CPostProcessor::RapidZ(double z, BOOL first)
{
    // X and Y are refreshed because the template may print them in a Z move too. While the
    // position is unknown they keep their former numbers.
    if (CurX < 1e29)
        SetNumber("X", CurX, TRUE);
    if (CurY < 1e29)
        SetNumber("Y", CurY, TRUE);
    SetNumber("Z", z, TRUE);
    CopyVariable("F", "FR");
    // A first move counts as a retract if it is known to go up; with Z unknown the ordinary rapid
    // template is used.
    const bool up = CurZ < 1e29 && z > CurZ;
    WriteTemplates(FeedRateChange, first ? (up ? RetractMove : FirstRapidRateMove) : RapidRateMove, first);
    CurZ = z;
}

void CPostProcessor::FeedZ(double z, BOOL first)
{
    if (CurX < 1e29)
        SetNumber("X", CurX, TRUE);
    if (CurY < 1e29)
        SetNumber("Y", CurY, TRUE);
    SetNumber("Z", z, TRUE);
    // The plunge rate applies whichever way Z moves; the direction only selects the template.
    CopyVariable("F", "FP");
    const bool down = CurZ < 1e29 && z < CurZ;
    if (first)
        WriteTemplates(FeedRateChange, down ? FirstPlungeRateMove : FirstFeedRateMove, first);
    else
        WriteLine(down ? PlungeRateMove : FeedRateMove);
    CurZ = z;
}

// A chord spanning twice the angle half strays from the arc by radius * (1 - cos(half)). For
// radius 10, tolerance 0.01 and a full circle, half is 0.0447 and 6.2832 / 0.0894 is about 70.2,
// so 71 chords result.
int ArcChordCount(double radius, double sweep, double tolerance)
{
    // The floor of a ten-thousandth of the radius keeps a zero or tiny tolerance from asking for
    // an enormous number of chords.
    const double tol = std::max(tolerance, 1e-4 * std::max(radius, 1e-9));
    if (!(radius > 0) || !std::isfinite(sweep))
        return 1;
    const double half = tol >= radius ? M_PI / 2 : std::acos(1.0 - tol / radius);
    const double n = std::ceil(std::fabs(sweep) / (2.0 * half));
    return static_cast<int>(std::clamp(n, 1.0, 100000.0));
}

void CPostProcessor::ArcMove(double cx, double cy, double radius, double startAngle, double sweep,
                             int direction, double endX, double endY, double chordTolerance, BOOL first)
{
    const double length = radius * std::fabs(sweep) * (m_inches ? 25.4 : 1.0);
    // The length is compared in mm for either drawing unit. Written as a negation, the test also
    // catches an undefined length; such an arc becomes a straight feed to its end point.
    if (!(length >= 0.01))
    {
        FeedXY(endX, endY, TRUE);
        return;
    }
    const bool cw = direction < 0;
    const CString& plain = cw ? CwArcMove : CcwArcMove;
    if (plain.IsEmpty())
    {
        CopyVariable("F", "FC");
        const int n = ArcChordCount(radius, sweep, chordTolerance);
        double px = cx + radius * std::cos(startAngle), py = cy + radius * std::sin(startAngle);
        bool firstPoint = true;
        for (int i = 1; i <= n; ++i)
        {
            double x, y;
            // The last point is the given end itself, so rounding in the angle cannot leave a gap
            // before the next move.
            if (i == n)
                x = endX, y = endY;
            else
            {
                const double a = startAngle + sweep * i / n;
                x = cx + radius * std::cos(a);
                y = cy + radius * std::sin(a);
            }
            // Points that coincide with the previous one are skipped, and firstPoint stays set
            // until a move is really written.
            if (std::hypot(x - px, y - py) < 1e-7)
                continue;
            FeedXY(x, y, firstPoint && first);
            firstPoint = false;
            px = x;
            py = y;
        }
    }
    else
    {
        SetNumber("IA", cx, TRUE);
        SetNumber("JA", cy, TRUE);
        SetNumber("I", cx - (CurX < 1e29 ? CurX : cx), TRUE);
        SetNumber("J", cy - (CurY < 1e29 ? CurY : cy), TRUE);
        SetNumber("Radius", radius, TRUE);
        SetNumber("X", endX, TRUE);
        SetNumber("Y", endY, TRUE);
        SetNumber("ArcStartX", CurX < 1e29 ? CurX : cx + radius * std::cos(startAngle), TRUE);
        SetNumber("ArcStartY", CurY < 1e29 ? CurY : cy + radius * std::sin(startAngle), TRUE);
        const double mid = startAngle + sweep / 2;
        SetNumber("ArcMidX", cx + radius * std::cos(mid), TRUE);
        SetNumber("ArcMidY", cy + radius * std::sin(mid), TRUE);
        CopyVariable("F", "FC");
        WriteTemplates(FeedRateChange, first ? (cw ? FirstCwArcMove : FirstCcwArcMove) : plain, first);
    }
    CurX = endX;
    CurY = endY;
}

void CPostProcessor::WriteEnd()
{
    // Writes the closing lines only; the file is not in place until CloseOutput has run.
    WriteBlock(End);
}
