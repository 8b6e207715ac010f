#include "platform/ui/StringTable.h"

#include <QCoreApplication>
#include <QFile>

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

int g_language = kLanguageEnglish;
std::unordered_map<UINT, std::string> g_translated;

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
        if (eq <= 0)
            continue;
        bool ok = false;
        uint id = line.left(eq).trimmed().toUInt(&ok);
        if (!ok)
            continue;
        table[id] = Unescape(line.mid(eq + 1));
    }
    return true;
}
} // namespace

const char* LanguageFileCode(int code)
{
    static const char* const codes[] = {"it", "", "de", "fr", "es", "pt"};
    return code >= 0 && code < 6 ? codes[code] : "";
}

bool SelectStringTableLanguage(int code, const char* folder)
{
    g_translated.clear();
    g_language = code;
    const char* file = LanguageFileCode(code);
    if (!*file)
        return true;
    QString dir = folder ? QString::fromUtf8(folder)
                         : QCoreApplication::applicationDirPath() + QStringLiteral("/strings/");
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    std::unordered_map<UINT, std::string> table;
    if (!ReadTable(dir + QString::fromLatin1(file) + QStringLiteral(".txt"), table))
        return false;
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
    auto it = English().find(id);
    return it == English().end() ? CString() : CString(it->second);
}

bool HasResString(UINT id)
{
    return g_translated.count(id) != 0 || English().count(id) != 0;
}
