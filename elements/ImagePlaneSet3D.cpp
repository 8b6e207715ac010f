/*
 * Cuts a picture into tile planes with one BMP each, or reads the planes from a scene record. The
 * three forms for XY, XZ and YZ only reorder the corner coordinates and end in AddImage, which
 * empties the set, decodes the file, draws each tile and places it through TileCorners. The source
 * path, kind and corners are stored once the tiles are done. Read replaces the planes as well but
 * leaves that source data as it was.
 */
#include "elements/ImagePlaneSet3D.h"

#include "core/FileHelpers.h"
#include "core/FileString.h"
#include "core/Globals.h"
#include "elements/SceneData3D.h"
#include "elements/SceneRead3D.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"
#include "platform/image/ImageCodec.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <filesystem>

namespace
{
constexpr UINT kFileNotFound = 61458;
constexpr UINT kCannotView = 64085;

// The corners of tile (s0..s1, t0..t1) of the rectangle P-Q in the plane of kind.
void TileCorners(int kind, const CPoint3D& p, const CPoint3D& q, double s0, double s1, double t0, double t1,
                 CPoint3D out[4])
{
    const auto along = [](double a, double b, double s) { return a + (b - a) * s; };
    // The four pairs run around the tile: (s0, t0), (s1, t0), (s1, t1), (s0, t1). SetCorners
    // relies on this order, as it splits the rectangle along the diagonal from the first to the
    // third corner.
    const double s[4] = {s0, s1, s1, s0}, t[4] = {t0, t0, t1, t1};
    for (int k = 0; k < 4; ++k)
        switch (kind)
        {
        case CImagePlaneSet3D::kPlaneXY:
            // The coordinate across the plane comes from p; that of q is ignored, here and in the
            // other two kinds.
            out[k] = CPoint3D(along(p.x, q.x, s[k]), along(p.y, q.y, t[k]), p.z);
            break;
        case CImagePlaneSet3D::kPlaneXZ:
            out[k] = CPoint3D(along(p.x, q.x, s[k]), p.y, along(p.z, q.z, t[k]));
            break;
        case CImagePlaneSet3D::kPlaneYZ:
            out[k] = CPoint3D(p.x, along(p.y, q.y, s[k]), along(p.z, q.z, t[k]));
            break;
        default:
            out[k] = CPoint3D();
        }
}
} // namespace

CImagePlane3D* CImagePlaneSet3D::AddNew()
{
    planes.push_back(std::make_unique<CImagePlane3D>());
    // The pointer stays valid while the vector grows, since the vector moves only the owning
    // pointers, until the plane is removed.
    return planes.back().get();
}

