#pragma once
// CAllegg: one parametric opening cut out of a flat part: a four-sided hole with rounded
// corners, a shaped hole clipped to the inside of the part, a rectangle or an ellipse,
// optionally mirrored and crossed by webs that stay standing inside it.
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/String.h"

class CIniFile;

inline constexpr int kAlleggHole = 0;
inline constexpr int kAlleggRectangle = 1;
inline constexpr int kAlleggEllipse = 2;
inline constexpr int kAlleggShapedHole = 3;

class CAllegg
{
public:
    CAllegg() = default;
    virtual ~CAllegg() = default;
    CAllegg(const CAllegg&) = delete;
    CAllegg& operator=(const CAllegg&) = delete;

    // Field by field, the shape and both containers deeply.
    void CopyFrom(const CAllegg& src);

    void LoadIni(CIniFile& ini, const CString& section, const CString& prefix);
    void SaveIni(CIniFile& ini, const CString& section, const CString& prefix) const;

    int SetRectangleShape(VERTEX centre, double width, double height, double angle);
    int SetEllipseShape(VERTEX centre, double xDiameter, double yDiameter, double angle);
    // Corners counter-clockwise from the bottom left; the result is the valid flag.
    int SetQuadShape(VERTEX p0, VERTEX p1, VERTEX p2, VERTEX p3, double thickness, int web, int type,
                     int rib);
    BOOL SetSymmetryMode(int mode);
    void UpdateParamsFromShape();
    void BuildOutline();
    void RemoveSmallRegions(double minimumArea);

    // The web lines of TipoWeb between the four corners of the hole shape, into out.
    void MakeWebLines(CGVKCurves* out) const;

    // ---- fields ----
    CGVKCurves* limitContainer = nullptr; // not owned
    CCadObject* limitEntity = nullptr;    // not owned
    int TipoGeom = kAlleggHole;
    VERTEX PcMM;
    double ThicknessMM = 10.0;
    double Value1MM = 10.0;
    double Value2MM = 10.0;
    double Angolo = 0.0;
    int TipoWeb = 0;
    CCadObject shape;
    int AlsoXMirrored = 0;
    int AlsoYMirrored = 0;
    int ModoAsseSimmetria = 0;
    int RibMode = 0;
    int valid = 0;
    int usable = 0;
    CGVKCurves outlines;
    CGVKCurves regions;
    double area = 0.0;

private:
    void ApplyWebs(const CGVKCurves& webLines);
    void SetOwnerFlag();
    void RegionFromShape();
};
