/*
 * Looks up a text by id in up to three tables: the translation read from a file, the program's own
 * strings, then the built-in English. SelectStringTableLanguage fills the first one, after
 * FormatArguments has helped it drop entries whose printf arguments differ from the English text.
 * The tables are plain globals without a lock, so selecting a language or installing strings must
 * not overlap with lookups on other threads.
 */
#include "platform/ui/StringTable.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>
#include <string>
#include <unordered_map>

namespace
{
struct Entry
{
    UINT id;
    const char* text;
};

const Entry kEnglish[] = {
#include "resources/strings/english.inc"
};

// Built on the first call. emplace keeps the first entry when an id occurs twice.
const std::unordered_map<UINT, const char*>& English()
{
    static const std::unordered_map<UINT, const char*> table = []
    {
        std::unordered_map<UINT, const char*> t;
        for (const Entry& e : kEnglish)
            t.emplace(e.id, e.text);
        return t;
    }();
    return table;
}

std::unordered_map<UINT, const char*> g_program;

// The program's own text of an id, else the built-in one; null when neither has it.
const char* BuiltIn(UINT id)
{
    if (auto p = g_program.find(id); p != g_program.end())
        return p->second;
    auto it = English().find(id);
    return it == English().end() ? nullptr : it->second;
}

int g_language = kLanguageEnglish;
std::unordered_map<UINT, std::string> g_translated;

// Unknown escapes keep their backslash, and so does a lone one at the end of the text: \q stays
// \q.
std::string Unescape(const QByteArray& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size())
        {
            char n = text[++i];
            switch (n)
            {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                out += '\\';
                out += n;
                break;
            }
        }
        else
            out += c;
    }
    return out;
}

// The arguments a printf-style format takes, one letter each: i int, u unsigned, l long,
// L long long, d double, D long double, s text, c char, p pointer, w wide text, n a
// write-back (never allowed). '*' widths count as int. Empty for plain text.
std::string FormatArguments(const char* text)
{
    // For example "%-5.*ld of %s" gives "ils": the * takes an int, ld a long and s a text.
    // Integers with h, j, z or t give 'I' or 'U' instead, so they never match a plain int.
    std::string args;
    for (const char* p = text; *p; ++p)
    {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        // A lone % at the end, as in "100%", takes no argument.
        if (!*p)
            break;
        // Argument positions ("%1$s") are not taken: they mark a text built for other arguments.
        const char* digits = p;
        while (*digits >= '0' && *digits <= '9')
            ++digits;
        if (*digits == '$')
            return "n";
        while (*p && std::strchr("-+ #0'", *p))
            ++p;
        // Serves width and precision alike; digits consume no argument, a * does.
        auto number = [&]
        {
            if (*p == '*')
            {
                args += 'i';
                ++p;
            }
            else
                while (*p >= '0' && *p <= '9')
                    ++p;
        };
        number();
        if (*p == '.')
        {
            ++p;
            number();
        }
        int longs = 0;
        bool shortOrSize = false;
        while (*p && std::strchr("hlLqjzt", *p))
        {
            if (*p == 'l' || *p == 'q')
                ++longs;
            else if (*p == 'L')
                longs = 3;
            else
                shortOrSize = true;
            ++p;
        }
        if (!*p)
            break;
        // A conversion not recognised below becomes 'n', which makes the caller drop the
        // translation.
        char conv = *p;
        if (std::strchr("di", conv))
            args += shortOrSize ? 'I' : longs == 0 ? 'i' : longs == 1 ? 'l' : 'L';
        else if (std::strchr("uoxX", conv))
            args += shortOrSize ? 'U' : longs == 0 ? 'u' : longs == 1 ? 'l' : 'L';
        else if (std::strchr("fFeEgGaA", conv))
            args += longs == 3 ? 'D' : 'd';
        else if (conv == 's')
            args += longs ? 'w' : 's';
        else if (conv == 'c')
            args += 'c';
        else if (conv == 'p')
            args += 'p';
        else
            args += 'n';
    }
    return args;
}

bool ReadTable(const QString& path, std::unordered_map<UINT, std::string>& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd())
    {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        qsizetype eq = line.indexOf('=');
        // An = in first place leaves no id; later = signs belong to the text.
        if (eq <= 0)
            continue;
        bool ok = false;
        uint id = line.left(eq).trimmed().toUInt(&ok);
        if (!ok)
            continue;
        // The text is not trimmed, so spaces after the = count, and a repeated id overwrites the
        // earlier line.
        table[id] = Unescape(line.mid(eq + 1));
    }
    return true;
}
} // namespace

const char* LanguageFileCode(int code)
{
    // The order follows the kLanguage constants: 2 gives "de".
    static const char* const codes[] = {"it", "", "de", "fr", "es", "pt"};
    return code >= 0 && code < 6 ? codes[code] : "";
}

bool SelectStringTableLanguage(int code, const char* folder)
{
    // Cleared before anything can fail, so a missing file leaves English and not the previous
    // language.
    g_translated.clear();
    g_language = code;
    const char* file = LanguageFileCode(code);
    if (!*file)
        return true;
    QString dir = folder ? QString::fromUtf8(folder)
                         : QCoreApplication::applicationDirPath() + QStringLiteral("/strings/");
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    // Read into a local table, so that unchecked formats never reach LoadResString.
    std::unordered_map<UINT, std::string> table;
    if (!ReadTable(dir + QString::fromLatin1(file) + QStringLiteral(".txt"), table))
        return false;
    // The program passes the arguments of the English text: a translation whose format
    // asks for others would read past them, so that string stays English.
    for (auto it = table.begin(); it != table.end();)
    {
        const char* english = BuiltIn(it->first);
        std::string wanted = english ? FormatArguments(english) : std::string();
        std::string given = FormatArguments(it->second.c_str());
        // A translation with "%s" against an English "%d" compares "s" with "i" and is dropped. An
        // id with no English text is kept only when its translation takes no arguments.
        if (given != wanted || given.find('n') != std::string::npos)
            it = table.erase(it);
        else
            ++it;
    }
    g_translated = std::move(table);
    return true;
}

int GetStringTableLanguage()
{
    return g_language;
}

CString LoadResString(UINT id)
{
    if (auto t = g_translated.find(id); t != g_translated.end())
        return CString(t->second);
    const char* text = BuiltIn(id);
    // An unknown id gives an empty string; HasResString tells it from a text that is itself empty.
    return text ? CString(text) : CString();
}

bool HasResString(UINT id)
{
    return g_translated.count(id) != 0 || BuiltIn(id) != nullptr;
}

void InstallProgramStrings(const ProgramString* table, size_t count)
{
    // Replaces any earlier table and stores only the text pointers. Install the strings before
    // selecting a language, because its format check compares against the texts known at that
    // moment.
    g_program.clear();
    for (size_t i = 0; table && i < count; ++i)
        g_program[table[i].id] = table[i].text;
}
