/*
 * Lists a folder of projects, shows it as rows of a tree widget and works out where a selected row
 * leads. ListFolder reads the disk, FillList stores each row's kind in the item's user data, and
 * GetSelectedKind and GetSelectedText read back the pair that EnterFolder needs. Nothing is
 * remembered between calls, so the caller keeps the current folder and passes it in with the root.
 * ShowProjectPreview stands apart: it swaps the drawing a viewer shows, which the caller owns.
 */
#include "controls/ProjectFolderList.h"

#include "controls/ChildCadViewer.h"
#include "drawing/CadDrawing.h"
#include "drawing/GVKCurves.h"
#include "platform/ui/StringTable.h"
#include "project/ProjectFolder.h"

#include <QTreeWidget>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace projectlist
{
namespace
{
// Compares byte by byte. The bytes are taken as unsigned char because std::tolower is undefined
// for negative values, which a plain char can give for non-ASCII text.
bool LessNoCase(const CString& a, const CString& b)
{
    const std::string x = a.GetString(), y = b.GetString();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                        [](unsigned char l, unsigned char r)
                                        { return std::tolower(l) < std::tolower(r); });
}
} // namespace

CString WithoutSlash(const CString& folder)
{
    CString p = folder;
    // Removes several final slashes but keeps a lone one: "a//" becomes "a", while "/" stays "/".
    while (p.GetLength() > 1 && p.Right(1) == "/")
        p = p.Left(p.GetLength() - 1);
    return p;
}

void ListFolder(const CString& folder, std::vector<CString>* folders, std::vector<CString>* projects)
{
    folders->clear();
    projects->clear();
    std::error_code ec;
    // The error_code overloads keep file errors from throwing; a folder that cannot be opened
    // gives two empty lists. Each increment sets ec anew, so an error on one entry does not end
    // the walk.
    for (fs::directory_iterator it(folder.GetString(), ec), end; !ec && it != end; it.increment(ec))
    {
        if (!it->is_directory(ec))
            continue;
        const std::string name = it->path().filename().string();
        if (name == "." || name == "..")
            continue;
        (fs::is_regular_file(it->path() / kProjectSettingsFile, ec) ? projects : folders)
            ->push_back(CString(name.c_str()));
    }
    std::sort(folders->begin(), folders->end(), LessNoCase);
    std::sort(projects->begin(), projects->end(), LessNoCase);
}

void FillList(QTreeWidget* list, const CString& folder, const CString& root, const QIcon& folderIcon,
              const std::function<QIcon(const CString& name)>& projectIcon, const CString& nameToSelect)
{
    std::vector<CString> folders, projects;
    ListFolder(folder, &folders, &projects);
    // The former state is put back at the end, so signals a caller had already blocked stay
    // blocked.
    const bool held = list->blockSignals(true);
    list->clear();
    auto add = [&](const QString& text, int kind, const QIcon& icon, const QString& description = {})
    {
        auto* item = new QTreeWidgetItem(list, {text, description});
        item->setData(0, Qt::UserRole, kind);
        item->setIcon(0, icon);
    };
    // Length alone decides that folder lies below root, so both paths must be written in the same
    // form.
    if (folder.GetLength() > root.GetLength())
    {
        add("[\\]", kRoot, folderIcon);
        add("[..]", kParent, folderIcon);
    }
    for (const CString& f : folders)
        add(f.ToQString(), kFolder, folderIcon);
    for (const CString& p : projects)
        add(p.ToQString(), kProject, projectIcon ? projectIcon(p) : QIcon(),
            GetProjectDescription(folder, p).ToQString());
    QTreeWidgetItem* chosen = nullptr;
    const QString wanted = nameToSelect.ToQString();
    // Stops at the first match. An empty name skips the search, and the first row is taken.
    for (int i = 0; i < list->topLevelItemCount() && !wanted.isEmpty() && !chosen; ++i)
        if (list->topLevelItem(i)->text(0).compare(wanted, Qt::CaseInsensitive) == 0)
            chosen = list->topLevelItem(i);
    if (!chosen && list->topLevelItemCount() > 0)
        chosen = list->topLevelItem(0);
    if (chosen)
    {
        list->setCurrentItem(chosen);
        chosen->setSelected(true);
    }
    list->blockSignals(held);
    if (chosen)
        list->scrollToItem(chosen);
}

int GetSelectedKind(const QTreeWidget* list)
{
    const QTreeWidgetItem* item = list->currentItem();
    // An item can be current without being selected, and such a row counts as no selection.
    if (!item || !item->isSelected())
        return kNone;
    return item->data(0, Qt::UserRole).toInt();
}

CString GetSelectedText(const QTreeWidget* list)
{
    const QTreeWidgetItem* item = list->currentItem();
    if (!item || !item->isSelected())
        return "";
    return CString::FromQString(item->text(0));
}

CString EnterFolder(int kind, const CString& name, const CString& current, const CString& root)
{
    switch (kind)
    {
    case kRoot:
        return root;
    case kParent:
    {
        // With root "/p/", "/p/a/b/" loses its final slash, the last remaining slash is at 4, and
        // the first 5 characters give "/p/a/". From "/p/" itself the slash is at 0, so root is
        // returned.
        CString folder = WithoutSlash(current);
        const int slash = folder.ReverseFind('/');
        folder = slash > 0 ? folder.Left(slash + 1) : root;
        return folder.GetLength() < root.GetLength() ? root : folder;
    }
    case kFolder:
        return MakeProjectFolderPath(current, name);
    default:
        return current;
    }
}

CString ListLabel(const CString& folder, const CString& root)
{
    CString label = LoadResString(64626);
    // With root "/p/" and folder "/p/a/b/" the part after the root is "a/b/", and the label ends
    // in " (/a/b)".
    if (folder.GetLength() > root.GetLength())
        label += CString(" (/") + WithoutSlash(folder.Mid(root.GetLength())) + ")";
    return label;
}
// drawing must not be null when show is off, as its curves are read. With show on, an empty path
// or a missing file leaves the present drawing in place.
void ShowProjectPreview(CChildCadViewer* viewer, std::unique_ptr<CCadDrawing>& drawing, bool show,
                        const CString& path)
{
    std::error_code ec;
    if (show && !path.IsEmpty())
    {
        if (fs::is_regular_file(path.GetString(), ec))
        {
            auto loaded = std::make_unique<CCadDrawing>();
            // Gives a failed load an empty curve set, so the new drawing has curves in either
            // case.
            if (!loaded->LoadFile(path, TRUE, 0) || !loaded->curves)
                loaded->SetCurves("", std::make_unique<CGVKCurves>());
            // The viewer is pointed at the new drawing first, because the move on the next line
            // destroys the old one it was still pointing to.
            viewer->m_pDrawing = loaded.get();
            drawing = std::move(loaded);
        }
    }
    else if (!show && drawing->curves && drawing->curves->GetSize() > 0)
    {
        auto empty = std::make_unique<CCadDrawing>();
        empty->SetCurves("", std::make_unique<CGVKCurves>());
        viewer->m_pDrawing = empty.get();
        drawing = std::move(empty);
    }
    viewer->m_pDrawing = drawing.get();
    viewer->ZoomFit();
    viewer->Redraw();
}
} // namespace projectlist
