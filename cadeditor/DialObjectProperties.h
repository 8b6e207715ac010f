#pragma once
// CDialObjectProperties: the properties of the selected objects, grouped by type, shown
// and edited in a property tree; Apply writes the shown group's changes into its objects.
// The opener brackets the run in an undo step and reads ObjectsModified afterwards.
#include "cadeditor/PropertyGroup.h"
#include "controls/ContextDialog.h"

#include <functional>
#include <memory>
#include <vector>

class CDrawingModel;
class CGVKCurves;
class CKeyedPropertyTree;
class CPropertyItem;
class CTextStyle;
class CDimStyle;
class QComboBox;
class QLabel;
class QPushButton;

class CDialObjectProperties : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 472,
        IDC_TREE = 1046,
        IDC_PLACEHOLDER = 2079,
        IDC_TYPE = 2080,
        IDC_APPLY = 2081,
        ID_MODIFY_TEXT_STYLE = 3000,
        ID_EDIT_RICH_TEXT = 3001,
        ID_MODIFY_DIM_STYLE = 3002,
        ID_TOLERANCE_SETTINGS = 3003,
        kAllKey = 999,
        kVariesValue = -99,
        kCompareLimit = 500,
    };

    // cam: the model is a CAM drawing model.
    explicit CDialObjectProperties(CDrawingModel* model, BOOL cam = FALSE, QWidget* parent = nullptr);
    ~CDialObjectProperties() override;

    // What redraws the view after Apply.
    void SetViewRedraw(std::function<void()> redraw) { m_redrawView = std::move(redraw); }
    // What edits the local text style; empty: the text style dialog. True when confirmed.
    using TextStyleEditor = std::function<bool(QWidget* parent, CTextStyle& style)>;
    void SetTextStyleEditor(TextStyleEditor editor) { m_textStyleEditor = std::move(editor); }

    BOOL ObjectsModified() const { return m_bObjectsModified; }

    static int GroupKey(const CCadObject& object);

    // ---- for the opener and the tests ----
    const std::vector<std::unique_ptr<CPropertyGroup>>& GetGroups() const { return m_groups; }
    CPropertyGroup* ShownGroup() const;
    // The size of the panel when no placement is stored.
    static constexpr int kOpeningWidth = 340;
    static constexpr int kOpeningHeight = 420;
    CKeyedPropertyTree* GetTree() const { return m_pTree; }
    QComboBox* GetTypeCombo() const { return m_pType; }
    QPushButton* GetApplyButton() const { return m_pApply; }
    // The question's name of the shown group.
    CString ShownGroupName() const;

    void OnTypeChanged();
    void OnApply();
    void OnModifyTextStyle();
    void OnEditRichText();
    void OnTreeNotify(CPropertyItem* item);
    BOOL HasPendingChanges();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void done(int result) override;

private:
    // ---- groups (DialObjectProperties.cpp) ----
    void BuildGroups();
    void CompareWithObject(CPropertyGroup& group, const CCadObject& other);
    void ShowGroup();
    // Reads every editor of the shown group; true when a row would change. With write the
    // representative takes the values and the rows' modified flags are set.
    bool ReadEditors(bool write);
    bool ApplyToObjects();
    void SavePlacement();
    void RestorePlacement();
    CString GroupName(const CPropertyGroup& group) const;

    // ---- general and geometry rows (DialObjectPropertiesRows.cpp) ----
    void ShowGeneralRows(CPropertyGroup& group);
    void ShowMeasureRows(CPropertyGroup& group, CPropertyItem* category, bool perimeter, bool areaAlways);
    void ShowGeometryPage(CPropertyGroup& group);
    void ShowCirclePage(CPropertyGroup& group);
    void ShowPointPage(CPropertyGroup& group);
    void ShowRegionPage(CPropertyGroup& group);
    void ShowVertexList(CCadObject& object, CPropertyItem* category, bool extraColumns);
    bool ReadGeneralRows(CPropertyGroup& group, bool write);
    bool ReadCircleRows(CPropertyGroup& group, bool write);
    bool ReadPointRows(CPropertyGroup& group, bool write);
    bool ReadRegionRows(CPropertyGroup& group, bool write);
    bool WriteGeneralRows(const CPropertyGroup& group, CCadObject& object);
    bool WriteCircle(const CPropertyGroup& group, CCadObject& object);
    bool WritePoint(const CPropertyGroup& group, CCadObject& object);
    bool WriteRegion(const CPropertyGroup& group, CCadObject& object);
    void UpdateCircleRows(int editedRow);
    void UpdateHatchEnabling();

    // ---- text, rich-text and dimension rows (DialObjectPropertiesText.cpp) ----
    void ShowTextPage(CPropertyGroup& group);
    void ShowRichTextPage(CPropertyGroup& group);
    void ShowDimensionPage(CPropertyGroup& group);
    bool ReadTextRows(CPropertyGroup& group, bool write);
    bool ReadRichTextRows(CPropertyGroup& group, bool write);
    bool ReadDimensionRows(CPropertyGroup& group, bool write);
    bool WriteText(const CPropertyGroup& group, CCadObject& object);
    bool WriteRichText(const CPropertyGroup& group, CCadObject& object);
    bool WriteDimension(const CPropertyGroup& group, CCadObject& object);
    void OnButtonCommand(UINT command);

    // ---- row helpers ----
    CPropertyItem* AddCategory(UINT nameId);
    CPropertyItem* AddCategory(const CString& name);
    // A combo row: "** VARIES **" (-99) is added and selected when the values differ.
    CPropertyItem* AddComboRow(CPropertyItem* category, int id, const CString& label, bool super);
    void FinishComboRow(CPropertyItem* item, bool same, int value);
    CPropertyItem* AddEditRow(CPropertyItem* category, int id, const CString& label, DWORD flags);
    void SetEditValue(CPropertyItem* item, bool same, double value, int decimals);
    CPropertyItem* AddReadOnlyRow(CPropertyItem* category, int id, const CString& label, const CString& text);
    CPropertyItem* AddButtonRow(CPropertyItem* category, int id, const CString& text, UINT command);
    // The selected entry's value; false without a selection or row.
    bool SelectedValue(int id, int* value, CString* text = nullptr) const;
    // The edit's text; false without the row.
    bool EditText(int id, CString* text) const;
    bool ShowsVaries(const CString& text) const;
    // The rule for a combo row against the representative's value c.
    bool ComboRowChanged(CPropertyGroup& group, int id, int c, int* value) const;
    CString UnitLabel(UINT id) const;
    CString AreaLabel(UINT id) const;
    CString DegreeLabel(UINT id) const;

    CDrawingModel* m_pDrawing;
    BOOL m_bCam;
    CGVKCurves* m_pCurves;
    std::function<void()> m_redrawView;
    TextStyleEditor m_textStyleEditor;
    std::vector<std::unique_ptr<CPropertyGroup>> m_groups;
    int m_nShown = -1;
    CKeyedPropertyTree* m_pTree = nullptr;
    QComboBox* m_pType = nullptr;
    QLabel* m_pPlaceholder = nullptr;
    QPushButton* m_pApply = nullptr;
    int m_nComboItemHeight = 20;
    std::unique_ptr<CTextStyle> m_pLocalTextStyle;
    std::unique_ptr<CDimStyle> m_pLocalDimStyle;
    BOOL m_bObjectsModified = FALSE;
    bool m_bPlacementRestored = false;
    CString m_strVaries;
    CString m_strDefault;
    CString m_strAreaSuffix;
};
