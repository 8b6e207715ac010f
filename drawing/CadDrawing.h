#pragma once
// CCadDrawing: the document data of a ".tn1" drawing, and the drawing lists that views
// and export wizards show together. CCamDrawing is its CAM sibling.
#include "drawing/DrawingModel.h"

#include <vector>

class CCadLayer;
class CCadLayers;

// DXF exchange is filled in by the DXF subsystem; without it import fails (FALSE with
// message 62877) and export writes nothing.
struct CDxfSeam
{
    // Reads the file into the container; FALSE when it cannot.
    std::function<BOOL(const char* path, CGVKCurves* into, int options)> import;
    // Asks for the file name (proposed) and writes the container; FALSE when cancelled.
    std::function<BOOL(const CString& proposed, CGVKCurves* from, int options)> exportFile;
};
CDxfSeam& DxfSeam();

// The "New Symbol..." dialog: asks for the name of a new symbol; false when cancelled.
using SymbolNameSeam = std::function<bool(CString* name)>;
void SetSymbolNameSeam(SymbolNameSeam seam);

class CCadDrawing : public CDrawingModel
{
public:
    CCadDrawing();
    ~CCadDrawing() override;

    int Save(CFile* file, int progress) override;

    // ---- background image ----
    int LoadBackground(BOOL freshRect) { return background.Load(freshRect, curves.get(), &extents); }
    int SetBackgroundImage(double pixelSize)
    {
        return background.SetImage(pixelSize, curves.get(), &extents);
    }
    void ClearBackground() { background.Clear(curves.get()); }
    int WriteBackground(CFile* file) const { return background.Write(file); }
    int ReadBackground(CFile* file) { return background.Read(file); }

    // ---- undo ----
    void ResetUndo(int maxSteps);
    int EraseObjectFound(CCadObject* obj);
    void SnapshotLayers();

    // ---- entry points ----
    BOOL ImportDxf(const char* path, int options);
    BOOL ExportDxf(int options);
    CString GetDxfExportName() const;
    // The selected entities, shifted by minus the base point, as a new library symbol.
    // FALSE when the name is not given or the geometry's move operation is missing.
    BOOL SaveSelectionAsSymbol(double baseX, double baseY);
    BOOL SaveSelectionSet(const CString& name);
    CString GetSelectionSetPath(const CString& name, BOOL convert);
    static CString GetClipboardFilePath();
    static BOOL FindClipboardFile(CString* out);
    static BOOL IsClipboardFile(const char* path);
    BOOL IsAvailable();
    CCadLayer* GetLayerAt(int index) const;

    CCadDrawingSettings settings;
    CFileHistory history;
    std::unique_ptr<CCadLayers> layerSnapshot;

    // The process-wide loading stack and warned list of CAD drawings.
    static CSortedStringArray& CadLoadingStack();
    static CSortedStringArray& CadWarnedList();

protected:
    const char* Tag() const override { return "tn1V"; }
    const char* BackupExtension() const override { return ".bck1"; }
    const char* UnnamedName() const override { return "unnamed.tn1"; }
    BOOL LoadBlocks(CFile* file, const CString& version, int withFilePath) override;
    CSortedStringArray& LoadingStack() override { return CadLoadingStack(); }
    CSortedStringArray& WarnedList() override { return CadWarnedList(); }
};

// Reference drawings shown together.
class CCadDrawingList
{
public:
    CCadDrawingList() = default;
    virtual ~CCadDrawingList() = default;
    CCadDrawingList(const CCadDrawingList&) = delete;
    CCadDrawingList& operator=(const CCadDrawingList&) = delete;

    CCadDrawing* AddNew();
    void RemoveAt(int index);
    BOOL Validate();
    void GetExtents(CRectD* out);
    void Draw(CCadDC* dc);
    void SnapshotLayers();
    int GetSize() const { return static_cast<int>(m_drawings.size()); }
    CCadDrawing* GetAt(int i) const { return m_drawings[static_cast<size_t>(i)].get(); }
    // The colour index drawing i takes when the list cycles its colours.
    static int CycleColorIndex(int i) { return i % 7 + 1; }

    std::int32_t cycleColors = 0;

private:
    std::vector<std::unique_ptr<CCadDrawing>> m_drawings;
};
