#pragma once
// CBoxes: the project's boxes.
#include "elements/Box.h"
#include "elements/ElementList.h"

class COrdinate;
struct CPreviewCustomization;
class CSceneData3D;

class CBoxes : public CElementList<CBox>
{
public:
    using CElementList::CElementList;
    // The elements into the 3D preview (Element3DAdders.cpp).
    void Add3D(const CPreviewCustomization* options, CSceneData3D* scene, int highlighted, int second,
               int flag) const;
};
