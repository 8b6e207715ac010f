#pragma once
// The layer list of the Layers manager: one row per layer of the manager's working
// table, the drawing's own layers first, then those of its external references ("XRef")
// and of the other drawings shown with it ("MFile"). Clicks in the cells switch layer
// states, open the colour, linetype and lineweight pickers, make a layer current or start
// a rename. Own layers change on the working copy and on the drawing's table alike; the
// layers of other files change through the two layer maps.
#include "controls/EditableListCtrl.h"

#ifndef Q_MOC_RUN
#include "platform/afx/String.h"
#endif

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class CCadDC;
class CCadLayer;
class CCadLayers;
class CGVKCurves;

// For every key "<file path>|<layer name>" the layer records of that name in that file.
using CLayerEntityMap = std::map<CString, std::vector<CCadLayer*>>;

// Where a row of the working table comes from: an empty path for the drawing's own
// layers, else the file and the key of its records in the layer maps.
struct CLayerRowSource
{
    CString path;
    CString key;
};

class CLayerListCtrl : public CEditableListCtrl
{
    Q_OBJECT
public:
    enum : int
    {
        COL_ID,
        COL_NAME,
        COL_ON,
        COL_ADD,
        COL_LOCK,
        COL_SELECT,
        COL_SNAP,
        COL_PRINT,
        COL_COLOR,
        COL_LINETYPE,
        COL_LINEWEIGHT,
        COL_COUNT,
        COL_FILE,
    };
    // The first image of a colour swatch, of the linetype previews and the default one.
    static constexpr int kFirstColorImage = 15;
    static constexpr int kSolidImage = 271;
    static constexpr int kFirstLinetypeImage = 272;

    explicit CLayerListCtrl(QWidget* parent = nullptr);
    // The layer's switch that a switch column shows; null for the other columns.
    static std::int32_t* SwitchOf(CCadLayer& l, int column);

    void SetupColumns();
    void BuildImages();
    void Fill(BOOL keepSelection);
    void OnCellClick(int row, int column);
    BOOL EndRename(BOOL commit);
    int FindRowByName(const CString& text) const;
    BOOL EndEdit(BOOL keepText) override;
    // Only the name cell, and only from a click on it.
    BOOL StartEdit(int row, int column) override;
    int GetFirstLineWeightImage() const { return m_nFirstLineWeightImage; }

    // Set by the manager before Fill.
    CCadLayers* m_pWorking = nullptr;
    CCadLayers* m_pLayers = nullptr;
    CGVKCurves* m_pCurves = nullptr;
    CCadDC* m_pDC = nullptr;
    CLayerEntityMap* m_pXRefMap = nullptr;
    CLayerEntityMap* m_pFilesMap = nullptr;
    // One per record of the working table.
    const std::vector<CLayerRowSource>* m_pSources = nullptr;
    BOOL m_bLinetypeColumn = TRUE;
    BOOL m_bLineWeightColumn = TRUE;

signals:
    // Message 42770: a cell of the row changed.
    void layerChanged(int row, int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    CCadLayer* WorkingRecord(int row, const CLayerRowSource** source) const;
    void SetRowTexts(int row, const CCadLayer& layer, const CLayerRowSource& source);
    void UpdateSwitchCells(int row, const CCadLayer& layer, bool own);
    // Sets a switch through both layer maps for every record of the key.
    void SetInMaps(const CString& key, int column, std::int32_t value);
    void AfterPick(int row);

    int m_nFirstLineWeightImage = 0;
    bool m_bRenameClick = false;
};
