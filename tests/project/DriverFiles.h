#pragma once
// The driver's files of a set of entities: a drawing read back to show that it opens, a
// picture and optionally a DXF file, each written under a temporary name and renamed.
#include <string>
#include <vector>

class CCadObject;
class QImage;

// The picture as PNG through a temporary file renamed over the path; false when it cannot be
// written (nothing is left behind).
bool SavePicture(const QImage& img, const std::string& path);

// The entities as "<name>.tn1", "<name>.png" and, with dxf, "<name>.dxf", framed square
// round their extents; false when one of them cannot be written.
bool WriteEntityFiles(const std::vector<const CCadObject*>& parts, const std::string& name, bool dxf);
