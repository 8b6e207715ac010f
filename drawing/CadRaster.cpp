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
#include "platform/ui/MessageBox.h"

#include <QFileInfo>

#include <cmath>
#include <utility>

CCadRasterData::CCadRasterData() : transform(std::make_unique<CTransform2D>()) {}

// The transform is held by a unique pointer, so the copy gets its own; a source without one gives
// a default transform. The picture and the stored bytes are Qt's implicitly shared types, so
// cloning a large image copies no pixels.
CCadRasterData::CCadRasterData(const CCadRasterData& other)
    : CCadObjectData(other), insertion(other.insertion), width(other.width), height(other.height),
      rotation(other.rotation), path(other.path), embedded(other.embedded),
      keepProportions(other.keepProportions), image(other.image),
      transform(std::make_unique<CTransform2D>(other.transform ? *other.transform : CTransform2D())),
      aspect(other.aspect), storedBytes(other.storedBytes)
{
}

// Path, sizes, rotation, flags and aspect survive this call; CopyFrom and Read set what they need
// afterwards.
void CCadRasterData::Release()
{
    image = QImage();
    storedBytes.clear();
    transform = std::make_unique<CTransform2D>();
}

void CCadRasterData::CopyFrom(const CCadRasterData& other)
{
    // Without this test Release would empty the very image, bytes and transform that are copied
    // below.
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

// The replacement works on a copy, so Write still puts back the separators that Read found.
CString CCadRasterData::GetUsablePath() const
{
    CString p = path;
    p.Replace('\\', '/');
    return p;
}

namespace
{
struct RasterRead
{
    // Number of open read scopes on this thread; 0 means no drawing is being read and nothing is
    // added up.
    int depth = 0;
    // Decoded bytes admitted so far, counted only while depth is above 0.
    long long used = 0;
    bool told = false;
};

RasterRead& ReadState()
{
    // One state per thread: scopes nested on a thread share one budget, and reads on other threads
    // do not draw on it.
    thread_local RasterRead state;
    return state;
}

long long& RasterLimit()
{
    // Handed out by reference so that SetRasterBytesLimit can exchange it; unlike the read state
    // it is shared by the threads.
    static long long limit = kMaxRasterBytesPerDrawing;
    return limit;
}

// Outside a drawing's read every image is a drawing of its own.
long long RasterBytesLeft()
{
    // With a limit of 2048 MB and 2000 MB used inside a scope, 48 MB are left.
    return ReadState().depth > 0 ? RasterLimit() - ReadState().used : RasterLimit();
}

// Keeps the image when the drawing's images have room for it; else drops it, telling once.
// A null image after the room ran out still tells: it was never decoded.
void AdmitImage(QImage& image)
{
    RasterRead& state = ReadState();
    // The decoded size counts, not the size of the file: 4000 x 3000 pixels at 4 bytes each take
    // 48,000,000 bytes.
    const long long bytes = image.isNull() ? 0 : static_cast<long long>(image.sizeInBytes());
    if (bytes > 0 && bytes <= RasterBytesLeft())
    {
        if (state.depth > 0)
            state.used += bytes;
        return;
    }
    // A null image while room is left means a missing file or a failed decode, which stays silent.
    if (bytes == 0 && RasterBytesLeft() > 0)
        return;
    image = QImage();
    if (!state.told)
    {
        // Remembered only inside a scope; outside one, each refused image tells again.
        state.told = state.depth > 0;
        AfxMessageBox(FormatString("The images of this drawing need more than %lld MB: the images past them "
                                   "are shown as their frames.",
                                   RasterLimit() >> 20),
                      MB_ICONWARNING);
    }
}
} // namespace

CRasterReadScope::CRasterReadScope()
{
    ++ReadState().depth;
}

CRasterReadScope::~CRasterReadScope()
{
    RasterRead& state = ReadState();
    // Only the outermost scope resets the sum, so drawings read within another one share its
    // budget.
    if (--state.depth == 0)
    {
        state.used = 0;
        state.told = false;
    }
}

long long SetRasterBytesLimit(long long limit)
{
    return std::exchange(RasterLimit(), limit);
}

BOOL CCadRasterData::LoadFromPath()
{
    const CString usable = GetUsablePath();
    // Cleared first, so a failed load cannot leave the previous picture in place.
    image = QImage();
    if (!usable.IsEmpty() && QFileInfo(usable.ToQString()).isFile())
        image = LoadImageFile(usable.ToQString(), GetImageTypeFromExt(usable));
    UpdateAspect();
    return HasImage();
}

void CCadRasterData::UpdateAspect()
{
    // HasImage guarantees a height above 0 for the division. The cast keeps the fraction: 640 x
    // 480 gives 1.333, not 1. Without an image the last aspect stays.
    if (HasImage())
        aspect = static_cast<double>(image.width()) / image.height();
}

// The order and widths here must match Read exactly, since the record has no length by which a
// reader could find its place again.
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
    // The body holds only x and y, so the other members are reset here.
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
        // The bytes are consumed before this test, so skipping the decode leaves the file position
        // right for the transform.
        if (RasterBytesLeft() > 0)
            image = DecodeImage(bytes, GetImageTypeFromExt(GetUsablePath()));
        AdmitImage(image);
        // Kept even when the image was refused or did not decode, so saving the drawing does not
        // lose the embedded picture.
        storedBytes = bytes;
        UpdateAspect();
    }
    else if (RasterBytesLeft() > 0)
    {
        LoadFromPath();
        AdmitImage(image);
    }
    else
        AdmitImage(image);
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
    // The test takes the magnitude, so a negative size is kept and merely swaps the corners'
    // sides.
    if (std::fabs(*width) < 1e-7)
        *width = small;
    if (std::fabs(*height) < 1e-7)
        *height = small;
    const double w = *width / 2.0;
    const double h = *height / 2.0;
    // The first corner is repeated to close the frame: 100 x 50 gives (-50,25), (50,25), (50,-25),
    // (-50,-25), (-50,25).
    o.AppendPoint(-w, h);
    o.AppendPoint(w, h);
    o.AppendPoint(w, -h);
    o.AppendPoint(-w, -h);
    o.AppendPoint(-w, h);
    if (!o.curve)
        return FALSE;
    // Turned while still centred on the origin; after the move the same call would swing the frame
    // around the drawing's origin.
    if (std::fabs(rotation) > 1e-7)
        GeoCurveRotate(o.curve.get(), {0.0, 0.0}, rotation);
    // A copy, so the translation does not build up in the record's own transform at each rebuild.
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
    // Width and height go by address, so a replaced near-zero size stays in the record.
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
