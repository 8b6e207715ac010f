#pragma once
// The drawing of the export for laser-cutting software: from the toolpaths of a CAM project,
// the cutting curves of their objects sorted into outer contours, holes and engravings, each
// kind with its colour and lineweight, on one layer per toolpath when asked; and the preview
// of it with the material sheet and the project's objects. No window is involved.
#include "dxf/LaserExportSettings.h"
#include "toolpaths/Toolpath.h"

#include <memory>
#include <vector>

class CCadDrawing;
class CCadObject;
class CCamDrawing;
class CGVKCurves;

class CLaserExportBuilder
{
public:
    // The project and its toolpaths stay the caller's; selectedId is the id of the toolpath
    // the CAM view has selected, -1 for none.
    CLaserExportBuilder(const CCamDrawing* cam, const std::vector<CToolpath>* toolpaths, int selectedId);
    ~CLaserExportBuilder();
    CLaserExportBuilder(const CLaserExportBuilder&) = delete;
    CLaserExportBuilder& operator=(const CLaserExportBuilder&) = delete;

    // Remakes the export drawing from the toolpaths the settings choose.
    void BuildExportDrawing();
    // The curves of one toolpath, k its position in the list; the number of objects added.
    int ExportToolpath(const CToolpath& t, const CGVKCurves& c, CGVKCurves* e, int k);
    // The object's path curves for t, each contour's head first when its first piece
    // starts inside it.
    void AddPathCurves(const CToolpath& t, CCadObject& obj, CGVKCurves* e);
    // Copies of the curves of the list tagged for t; the number added.
    static int AddTaggedCurves(const CToolpath& t, const CGVKCurves& list, CGVKCurves* e);
    // The kind's colour and (when its position names one) lineweight, and the kind itself.
    void SetExportKind(CCadObject* obj, int kind) const;
    // The preview drawing emptied and filled with the material sheet and the objects as the
    // settings ask, then the exported curves.
    void BuildPreview(CCadDrawing* preview) const;

    // Writes the exported curves as a DXF file (arrowBlocks as ExportToDxf takes it); an
    // empty path writes nothing. FALSE, with the writer's message, when it cannot be written.
    BOOL SaveDxf(const CString& path, const char* arrowBlocks = nullptr) const;
    // Saves the preview drawing packed; an empty path writes nothing.
    static BOOL SaveTn1(CCadDrawing* preview, const CString& path);

    // The kind an exported object carries while it is built.
    static int ExportKindOf(const CCadObject& obj);

    CCadDrawing* GetExportDrawing() const { return m_export.get(); }
    // Whether the export holds anything to save.
    bool HasCurves() const;

    CLaserExportSettings settings;

private:
    const CCamDrawing* m_cam;
    const std::vector<CToolpath>* m_toolpaths;
    int m_selectedId;
    std::unique_ptr<CCadDrawing> m_export;
};
