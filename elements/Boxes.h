#pragma once
// CBoxes: the project's boxes, stored in the settings, drawn into the wizard's views and
// built into their panels.
#include "elements/Box.h"
#include "elements/ElementList.h"

class CIniFile;
struct CPreviewCustomization;
class CSceneData3D;

class CBoxes : public CElementList<CBox>
{
public:
    using CElementList::CElementList;

    void LoadIni(CIniFile& ini);
    void SaveIni(CIniFile& ini) const;
    CBox* AddNew();
    CBox* AddCopy(const CBox& src);
    void AddSideViewEntities(CGVKCurves& out, int selectedIndex, BOOL markers) const;
    void AddTopViewEntities(CGVKCurves& out, int selectedIndex, BOOL markers) const;
    // Every box processed; true when all succeeded.
    BOOL Apply(BOOL showProgress);
    // The boxes' panel pieces into the preview layer "Boxes" (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted, int second,
               int flag) const;
};
