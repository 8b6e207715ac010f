#pragma once
// Raster image (kind 16): a picture in a rectangle about an insertion point, turned by a
// rotation and a placement transform, linked to a file or kept inside the document.
#include "core/Transform2D.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadObjectRecord.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <memory>

class CFile;
class CCadObject;

// The images decoded while one drawing is read hold at most this many bytes together;
// images past it keep their stored bytes, undecoded, and the user is told once. The
// outermost scope of a thread starts a new drawing.
inline constexpr long long kMaxRasterBytesPerDrawing = 2048LL << 20;
class CRasterReadScope
{
public:
    CRasterReadScope();
    ~CRasterReadScope();
    CRasterReadScope(const CRasterReadScope&) = delete;
    CRasterReadScope& operator=(const CRasterReadScope&) = delete;
};
// Seam of the tests: the limit of one drawing; returns the old one.
long long SetRasterBytesLimit(long long limit);

class CCadRasterData : public CCadObjectData
{
public:
    CCadRasterData();
    CCadRasterData(const CCadRasterData& other);
    ~CCadRasterData() override = default;

    std::unique_ptr<CCadObjectData> Clone() const override { return std::make_unique<CCadRasterData>(*this); }

    // Drops the image and makes the transform the identity.
    void Release();
    void CopyFrom(const CCadRasterData& other);

    // The body after the curve record.
    void Write(CFile& f) const;
    // Throws the file layer's exception for a body cut short; an image that does not
    // decode, or a missing file, leaves the image null.
    void Read(CFile& f);

    BOOL HasImage() const { return !image.isNull() && image.width() > 0 && image.height() > 0; }
    // A new picture: the stored bytes no longer stand for it and the aspect follows it.
    void SetImage(const QImage& picture);
    // The path as it is used: Windows separators become '/'.
    CString GetUsablePath() const;
    // Loads the image from the path's file in the path's type; FALSE leaves it null.
    BOOL LoadFromPath();

    VERTEX insertion;
    double width = 100.0;
    double height = 100.0;
    double rotation = 0.0;
    CString path;
    std::int32_t embedded = 0;
    // The int after embedded: the corner grips keep the picture's proportions when set.
    std::int32_t keepProportions = 0;
    QImage image;
    std::unique_ptr<CTransform2D> transform;
    // Pixel width over pixel height of the loaded image; not stored.
    double aspect = 1.0;
    // The embedded bytes as read, written back as they are while the image is the one they
    // gave; empty when the image came from elsewhere and is encoded at writing.
    QByteArray storedBytes;

private:
    void UpdateAspect();
};

extern const CadRecordBody kRasterRecordBody;

// The closed five-point frame of a box (raster images, rich-text boxes) as the entity's own
// curve: about the origin, turned, placed by the transform, moved to the centre. A size
// below 1e-7 is replaced in place by 10 x the tolerance.
BOOL BuildBoxOutline(CCadObject& o, const VERTEX& centre, double* width, double* height, double rotation,
                     const CTransform2D* placement);
