/*
 * Moves one set of wing figures between an ini section and a record, or from one record to
 * another. The templates reach the figures by member name, so a record type fits when it has
 * members with these names. Load, save and copy each list the same ten figures by hand; one added
 * to a single list is lost on the other two paths. Airfoil points have a loader of their own that
 * fills a vertex list.
 */
#pragma once
// What the wing slots and the wing fairings store alike under their section: the figures taken
// over from a wing project (chord, angles, half-wing gap, flags, tip thickness, 3D correction)
// and the airfoil points. The two records are unrelated types, hence the templates.
#include "core/IniFile.h"
#include "core/VertexList.h"
#include "project/IniLists.h"

#include <algorithm>

// Overwrites all ten figures, so nothing of the record's earlier figures survives; the last
// argument of each call is the fallback, 200 for the chord and 5 for the tip thickness.
template <class T> void LoadQuellixFigures(CIniFile& ini, const CString& s, T& r)
{
    using inilists::SaneDouble;
    r.CordaQuellixMM = SaneDouble(ini, s, "CordaQuellixMM", 200.0);
    r.AngoloIncidenzaQuellix = SaneDouble(ini, s, "AngoloIncidenzaQuellix", 0.0);
    r.AngoloDiedroQuellix = SaneDouble(ini, s, "AngoloDiedroQuellix", 0.0);
    r.AngoloSweeptBackLEQuellix = SaneDouble(ini, s, "AngoloSweeptBackLEQuellix", 0.0);
    r.AngoloSweeptBackTEQuellix = SaneDouble(ini, s, "AngoloSweeptBackTEQuellix", 0.0);
    r.DistanzaFraSemialiQuellixMM = SaneDouble(ini, s, "DistanzaFraSemialiQuellixMM", 0.0);
    r.ALA_A_TAVOLETTAQuellix = ini.GetInt(s, "ALA_A_TAVOLETTAQuellix", 0);
    r.HA_PROFILIQuellix = ini.GetInt(s, "HA_PROFILIQuellix", 0);
    r.ThicknessWingTipMMQuellixMM = SaneDouble(ini, s, "ThicknessWingTipMMQuellixMM", 5.0);
    // The key begins with a digit, which a C++ member name cannot, hence the different spelling.
    // The key must stay the same as in SaveQuellixFigures or the figure falls back to 0 after a
    // save.
    r.Z3DCorrectionMMQuellixMM = SaneDouble(ini, s, "3DZCorrectionMMQuellixMM", 0.0);
}

template <class T> void SaveQuellixFigures(CIniFile& ini, const CString& s, const T& r)
{
    ini.WriteDouble(s, "CordaQuellixMM", r.CordaQuellixMM);
    ini.WriteDouble(s, "AngoloIncidenzaQuellix", r.AngoloIncidenzaQuellix);
    ini.WriteDouble(s, "AngoloDiedroQuellix", r.AngoloDiedroQuellix);
    ini.WriteDouble(s, "AngoloSweeptBackLEQuellix", r.AngoloSweeptBackLEQuellix);
    ini.WriteDouble(s, "AngoloSweeptBackTEQuellix", r.AngoloSweeptBackTEQuellix);
    ini.WriteDouble(s, "DistanzaFraSemialiQuellixMM", r.DistanzaFraSemialiQuellixMM);
    ini.WriteInt(s, "ALA_A_TAVOLETTAQuellix", r.ALA_A_TAVOLETTAQuellix);
    ini.WriteInt(s, "HA_PROFILIQuellix", r.HA_PROFILIQuellix);
    ini.WriteDouble(s, "ThicknessWingTipMMQuellixMM", r.ThicknessWingTipMMQuellixMM);
    ini.WriteDouble(s, "3DZCorrectionMMQuellixMM", r.Z3DCorrectionMMQuellixMM);
}

// Leaves the other members of the target alone; airfoil points have to be copied separately.
template <class T> void CopyQuellixFigures(T& to, const T& from)
{
    to.CordaQuellixMM = from.CordaQuellixMM;
    to.AngoloIncidenzaQuellix = from.AngoloIncidenzaQuellix;
    to.AngoloDiedroQuellix = from.AngoloDiedroQuellix;
    to.AngoloSweeptBackLEQuellix = from.AngoloSweeptBackLEQuellix;
    to.AngoloSweeptBackTEQuellix = from.AngoloSweeptBackTEQuellix;
    to.DistanzaFraSemialiQuellixMM = from.DistanzaFraSemialiQuellixMM;
    to.ALA_A_TAVOLETTAQuellix = from.ALA_A_TAVOLETTAQuellix;
    to.HA_PROFILIQuellix = from.HA_PROFILIQuellix;
    to.ThicknessWingTipMMQuellixMM = from.ThicknessWingTipMMQuellixMM;
    to.Z3DCorrectionMMQuellixMM = from.Z3DCorrectionMMQuellixMM;
}

// The airfoil points under key, a stored count never trusted beyond the keys present nor
// beyond maxPoints.
inline void LoadAirfoilPoints(CIniFile& ini, const CString& section, const CString& key, int maxPoints,
                              CVertexList* out)
{
    out->RemoveAll();
    // The smaller limit wins: 500 stored points with maxPoints 300 load as 300.
    const int n = std::min(inilists::BoundedCount(ini, section, key + "_NumItems"), maxPoints);
    for (int i = 0; i < n; ++i)
    {
        // For key "P" the first point is read from "P_#0_x" and "P_#0_y". The fallback of 0 still
        // adds a point, so later points keep their index.
        const CString item = FormatString("%s_#%i", key.GetString(), i);
        out->AddVertex(inilists::SaneDouble(ini, section, item + "_x", 0.0),
                       inilists::SaneDouble(ini, section, item + "_y", 0.0), 1);
    }
}
