#pragma once

// Walking a record's stored fields in their order: the same field list serves the writer
// and the reader, so the order stands in one place.
//   template <class Io, class R> void Walk(Io& io, R& r) { io(r.a, r.b, r.c); }
//   CFieldWriter w(file); Walk(w, record);     CFieldReader rd(file); Walk(rd, record);

#include "core/VertexList.h"
#include "platform/afx/BinaryIO.h"

#include <cstddef>
#include <cstdint>

class CFieldWriter
{
public:
    explicit CFieldWriter(CFile& f) : f(f) {}
    void Field(const double& v) { WriteDouble(f, v); }
    void Field(const BYTE& v) { WriteByte(f, v); }
    void Field(const std::int16_t& v) { WriteLE(f, v); }
    void Field(const std::int32_t& v) { WriteInt32(f, v); }
    void Field(const VERTEX& v) { (*this)(v.x, v.y); }
    template <std::size_t N> void Field(const std::int32_t (&v)[N])
    {
        for (const std::int32_t& r : v)
            Field(r);
    }
    template <class... T> void operator()(const T&... v) { (Field(v), ...); }

private:
    CFile& f;
};

// Throws the file exception on a short file, as the plain readers do.
class CFieldReader
{
public:
    explicit CFieldReader(CFile& f) : f(f) {}
    void Field(double& v) { v = ReadDouble(f); }
    void Field(BYTE& v) { v = ReadByte(f); }
    void Field(std::int16_t& v) { v = ReadLE<std::int16_t>(f); }
    void Field(std::int32_t& v) { v = ReadInt32(f); }
    void Field(VERTEX& v) { (*this)(v.x, v.y); }
    template <std::size_t N> void Field(std::int32_t (&v)[N])
    {
        for (std::int32_t& r : v)
            Field(r);
    }
    template <class... T> void operator()(T&... v) { (Field(v), ...); }

private:
    CFile& f;
};
