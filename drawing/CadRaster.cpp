// Raster image entities: the data record, its file body and the frame outline.
#include "drawing/CadRasterData.h"

#include "core/FileHelpers.h"
#include "core/FileString.h"
#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CurveDataRecordBody.h"
#include "geokernel/GeoCurve.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"
#include "platform/image/ImageCodec.h"

#include <QFileInfo>

#include <cmath>

CCadRasterData::CCadRasterData() : transform(std::make_unique<CTransform2D>()) {}

CCadRasterData::CCadRasterData(const CCadRasterData& other)
    : CCadObjectData(other), insertion(other.insertion), width(other.width), height(other.height),
      rotation(other.rotation), path(other.path), embedded(other.embedded),
      keepProportions(other.keepProportions), image(other.image),
      transform(std::make_unique<CTransform2D>(other.transform ? *other.transform : CTransform2D())),
      aspect(other.aspect), storedBytes(other.storedBytes)
{
}

void CCadRasterData::Release()
{
    image = QImage();
    storedBytes.clear();
    transform = std::make_unique<CTransform2D>();
}

void CCadRasterData::CopyFrom(const CCadRasterData& other)
{
    if (&other == this)
        return;
    Release();
    insertion = other.insertion;
    width = other.width;
    height = other.height;
    rotation = other.rotation;
    path = other.path;
    embedded = other.embedded;
    keepProportions = other.keepProportions;
    image = other.image;
    aspect = other.aspect;
    storedBytes = other.storedBytes;
    if (other.transform)
        *transform = *other.transform;
}

void CCadRasterData::SetImage(const QImage& picture)
{
    image = picture;
    storedBytes.clear();
    UpdateAspect();
}

CString CCadRasterData::GetUsablePath() const
{
    CString p = path;
    p.Replace('\\', '/');
    return p;
}

BOOL CCadRasterData::LoadFromPath()
{
    const CString usable = GetUsablePath();
    image = QImage();
    if (!usable.IsEmpty() && QFileInfo(usable.ToQString()).isFile())
        image = LoadImageFile(usable.ToQString(), GetImageTypeFromExt(usable));
    UpdateAspect();
    return HasImage();
}

void CCadRasterData::UpdateAspect()
{
    if (HasImage())
        aspect = static_cast<double>(image.width()) / image.height();
}

void CCadRasterData::Write(CFile& f) const
{
    WriteDouble(f, insertion.x);
    WriteDouble(f, insertion.y);
    WriteDouble(f, width);
    WriteDouble(f, height);
    WriteDouble(f, rotation);
    WriteCFileString(&f, path);
    WriteInt32(f, embedded);
    WriteInt32(f, keepProportions);
    if (embedded)
    {
        // The bytes read are written back untouched; a picture from elsewhere is encoded
        // in the type of the path's extension.
        QByteArray bytes = storedBytes;
        if (bytes.isEmpty() && HasImage())
            bytes = EncodeImage(image, GetImageTypeFromExt(GetUsablePath()));
        WriteInt32(f, static_cast<std::int32_t>(bytes.size()));
        if (!bytes.isEmpty())
            f.Write(bytes.constData(), static_cast<UINT>(bytes.size()));
    }
    (transform ? *transform : CTransform2D()).Write(f);
}

void CCadRasterData::Read(CFile& f)
{
    Release();
    insertion = VERTEX{};
    insertion.x = ReadDouble(f);
    insertion.y = ReadDouble(f);
    width = ReadDouble(f);
    height = ReadDouble(f);
    rotation = ReadDouble(f);
    path = ReadCFileString(&f);
    embedded = ReadInt32(f);
    keepProportions = ReadInt32(f);
    if (embedded)
    {
        const std::int32_t n = ReadCheckedCount(f, 1);
        QByteArray bytes(n, Qt::Uninitialized);
        if (n > 0)
            ReadExact(f, bytes.data(), static_cast<UINT>(n));
        image = DecodeImage(bytes, GetImageTypeFromExt(GetUsablePath()));
        storedBytes = bytes;
        UpdateAspect();
    }
    else
        LoadFromPath();
    transform->Read(f);
}

CCadRasterData* CCadObject::GetRasterData() const
{
    return type == CAD_OBJ_RASTER ? dynamic_cast<CCadRasterData*>(data.get()) : nullptr;
}

// The closed five-point frame of a box about the origin, turned, placed by the transform
// and moved to the centre. Sizes near zero are replaced in the record.
BOOL BuildBoxOutline(CCadObject& o, const VERTEX& centre, double* width, double* height, double rotation,
                     const CTransform2D* placement)
{
    o.curve.reset();
    const double small = 10.0 * g_Opzioni.m_dTollUnits;
    if (std::fabs(*width) < 1e-7)
        *width = small;
    if (std::fabs(*height) < 1e-7)
        *height = small;
    const double w = *width / 2.0;
    const double h = *height / 2.0;
    o.AppendPoint(-w, h);
    o.AppendPoint(w, h);
    o.AppendPoint(w, -h);
    o.AppendPoint(-w, -h);
    o.AppendPoint(-w, h);
    if (!o.curve)
        return FALSE;
    if (std::fabs(rotation) > 1e-7)
        GeoCurveRotate(o.curve.get(), {0.0, 0.0}, rotation);
    CTransform2D place = placement ? *placement : CTransform2D();
    place.Translate(centre.x, centre.y);
    place.TransformCurve(o.curve.get());
    return TRUE;
}

BOOL CCadObject::RebuildRasterOutline()
{
    CCadRasterData* d = GetRasterData();
    if (!d)
        return FALSE;
    return BuildBoxOutline(*this, d->insertion, &d->width, &d->height, d->rotation, d->transform.get());
}

namespace
{
void RebuildRaster(CCadObject& o)
{
    o.RebuildRasterOutline();
}
} // namespace

const CadRecordBody kRasterRecordBody = CurveAndDataBody<CCadRasterData, CAD_OBJ_RASTER, &RebuildRaster>();
