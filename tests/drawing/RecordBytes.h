#pragma once
// Little-endian byte strings put together by hand from the record layouts, and the
// containers and message recorder the record tests share.
#include "core/MioMemFile.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/MessageBox.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class Bytes
{
public:
    template <class T> Bytes& Put(T v)
    {
        char b[sizeof v];
        std::memcpy(b, &v, sizeof v);
        s.append(b, sizeof v);
        return *this;
    }
    Bytes& I8(std::uint8_t v) { return Put(v); }
    Bytes& I16(std::int16_t v) { return Put(v); }
    Bytes& I32(std::int32_t v) { return Put(v); }
    Bytes& F32(float v) { return Put(v); }
    Bytes& F64(double v) { return Put(v); }
    Bytes& Pt(double x, double y) { return F64(x).F64(y); }
    Bytes& Str(const std::string& text)
    {
        I32(static_cast<std::int32_t>(text.size()));
        s += text;
        return *this;
    }
    Bytes& Raw(const std::string& raw)
    {
        s += raw;
        return *this;
    }
    Bytes& Add(const Bytes& other) { return Raw(other.s); }
    size_t size() const { return s.size(); }
    std::string s;
};

namespace layout
{
// Object head: id, type, layer, linetype, lineweight, colour, reserved, scale.
inline Bytes Head(std::int32_t id, std::int16_t type, std::int16_t layer = 0, float scale = 1.0f)
{
    Bytes b;
    b.I32(id).I16(type).I16(layer).I16(-1).I16(-1).I16(-1).I16(0).F32(scale);
    return b;
}

// A block header with the version of five letters.
inline Bytes Header(const std::string& version = "V0.03", const std::string& tag = "pqk")
{
    Bytes b;
    b.Raw(tag).Raw(version).I8(0);
    return b;
}

// Header and the units of a new container.
inline Bytes Units(const std::string& version = "V0.03")
{
    Bytes b = Header(version);
    b.F64(1.0).Str("millimeter").Str("mm").F64(1.0).F64(1.0);
    return b;
}

// A layer record of version v1.01 with the defaults of a new layer.
inline Bytes Layer(const std::string& name, std::int32_t id, const std::string& version = "v1.01",
                   std::int16_t linetype = -3, const std::string& linetypeName = "")
{
    Bytes b;
    b.Str(version).Str(name);
    for (int v : {1, 1, 0, 1, 1, 1, 7})
        b.I32(v);
    b.I16(linetype).I16(0).I32(id).Str("");
    if (version > "v1.00")
        b.Str(linetypeName);
    return b;
}

inline Bytes LayerTable(std::int32_t current, const std::vector<Bytes>& records)
{
    Bytes b;
    b.Str("v1.00").I32(current).I32(static_cast<std::int32_t>(records.size()));
    for (const Bytes& r : records)
        b.Add(r);
    return b;
}
} // namespace layout

// A memory file over the bytes; a document image unless undoImage.
inline std::unique_ptr<CMioMemFile> MemOf(const std::string& bytes, bool undoImage = false)
{
    auto f = std::make_unique<CMioMemFile>(reinterpret_cast<const BYTE*>(bytes.data()),
                                           static_cast<UINT>(bytes.size()), 1024);
    f->m_bFileImage = undoImage ? 0 : 1;
    return f;
}

// An empty memory file to write into.
inline std::unique_ptr<CMioMemFile> NewMem(bool undoImage = false)
{
    auto f = std::make_unique<CMioMemFile>(1024);
    f->m_bFileImage = undoImage ? 0 : 1;
    return f;
}

inline std::string BytesOf(CMemFile& f)
{
    return std::string(reinterpret_cast<const char*>(f.GetData()), static_cast<size_t>(f.GetLength()));
}

// Records the message boxes and answers them with the given answer.
class RecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back(text.str());
                types.push_back(type);
                return answer;
            });
    }
    void TearDown() override { SetMessageBoxHandler({}); }
    bool Saw(const std::string& part) const
    {
        for (const std::string& m : messages)
            if (m.find(part) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> messages;
    std::vector<UINT> types;
    int answer = IDOK;
};
