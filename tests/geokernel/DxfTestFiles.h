// Builds small DXF files for the reader tests from lists of groups, in ASCII or binary.
#pragma once

#include <string>
#include <vector>

struct DxfGroup
{
    int code;
    std::string value;
};
using DxfGroups = std::vector<DxfGroup>;

// "  0\nSECTION\n" and so on, codes right-aligned in three columns.
std::string DxfAscii(const DxfGroups& groups);
// The sentinel, then one code byte per group (255 and two bytes from code 255 on) and the
// value in the code's width.
std::string DxfBinary(const DxfGroups& groups);
// A complete file: the ENTITIES section holding the given groups, then EOF.
DxfGroups DxfEntitiesFile(const DxfGroups& entities);
// Groups of common entities.
DxfGroups DxfLine(double x1, double y1, double x2, double y2, const std::string& layer = "0");
DxfGroups DxfPolyline(const std::vector<std::vector<double>>& vertices, int flags, int surface = 0);
void DxfAppend(DxfGroups& to, const DxfGroups& more);
std::string DxfFixture(const std::string& name);
