#pragma once
// The object record: the binary form of one entity in container blocks, backups, undo
// images and the clipboard. A fixed head, the erased mark (undo images only), the CAM
// byte and a body chosen by the kind. A record carries no length of its own, so a kind
// whose body this program cannot read ends the block read.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <cstdint>

class CFile;
class CCadObject;
class CGVKCurves;

// Thrown by the readers of object records and container blocks when the bytes cannot be
// read on: the message says why. The outermost block reader shows it and gives FALSE.
struct CCadRecordError
{
    CString message;
};
// Thrown after a refusal whose message was shown already (a newer version, a foreign
// header, a table that failed to read).
struct CCadRecordRefused
{
};

// A body of one kind: the write and the read after the head, the erased mark and the CAM
// byte. Read gives FALSE only for a body that was read whole but makes no entity.
struct CadRecordBody
{
    void (*write)(CCadObject& obj, CFile& f);
    BOOL (*read)(CCadObject& obj, CFile& f, CGVKCurves* container, BOOL withFilePath);
    // Size of the body when it is fixed, else -1.
    int fixedSize;
};

// The body of a kind; null for a kind whose body is not built (or a tag out of range).
const CadRecordBody* FindCadRecordBody(int type);

// True for a memory file of the system whose file-form flag is 0: an undo image.
bool IsUndoImage(const CFile* f);
// Bytes between the position and the end of the file.
std::uint64_t RecordBytesLeft(const CFile& f);
// A stored count of items of at least minBytes each: a negative one, or one the bytes
// left cannot hold, throws the invalid-file exception before anything is made.
std::int32_t ReadCheckedCount(CFile& f, std::uint32_t minBytes);
// The smallest record of a block format: head, CAM byte (from "V0.03" on), erased mark in
// an undo image.
int MinObjectRecordSize(const CString& version, bool undoImage);

// Nesting of container blocks inside records (CAM curve containers, block definitions):
// a block nested deeper than this is refused, so hostile input cannot exhaust the stack.
inline constexpr int kMaxBlockNesting = 12;

// While it lives, container blocks read on this thread count their nesting from 0 again:
// a referenced drawing is a file of its own, and the chain of references has its own limit.
class CFreshBlockNesting
{
public:
    CFreshBlockNesting();
    ~CFreshBlockNesting();
    CFreshBlockNesting(const CFreshBlockNesting&) = delete;
    CFreshBlockNesting& operator=(const CFreshBlockNesting&) = delete;

private:
    int m_saved;
};
