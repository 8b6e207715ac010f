#pragma once
// The list of a folder of projects that the Projects manager and the wing-project chooser
// share: "[\]" and "[..]" below the root, the plain folders, then the projects (folders
// holding "Settings.ini"), each group sorted without regard to case, with their
// descriptions; the folder moves of "Enter in selected Folder" and the list's label.
#include "platform/afx/String.h"

#include <QIcon>

#include <functional>
#include <memory>
#include <vector>

class CCadDrawing;
class CChildCadViewer;
class QTreeWidget;

namespace projectlist
{
// Item values of the rows; kNone is the kind when nothing is selected.
enum RowKind : int
{
    kNone = -3,
    kRoot = -2,
    kParent = -1,
    kFolder = 0,
    kProject = 1,
};

// The sub-folders of folder: those holding "Settings.ini" into projects, the others into
// folders; each sorted without regard to case.
void ListFolder(const CString& folder, std::vector<CString>* folders, std::vector<CString>* projects);
// Rows of folder into the list (column 0 the name, column 1 a project's description); the
// row named nameToSelect (any case) or the first is selected and scrolled to, with the
// list's signals held meanwhile. projectIcon gives the icon of a project row by name.
void FillList(QTreeWidget* list, const CString& folder, const CString& root, const QIcon& folderIcon,
              const std::function<QIcon(const CString& name)>& projectIcon, const CString& nameToSelect);
int GetSelectedKind(const QTreeWidget* list);
CString GetSelectedText(const QTreeWidget* list);
// The folder "Enter in selected Folder" moves to from current for a row of that kind and
// name; current itself for a project or no selection. Never above root.
CString EnterFolder(int kind, const CString& name, const CString& current, const CString& root);
// "Projects list:" followed, below the root, by " (/<path below the root>)".
CString ListLabel(const CString& folder, const CString& root);
// A folder path without its final '/'.
CString WithoutSlash(const CString& folder);
// The preview of the selected project: while show is on, the drawing file at path (empty
// for no project) replaces drawing when it exists, an unreadable one giving an empty
// drawing; with show off a drawing with entities gives way to an empty one. The viewer then
// shows drawing, fitted and redrawn.
void ShowProjectPreview(CChildCadViewer* viewer, std::unique_ptr<CCadDrawing>& drawing, bool show,
                        const CString& path);
} // namespace projectlist