bool CImagePlaneSet3D::AddImage(const CString& path, const CPoint3D& p, const CPoint3D& q, int planeKind)
{
    // Emptied before any check, so a failing return below leaves no planes and no picture path.
    // The planes that go delete the tile files they own.
    RemoveAll();
    picturePath.Empty();
    kind = -1;
    cornerP = cornerQ = CPoint3D();
    std::error_code ec;
    if (path.IsEmpty() || !std::filesystem::is_regular_file(static_cast<const char*>(path), ec))
    {
        AfxMessageBox(path + " - " + LoadResString(kFileNotFound), MB_OK | MB_ICONERROR);
        return false;
    }
    // Decoded as the type its extension names.
    QImage picture = LoadImageFile(path.ToQString(), GetImageTypeFromExt(path));
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
    {
        AfxMessageBox(path + " - Invalid file", MB_OK | MB_ICONERROR);
        return false;
    }
    // More than 256 palette colours, or none: shown grey in 3D.
    if (picture.colorCount() == 0 || picture.colorCount() > 256)
        picture = picture.convertToFormat(QImage::Format_Grayscale8);
    QImage tile(kTileSize, kTileSize, QImage::Format_RGB32);
    if (tile.isNull())
    {
        AfxMessageBox(LoadResString(kCannotView), MB_OK | MB_ICONERROR);
        return false;
    }
    const int w = picture.width(), h = picture.height();
    // The counts are rounded up and the picture is then shared out evenly: 2500 pixels give 3
    // tiles of about 833 each, not two full ones and a narrow rest.
    const int nx = (w + kTileSize - 1) / kTileSize, ny = (h + kTileSize - 1) / kTileSize;
    const double tw = double(w) / nx, th = double(h) / ny;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
            // The right edge is computed as the left edge of the next tile is, so tiles meet
            // without gap or overlap: 0 to 833, 833 to 1666, 1666 to 2500.
            const int left = int(i * tw), right = int((i + 1) * tw);
            // Image rows count down from the top while j counts up from P at the bottom: with 1500
            // rows in 2 tiles, j = 0 takes rows 750 to 1500.
            const int top = h - int((j + 1) * th), bottom = h - int(j * th);
            // The one tile image is reused, so it is cleared first; transparent pixels would
            // otherwise show the tile before.
            tile.fill(Qt::white);
            {
                // The inner block ends the painter before the tile is saved.
                QPainter painter(&tile);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                // The piece is stretched to the full square whatever its shape; the corners of the
                // plane give it back its proportions.
                painter.drawImage(QRect(0, 0, kTileSize, kTileSize), picture,
                                  QRect(left, top, right - left, bottom - top));
            }
            CImagePlane3D* plane = AddNew();
            plane->imageName = "Piano.bmp";
            plane->pictureFile = MakeNumberedFileName(g_strRasterFolder, "Piano.bmp");
            // A tile that cannot be saved leaves a plane with corners but no picture file, and the
            // loop goes on.
            if (!plane->pictureFile.IsEmpty() && !tile.save(plane->pictureFile.ToQString(), "BMP"))
            {
                std::filesystem::remove(plane->pictureFile.GetString(), ec);
                plane->pictureFile.Empty();
            }
            CPoint3D c[4];
            TileCorners(planeKind, p, q, double(i) / nx, double(i + 1) / nx, double(j) / ny,
                        double(j + 1) / ny, c);
            plane->SetCorners(c[0], c[1], c[2], c[3]);
        }
    picturePath = path;
    kind = planeKind;
    cornerP = p;
    cornerQ = q;
    return true;
}

bool CImagePlaneSet3D::AddImageXY(const CString& path, const CPoint3D& corner1, const CPoint3D& corner2,
                                  double c)
{
    return AddImage(path, {corner1.x, -corner1.y, c}, {corner2.x, -corner2.y, c}, kPlaneXY);
}

bool CImagePlaneSet3D::AddImageXZ(const CString& path, const CPoint3D& corner1, const CPoint3D& corner2,
                                  double c)
{
    return AddImage(path, {corner1.x, c, corner1.y}, {corner2.x, c, corner2.y}, kPlaneXZ);
}

bool CImagePlaneSet3D::AddImageYZ(const CString& path, const CPoint3D& corner1, const CPoint3D& corner2,
                                  double c)
{
    return AddImage(path, {c, corner1.x, corner1.y}, {c, corner2.x, corner2.y}, kPlaneYZ);
}

bool CImagePlaneSet3D::Read(CFile* file)
{
    if (!file)
        return false;
    try
    {
        const CString version = ReadCFileString(file);
        if (SceneVersionRefused(file, version, "v2.00"))
            return false;
        name = ReadCFileString(file);
        visible = ReadInt32(*file);
        drawPass = ReadInt32(*file);
        const std::int32_t count = ReadInt32(*file);
        // The old planes go only after the header has been read, so a refused version leaves them
        // in place.
        RemoveAll();
        if (count <= 0)
            return true;
        if (!SceneCountFits(file, count, 4))
            return false;
        // A plane that fails stops the reading; it and the planes before it stay in the set.
        for (std::int32_t i = 0; i < count; ++i)
            if (!AddNew()->Read(file))
                return false;
        return true;
    }
    catch (const CFileException&)
    {
        return false;
    }
}
