// Rich-text boxes: the data record, its file body, the setter and the frame outline.
#include "drawing/CadRichTextData.h"

#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CurveDataRecordBody.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"

CCadRichTextData::CCadRichTextData() : transform(std::make_unique<CTransform2D>()) {}

CCadRichTextData::CCadRichTextData(const QByteArray& text, VERTEX c, double w, double h, double r,
                                   double scale, double m, int o)
    : rtf(text), centre(c), width(w), height(h), rotation(r), textScale(scale), margin(m), opaque(o),
      transform(std::make_unique<CTransform2D>())
{
}

// The transform is copied by value into a new object, or becomes the identity if the source has
// none, so a copied record has a transform that CopyFrom and Read can dereference.
CCadRichTextData::CCadRichTextData(const CCadRichTextData& other)
    : CCadObjectData(other), rtf(other.rtf), centre(other.centre), width(other.width), height(other.height),
      rotation(other.rotation), textScale(other.textScale), margin(other.margin), opaque(other.opaque),
      transform(std::make_unique<CTransform2D>(other.transform ? *other.transform : CTransform2D()))
{
}

void CCadRichTextData::DropPicture()
{
    picture = QPicture();
    hasPicture = false;
    pictureWidth = pictureHeight = 0;
}

// Only the text, the picture and the transform are reset. The centre, size, rotation, scale,
// margin and opaque flag keep their old values until the caller overwrites them, as CopyFrom and
// Read do.
void CCadRichTextData::Release()
{
    rtf.clear();
    DropPicture();
    transform = std::make_unique<CTransform2D>();
}

void CCadRichTextData::CopyFrom(const CCadRichTextData& other)
{
    // Release clears rtf before the copy, so copying a record onto itself would lose its text.
    if (&other == this)
        return;
    Release();
    rtf = other.rtf;
    centre = other.centre;
    width = other.width;
    height = other.height;
    rotation = other.rotation;
    textScale = other.textScale;
    margin = other.margin;
    opaque = other.opaque;
    if (other.transform)
        *transform = *other.transform;
}

// The order here is the file layout, and Read must match it: byte count, the bytes, seven doubles,
// the opaque flag, then the transform. A record without a transform writes the identity, so the
// layout stays the same.
void CCadRichTextData::Write(CFile& f) const
{
    WriteInt32(f, static_cast<std::int32_t>(rtf.size()));
    if (!rtf.isEmpty())
        f.Write(rtf.constData(), static_cast<UINT>(rtf.size()));
    WriteDouble(f, centre.x);
    WriteDouble(f, centre.y);
    WriteDouble(f, width);
    WriteDouble(f, height);
    WriteDouble(f, rotation);
    WriteDouble(f, textScale);
    WriteDouble(f, margin);
    WriteInt32(f, opaque);
    (transform ? *transform : CTransform2D()).Write(f);
}

void CCadRichTextData::Read(CFile& f)
{
    Release();
    const std::int32_t n = ReadCheckedCount(f, 1);
    // The bytes need no initial fill because ReadExact overwrites all n of them; with n = 0 the
    // text is empty and nothing is read.
    rtf = QByteArray(n, Qt::Uninitialized);
    if (n > 0)
        ReadExact(f, rtf.data(), static_cast<UINT>(n));
    // Only x and y are stored, so the other members of the vertex are first put back to their
    // defaults.
    centre = VERTEX{};
    centre.x = ReadDouble(f);
    centre.y = ReadDouble(f);
    width = ReadDouble(f);
    height = ReadDouble(f);
    rotation = ReadDouble(f);
    textScale = ReadDouble(f);
    margin = ReadDouble(f);
    opaque = ReadInt32(f);
    transform->Read(f);
}

CCadRichTextData* CCadObject::GetRichTextData() const
{
    return type == CAD_OBJ_RICH_TEXT ? dynamic_cast<CCadRichTextData*>(data.get()) : nullptr;
}

void CCadObject::SetRichText(const QByteArray& text, VERTEX centre, double width, double height,
                             double rotation, double textScale, double margin, int opaque)
{
    ClearGeometry();
    // An existing box takes the new text and frame too: the editor places what it edited.
    if (auto* d = dynamic_cast<CCadRichTextData*>(data.get()))
        d->CopyFrom(CCadRichTextData(text, centre, width, height, rotation, textScale, margin, opaque));
    else
        data = std::make_unique<CCadRichTextData>(text, centre, width, height, rotation, textScale, margin,
                                                  opaque);
    // The type has to be set before the next line, since GetRichTextData returns null for other
    // kinds and its result is dereferenced at once.
    type = CAD_OBJ_RICH_TEXT;
    GetRichTextData()->transform->SetIdentity();
    RebuildRichTextOutline();
    SetModified(TRUE);
    InvalidateCache();
}

BOOL CCadObject::RebuildRichTextOutline()
{
    CCadRichTextData* d = GetRichTextData();
    if (!d)
        return FALSE;
    return BuildBoxOutline(*this, d->centre, &d->width, &d->height, d->rotation, d->transform.get());
}

namespace
{
// Adapter giving the record body a plain function on the object; the BOOL result is dropped.
void RebuildRichText(CCadObject& o)
{
    o.RebuildRichTextOutline();
}
} // namespace

const CadRecordBody kRichTextRecordBody =
    CurveAndDataBody<CCadRichTextData, CAD_OBJ_RICH_TEXT, &RebuildRichText>();
