#pragma once
// CCamDrawing: the document data of a ".tn2" CAM project: the drawing model with the
// material sheet settings and the toolpath list, whose block is the last of the file.
#include "drawing/DrawingModel.h"
#include "toolpaths/ToolpathList.h"

class CCamDrawing : public CDrawingModel
{
public:
    CCamDrawing();
    ~CCamDrawing() override;

    int Save(CFile* file, int progress) override;

    int LoadBackground(BOOL freshRect) { return background.Load(freshRect, curves.get(), &extents); }
    int WriteBackground(CFile* file) const { return background.Write(file); }
    int ReadBackground(CFile* file) { return background.Read(file); }

    // Kind 19 snapshots the toolpath list at once; the step keeps its base id.
    void BeginCamUndo(int kind);

    BOOL GetSheetRect(CRectD* out) const;
    VERTEX GetSheetOffset() const;
    double ConvertLength(double value, double scale) const;
    BOOL IsInches() const;

    // The entities, then the toolpaths over them.
    int Draw(CCadDC* dc);
    // Every toolpath generates the curves its objects miss; regenerate drops them all first.
    void GenerateToolpaths(BOOL regenerate);

    CCamDrawingSettings settings;
    CToolpathList toolpaths;

    static CSortedStringArray& CamLoadingStack();
    static CSortedStringArray& CamWarnedList();

protected:
    const char* Tag() const override { return "tn2V"; }
    const char* BackupExtension() const override { return ".bck2"; }
    const char* UnnamedName() const override { return "unnamed.tn2"; }
    BOOL LoadBlocks(CFile* file, const CString& version, int withFilePath) override;
    CToolpathList* Toolpaths() override { return &toolpaths; }
    void RescaleFromHead(const CRectD& r) override;
    void RescaleFromContainer(const CRectD& r) override;
    void LinkStepOnBegin() override {}
    void LoadHandoverImage() override { background.Load(TRUE, curves.get(), &extents); }
    CSortedStringArray& LoadingStack() override { return CamLoadingStack(); }
    CSortedStringArray& WarnedList() override { return CamWarnedList(); }

private:
    // The last block: its failure is reported and keeps the records read whole; the
    // project opens either way and every toolpath is relinked to the container.
    void ReadToolpathList(CFile* file);
};
