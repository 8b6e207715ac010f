/*
 * Moves single values between memory and an open CFile at its current position, byte for byte. The
 * named functions fix the width of each field and pass through the two templates, so the order of
 * calls is the file layout: a reader must call the same widths in the same order as the writer.
 */
#pragma once
// Little-endian reads and writes of the fixed-size fields of the binary files. A short
// read throws the end-of-file exception.
#include "platform/afx/File.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Values are copied straight from memory with no byte swapping, so the machine's order must be the
// file's: 258 as a WORD is stored as 02 01.
static_assert(std::endian::native == std::endian::little, "the stored files are little-endian");

// The width comes from the argument's type: a plain literal 5 writes four bytes.
template <class T> void WriteLE(CFile& file, T value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    file.Write(&value, sizeof value);
}

template <class T> T ReadLE(CFile& file)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value;
    // With 3 bytes left, reading a DWORD consumes them and then throws; the position is not put
    // back.
    if (file.Read(&value, sizeof value) != sizeof value)
        throw CFileException(CFileException::endOfFile, 0, file.GetFilePath());
    return value;
}

// Reads exactly count bytes or throws the end-of-file exception.
inline void ReadExact(CFile& file, void* buffer, UINT count)
{
    if (file.Read(buffer, count) != count)
        throw CFileException(CFileException::endOfFile, 0, file.GetFilePath());
}

inline void WriteByte(CFile& f, BYTE v)
{
    WriteLE(f, v);
}
inline void WriteWord(CFile& f, WORD v)
{
    WriteLE(f, v);
}
inline void WriteInt32(CFile& f, std::int32_t v)
{
    WriteLE(f, v);
}
inline void WriteDWord(CFile& f, DWORD v)
{
    WriteLE(f, v);
}
inline void WriteDouble(CFile& f, double v)
{
    WriteLE(f, v);
}
inline void WriteFloat(CFile& f, float v)
{
    WriteLE(f, v);
}
inline BYTE ReadByte(CFile& f)
{
    return ReadLE<BYTE>(f);
}
inline WORD ReadWord(CFile& f)
{
    return ReadLE<WORD>(f);
}
inline std::int32_t ReadInt32(CFile& f)
{
    return ReadLE<std::int32_t>(f);
}
inline DWORD ReadDWord(CFile& f)
{
    return ReadLE<DWORD>(f);
}
inline double ReadDouble(CFile& f)
{
    return ReadLE<double>(f);
}
inline float ReadFloat(CFile& f)
{
    return ReadLE<float>(f);
}
