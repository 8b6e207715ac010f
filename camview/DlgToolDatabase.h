#pragma once
// CDlgToolDatabase: dialog 513 "Tool database", the current ".too" file as a tree of groups
// and tools with the selected item's data and profile. In select mode it returns the chosen
// tool.
#include "controls/ContextDialog.h"
#include "drawing/GVKCurves.h"
#include "toolpaths/Tool.h"

class CLabel;
class CTreeCtrlEx;
class QLabel;
class QTreeWidgetItem;

class CDlgToolDatabase : public CContextDialog
{
    Q_OBJECT
public:
    enum : int
    {
        IDD = 513,
        IDC_TREE = 2160,
        IDC_NAME = 1002,
        IDC_NOTES_TITLE = 2166,
        IDC_TOOL_NOTES = 2167,
        IDC_KIND = 2168,
        IDC_GROUP_NOTES = 2169,
        IDC_DEFAULTS_TITLE = 2170,
        IDC_PICTURE = 1010,
        IDC_ADD_GROUP = 2161,
        IDC_ADD_TOOL = 2162,
        IDC_EDIT = 1021,
        IDC_COPY = 2165,
        IDC_DELETE = 1106,
        IDC_IMPORT = 2175,
        IDC_SAVE_AS = 2182,
        IDC_BROWSE = 1936,
        IDC_FILE = 2183,
        kRootValue = 999,
    };
    // Captions and value labels of the tool's numbers, in the order shown.
    static constexpr int kCaptionIds[7] = {2174, 2176, 2177, 2178, 2179, 2180, 2181};
    static constexpr int kValueIds[7] = {1011, 1052, 1053, 1012, 1015, 1016, 1059};

    // Reads the current file from the settings and loads it when it can be read.
    explicit CDlgToolDatabase(QWidget* pParentWnd = nullptr);
    ~CDlgToolDatabase() override;

    // The settings key of the current file and its default.
    static CString CurrentFileSetting();

    BOOL m_bSelectMode = FALSE;
    // The chosen tool after a confirmed run in select mode.
    CTool m_Result;

    const CToolList& Root() const { return m_root; }
    const CString& CurrentFile() const { return m_strFile; }
    BOOL IsModified() const { return m_bModified; }
    // The item of a node; null for the root node.
    CTool* ItemOf(QTreeWidgetItem* node) const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    // The group and tool dialogs; false on Cancel.
    virtual bool RunGroupDialog(CString* name, CString* notes);
    virtual bool RunToolDialog(CTool* tool);

private:
    void BuildTree();
    void AddNodes(QTreeWidgetItem* parent, const CToolList& list);
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const CTool& item);
    QTreeWidgetItem* Selected() const;
    CToolList* ListOfSelected();
    CToolList* ParentListOfSelected(int* index);
    void UpdateButtons();
    void ShowSelection();
    void PaintPreview();
    void OnAddGroup();
    void OnAddTool();
    void OnEdit();
    void OnCopy();
    void OnDelete();
    void OnBrowse();
    void OnImport();
    void OnSaveAs();
    void OnDoubleClick(QTreeWidgetItem* node);

    CToolList m_root;
    CString m_strFile;
    BOOL m_bModified = FALSE;
    BOOL m_bInitialised = FALSE;
    CGVKCurves m_preview;

    CTreeCtrlEx* m_pTree = nullptr;
    CLabel* m_pName = nullptr;
    CLabel* m_pNotesTitle = nullptr;
    QLabel* m_pToolNotes = nullptr;
    QLabel* m_pGroupNotes = nullptr;
    CLabel* m_pKind = nullptr;
    CLabel* m_pDefaultsTitle = nullptr;
    QLabel* m_pCaptions[7] = {};
    QLabel* m_pValues[7] = {};
    QLabel* m_pPicture = nullptr;
    QLabel* m_pFile = nullptr;
};
