#pragma once
// The raster image a drawing shows behind its entities: a QImage placed at a world
// rectangle, shown faded towards white through its colour table. The image itself is
// never faded: the shown bitmap is a faded copy, so writing the block (also from the
// backup thread) needs no re-fading. The block carries the image as TIFF bytes that go
// through memory, never through a shared temporary file.
#include "core/RectD.h"
#include "core/ViewMapping.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <QImage>
#include <QVector>

#include <functional>
#include <vector>

class CFile;
class CCadDC;
class CGVKCurves;

// A destination and source rectangle of one blit of the background.
struct CBackgroundTile
{
    int dstLeft, dstTop, dstWidth, dstHeight;
    int srcLeft, srcTop, srcWidth, srcHeight;
};

// The blits of an image of pixelW x pixelH pixels onto the device rectangle: one while
// the rectangle stays below 32000, otherwise tiles of about 1000 device pixels that
// cover it without gaps.
std::vector<CBackgroundTile> BackgroundTiles(int left, int top, int right, int bottom, int pixelW,
                                             int pixelH);

// How a render context shows an image; the painter layer installs it. Without one the
// background is not shown.
using BackgroundBlitHook = std::function<void(CCadDC* dc, const QImage& image, const CBackgroundTile& tile)>;
void SetBackgroundBlitHook(BackgroundBlitHook hook);

class CBackgroundImage
{
public:
    CBackgroundImage() = default;
    virtual ~CBackgroundImage() = default;

    // Loads imageFile (or the bytes read with the block) and places it; with freshRect
    // the image starts at the origin, sized by its resolution or calibration. Returns 1.
    int Load(BOOL freshRect, CGVKCurves* container, CRectD* extents);
    // Places the image with pixelSize world units per pixel at the origin.
    int SetImage(double pixelSize, CGVKCurves* container, CRectD* extents);
    // Moves the placed image, keeping its size, so that its bottom-left corner is at (left, bottom).
    void MoveTo(double left, double bottom, CGVKCurves* container, CRectD* extents);
    void Clear(CGVKCurves* container);
    BOOL HasImage() const { return !imageFile.IsEmpty() && !image.isNull(); }

    // Fades the shown copy: per channel 0 keeps the colour, 255 makes it white. Images
    // without a colour table are shown unfaded.
    void Fade(COLORREF fade);
    void BuildBitmap(BOOL render);
    void ReleaseBitmap();
    void DrawBackground(CCadDC* dc, int level);

    int Write(CFile* file) const;
    int Read(CFile* file);

    CString imageFile;
    QImage image;
    // The TIFF bytes of the block, until the image is loaded from them.
    QByteArray imageBytes;
    CRectD imageRect;
    CRectD imageRectAtLoad;
    int pixelRect[4] = {0, 0, 0, 0};
    CViewMapping imageMapping;
    double pixelSize = 1.0;
    double resolution = 0.0;
    std::int32_t fadeColor = 0;
    QVector<QRgb> savedPalette;
    std::int32_t paletteSaved = 0;
    std::int32_t bitmapReady = 0;
    std::int32_t bitmapAtScreenDepth = 0;
    // The shown, faded copy.
    QImage bitmap;
    std::int32_t bitmapDepth = 0;
    std::int32_t lastFade = -1;

private:
    void Place(CGVKCurves* container, CRectD* extents);
    // storedDotsPerMeter: the resolution the file stores, 0 when none.
    BOOL LoadImageData(int* storedDotsPerMeter = nullptr);
};
