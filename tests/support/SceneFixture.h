#pragma once
// The 3D scene fixtures are written by hand, field by field, in a small text form that
// turns into the file's bytes (little-endian):
//   s"text"  string (uint32 length, bytes)   i:-3  int32      u:7  uint32
//   d:1.5    float64                         f:2   float32    x:00ff  raw bytes
//   block{ ... }  uint32 byte count, then the bytes inside     # to the end of the line
#include "TempDir.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace scenefixture
{
inline void Put(std::string& out, const void* v, std::size_t n)
{
    out.append(static_cast<const char*>(v), n);
}

// Parses from text[at] until the end or a closing brace.
inline std::string Parse(const std::string& text, std::size_t& at)
{
    std::string out;
    while (at < text.size())
    {
        const char c = text[at];
        if (std::isspace(static_cast<unsigned char>(c)))
        {
            ++at;
            continue;
        }
        if (c == '#')
        {
            at = text.find('\n', at);
            if (at == std::string::npos)
                at = text.size();
            continue;
        }
        if (c == '}')
        {
            ++at;
            return out;
        }
        if (text.compare(at, 2, "s\"") == 0)
        {
            const std::size_t end = text.find('"', at + 2);
            if (end == std::string::npos)
                throw std::runtime_error("open string");
            const std::string s = text.substr(at + 2, end - at - 2);
            const std::uint32_t n = static_cast<std::uint32_t>(s.size());
            Put(out, &n, 4);
            out += s;
            at = end + 1;
            continue;
        }
        if (text.compare(at, 6, "block{") == 0)
        {
            at += 6;
            const std::string inner = Parse(text, at);
            const std::uint32_t n = static_cast<std::uint32_t>(inner.size());
            Put(out, &n, 4);
            out += inner;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && text[end] != '}')
            ++end;
        const std::string token = text.substr(at, end - at);
        at = end;
        if (token.size() < 3 || token[1] != ':')
            throw std::runtime_error("bad token " + token);
        const std::string value = token.substr(2);
        switch (token[0])
        {
        case 'i':
        {
            const std::int32_t v = static_cast<std::int32_t>(std::stoll(value, nullptr, 0));
            Put(out, &v, 4);
            break;
        }
        case 'u':
        {
            const std::uint32_t v = static_cast<std::uint32_t>(std::stoull(value, nullptr, 0));
            Put(out, &v, 4);
            break;
        }
        case 'd':
        {
            const double v = std::stod(value);
            Put(out, &v, 8);
            break;
        }
        case 'f':
        {
            const float v = std::stof(value);
            Put(out, &v, 4);
            break;
        }
        case 'x':
            for (std::size_t k = 0; k + 1 < value.size(); k += 2)
                out += static_cast<char>(std::stoi(value.substr(k, 2), nullptr, 16));
            break;
        default:
            throw std::runtime_error("bad token " + token);
        }
    }
    return out;
}

inline std::string Bytes(const std::string& text)
{
    std::size_t at = 0;
    return Parse(text, at);
}

// The bytes of a fixture of tests/fixtures/scene3d/.
inline std::string FixtureBytes(const std::string& name)
{
    const char* folder = std::getenv("HOLLAM_FIXTURES");
    const std::string text = ReadWholeFile(std::string(folder ? folder : "") + "/scene3d/" + name);
    if (text.empty())
        throw std::runtime_error("missing fixture " + name);
    return Bytes(text);
}
} // namespace scenefixture
