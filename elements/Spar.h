#pragma once
// CSpar: a spar running along the fuselage through a range of formers: the fields the
// formers read to place its section and cut its slot, and the sections it collects.
#include "drawing/CadObject.h"
#include "drawing/GVKCurves.h"

#include <vector>

class CSpar
{
public:
    CSpar() = default;
    virtual ~CSpar() = default;
    CSpar(const CSpar&) = delete;
    CSpar& operator=(const CSpar&) = delete;

    int GetId() const { return Id; }
    // Upper and lower shaped spars.
    static constexpr int kUpperShaped = 9;
    static constexpr int kLowerShaped = 10;

    int Id = 0;
    int TipoPosizionamento = 0;
    int Forma = 0;
    int Tapered = 0;
    double WidthMM = 8;
    double HeightMM = 8;
    double WidthEndMM = 8;
    double HeightEndMM = 8;
    double OffsetStartMM = 0;
    double OffsetEndMM = 0;
    double PosPerc = 0;
    double PosXMM_From = 0;
    double PosXMM_To = 0;
    double PosYMM_From = 0;
    double PosYMM_To = 0;
    double Angolo_From = 0;
    double Angolo_To = 0;
    int INTERPOLA_RADIAL = 0;
    int Phantom = 0;
    std::vector<int> ArrayIdOrdinateEccezione;
    int IndOrdinataFrom = 0;
    int IndOrdinataTo = 1;
    double SlotHeightPerc = 0.5;

    // One section outline per former crossed, each with the former's Id and station.
    CGVKCurves Sections;
    std::vector<int> SectionFormerIds;
    std::vector<double> SectionStations;
    // A shaped spar's flat part and its plate thickness.
    CCadObject ShapedFlatPart;
    double ShapedThicknessMM = 5;
};
