#pragma once
// CSplitLine: a straight line through a point at an angle that cuts parts in two, straight
// or along a row of dovetail tabs so that the two pieces interlock. Compute derives the cut
// and the two half-plane regions from a set of parts; Apply replaces every part by its
// pieces in the two halves.
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

class CIniFile;

// The most tabs a dovetail cut gets, whatever the stored count.
inline constexpr int kMaxSplitTabs = 200;

class CSplitLine
{
public:
    CSplitLine();
    virtual ~CSplitLine() = default;
    CSplitLine(const CSplitLine&) = delete;
    CSplitLine& operator=(const CSplitLine&) = delete;

    // Field by field; the entities and the halves deeply.
    void CopyFrom(const CSplitLine& src);

    // The seven stored values, each key being prefix + name.
    void LoadIni(CIniFile& ini, const CString& section, const CString& prefix);
    void SaveIni(CIniFile& ini, const CString& section, const CString& prefix) const;

    // Derives A, B, the cut, the halves and the valid flag from the parts.
    void Compute(const CGVKCurves* parts);
    void ComputeFromEntity(const CCadObject* entity);
    // Replaces each part by its pieces in the two halves. FALSE only when the container is
    // missing or a region operation failed (that part then stays whole); an invalid line
    // leaves the parts as they are and succeeds.
    BOOL Apply(CGVKCurves* parts) const;

    // The cut from A to B, straight or dovetailed; always 1.
    int BuildCutLine();
    // One half region from the frame piece on its side; false when none could be made.
    BOOL MakeHalf(const CCadObject& side);
    // Rounds the corners of the cut; false when nothing was rounded.
    BOOL FilletCutLine();

    // The number of tabs a cut of length L holds with the pitch kept above a few global
    // tolerances and the count below kMaxSplitTabs; at least 1.
    static int TabsThatFit(int wanted, double length);

    // ---- stored ----
    VERTEX Pc;
    double Angolo;
    int SLOTTED = 0;
    int NumSlots = 2;
    int TipoAltezza = 1;
    int TipoFilletting = 2;
    // ---- derived ----
    int valid = 0;
    VERTEX A;
    VERTEX B;
    double SlotHeight = 0.0;
    double FilletRadius = 0.0;
    CCadObject LineEntity;
    CCadObject CutEntity;
    CGVKCurves Halves;
};
