#pragma once
// What the style tests share: bytes composed field by field from the stored
// layouts (never by the writers under test), a recorder of the message boxes, and a
// stand-in for the symbol's entity container.
#include "platform/afx/MemFile.h"
#include "platform/ui/MessageBox.h"
#include "styles/Symbol.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class Bytes
{
public:
    Bytes& Str(const std::string& s)
    {
        I32(static_cast<std::int32_t>(s.size()));
        m_b += s;
        return *this;
    }
    Bytes& I32(std::int32_t v) { return Raw(&v, 4); }
    Bytes& I16(std::int16_t v) { return Raw(&v, 2); }
    Bytes& U8(std::uint8_t v) { return Raw(&v, 1); }
    Bytes& F32(float v) { return Raw(&v, 4); }
    Bytes& F64(double v) { return Raw(&v, 8); }
    Bytes& Append(const Bytes& other)
    {
        m_b += other.m_b;
        return *this;
    }
    Bytes& Append(const std::string& raw)
    {
        m_b += raw;
        return *this;
    }
    const std::string& str() const { return m_b; }
    size_t size() const { return m_b.size(); }

private:
    Bytes& Raw(const void* p, size_t n)
    {
        m_b.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string m_b;
};

inline CMemFile MemFileOf(const std::string& bytes)
{
    return CMemFile(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
}

inline std::string BytesOf(CMemFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.GetData()), static_cast<size_t>(file.GetLength()));
}

// The symbol container stands in as an int32 count and that many bytes.
class FakeSymbolObjects : public CSymbolObjects
{
public:
    std::unique_ptr<CSymbolObjects> Clone() const override
    {
        return std::make_unique<FakeSymbolObjects>(*this);
    }
    BOOL Load(CFile& file) override;
    void Save(CFile& file) const override;
    std::string content;
};

// Fills the symbol seam for the life of the object.
class FakeSymbolSeam
{
public:
    FakeSymbolSeam() : m_saved(SymbolObjectsSeam().make)
    {
        SymbolObjectsSeam().make = [] { return std::make_unique<FakeSymbolObjects>(); };
    }
    ~FakeSymbolSeam() { SymbolObjectsSeam().make = m_saved; }

private:
    decltype(CSymbolObjectsSeam::make) m_saved;
};

// No maker of symbol drawings for the time of a test.
class NoSymbolSeam
{
public:
    NoSymbolSeam() : m_saved(SymbolObjectsSeam().make) { SymbolObjectsSeam().make = {}; }
    ~NoSymbolSeam() { SymbolObjectsSeam().make = m_saved; }

private:
    decltype(CSymbolObjectsSeam::make) m_saved;
};

// Records the message boxes of a test and answers OK.
class StyleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back(text.str());
                types.push_back(type);
                return IDOK;
            });
    }
    void TearDown() override { SetMessageBoxHandler({}); }
    bool SawNewerVersion() const
    {
        for (const std::string& m : messages)
            if (m.find("invalid format version") != std::string::npos)
                return true;
        return false;
    }
    bool SawFileError() const
    {
        for (const std::string& m : messages)
            if (m.rfind("Failure on ", 0) == 0)
                return true;
        return false;
    }
    std::vector<std::string> messages;
    std::vector<UINT> types;
};

// Byte layouts, written out field by field.
namespace layout
{
struct Dash
{
    double x, y;
    std::uint8_t flag;
};

// A linetype record without symbol elements.
inline Bytes LineType(const std::string& version, const std::string& description, std::int32_t adjust,
                      std::int32_t solid, double scale, double lineweight, const std::vector<Dash>& dashes,
                      const std::string* name)
{
    Bytes b;
    b.Str(version).Str(description).I32(adjust).I32(solid).F64(scale).F64(lineweight);
    b.I32(static_cast<std::int32_t>(dashes.size()));
    for (const Dash& d : dashes)
        b.F64(d.x).F64(d.y).U8(d.flag);
    b.Str("v1.00").I32(0);
    if (name)
        b.Str(*name);
    return b;
}

inline Bytes NamedLineType(const std::string& name, const std::string& version = "v1.00")
{
    return LineType(version, "", 0, 1, 1.0, 0.25, {}, &name);
}

inline Bytes TextStyle(const std::string& version, const std::string& font, std::uint8_t fontStyle,
                       float height, std::uint8_t backwards, std::uint8_t upsideDown, float width,
                       float oblique, const std::string* name)
{
    Bytes b;
    b.Str(version).Str(font).U8(fontStyle).F32(height).U8(backwards).U8(upsideDown).F32(width).F32(oblique);
    if (name)
        b.Str(*name);
    return b;
}

// A symbol record for the stand-in container.
inline Bytes Symbol(const std::string& content, const std::string* name, const std::string& version = "v1.00")
{
    Bytes b;
    b.Str(version).Str(content);
    if (name)
        b.Str(*name);
    return b;
}

inline Bytes Table(const std::vector<Bytes>& records, const std::string& version = "v1.00")
{
    Bytes b;
    b.Str(version).I32(static_cast<std::int32_t>(records.size()));
    for (const Bytes& r : records)
        b.Append(r);
    return b;
}
} // namespace layout
