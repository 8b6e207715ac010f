#pragma once
// CViewCam_Tree: the left pane of a CAM project: its toolpaths in execution order, each with
// the objects it machines. A double-click toggles a toolpath, a drag reorders toolpaths or
// the items of one toolpath, the right button opens the toolpath menu; every change is a
// step of the drawing's undo history.
#include <QTreeWidget>

#include "platform/afx/String.h"

#include <functional>
#include <vector>

class CDocCam;
class CCamDrawing;
class CViewCam;
class QMenu;

// The toolpath menu's commands.
enum : UINT
{
    ID_CAM_NEW_PROFILING = 34115,
    ID_CAM_NEW_ALONG_VECTOR = 34139,
    ID_CAM_MODIFY_TOOLPATH = 34122,
    ID_CAM_DELETE_TOOLPATH = 34121,
    ID_CAM_TOGGLE_TOOLPATH = 34123,
    ID_CAM_SORT_INNER_FIRST = 34132,
    ID_CAM_SORT_RAPID = 34133,
    ID_CAM_SORT_BY_ID = 34134,
    ID_CAM_ROTATION_CW = 32871,
    ID_CAM_ROTATION_CCW = 32872,
    ID_CAM_SHOW_PRE_DRILLING = 34145,
    ID_CAM_SHOW_MAIN = 34146,
    ID_CAM_SHOW_NUMBERS = 34131,
    ID_CAM_SHOW_THICKNESS = 34137,
    ID_CAM_SAVE_MACHINING = 34149,
    ID_CAM_EXPORT_3D_DXF = 34143,
    ID_CAM_MATERIAL_SETUP = 34113,
    ID_CAM_TOOL_DATABASE = 34114,
};

// The toolpath commands another part of the CAM view carries out; an empty one greys its entry.
struct CCamTreeSeams
{
    std::function<void(CViewCam* view, UINT id)> runCommand;
    // Whether the command has been filled in.
    std::function<bool(UINT id)> hasCommand;
};
CCamTreeSeams& CamTreeSeams();

class CViewCam_Tree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit CViewCam_Tree(CDocCam* document, QWidget* parent = nullptr);

    void SetCamView(CViewCam* view) { m_pView = view; }
    CViewCam* GetCamView() const { return m_pView; }

    void OnInitialUpdate();
    // Rebuilds the items; select: the toolpath to select, negative keeps the selection.
    void FillTree(int select);
    // The selected toolpath's index, -1 when none (an object item counts with allowChild).
    int GetSelectedToolpath(BOOL allowChild) const;
    // The selected object item's id, else -1.
    int GetSelectedObjectId() const;
    // Inverts the toolpath's Enabled flag as one undo step.
    void ToggleToolpath(int index);
    bool CanDrop(QTreeWidgetItem* dragged, QTreeWidgetItem* target) const;
    // Moves the dragged item to the target as one undo step; false when refused.
    bool MoveItem(QTreeWidgetItem* dragged, QTreeWidgetItem* target);
    // Menu 471 with the states of the moment (the caller runs or deletes it).
    QMenu* BuildToolpathMenu();
    // The image of a toolpath (by kind and state) or of an object item.
    static int ToolpathImage(int type, bool enabled);

    static constexpr int kDataRole = Qt::UserRole;
    static constexpr int kImageRole = Qt::UserRole + 1;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CCamDrawing* Drawing() const;
    void SetImage(QTreeWidgetItem* item, int image);
    void RedrawView();
    CDocCam* m_pDocument;
    CViewCam* m_pView = nullptr;
    std::vector<QIcon> m_images;
};
