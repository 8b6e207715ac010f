#include "elements/ImagePlaneSet3D.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/StringTable.h"

#include <QImageReader>

#include <filesystem>

namespace
{
constexpr UINT kFileNotFound = 61458;
} // namespace

bool CImagePlaneSet3D::AddImage(const CString& path, const CPoint3D& p, const CPoint3D& q, int planeKind)
{
    picturePath.Empty();
    kind = -1;
    cornerP = cornerQ = CPoint3D();
    std::error_code ec;
    if (path.IsEmpty() || !std::filesystem::is_regular_file(static_cast<const char*>(path), ec))
    {
        AfxMessageBox(path + " - " + LoadResString(kFileNotFound), MB_OK | MB_ICONERROR);
        return false;
    }
    // The header is enough to tell a picture; the renderer decodes it.
    QImageReader reader(path.ToQString());
    if (!reader.canRead() || !reader.size().isValid())
    {
        AfxMessageBox(path + " - Invalid file", MB_OK | MB_ICONERROR);
        return false;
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
