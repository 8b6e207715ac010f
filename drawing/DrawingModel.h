#pragma once
// What the CAD drawing and the CAM project models share: the container and everything a
// document file stores around it, plain and packed files with loading and its refusal of
// circular references, the tolerance rescaling, undo bookkeeping, the drawing lock and
// the automatic backup. CCadDrawing and CCamDrawing fill in their file's blocks.
#include "core/RectD.h"
#include "core/SortedArrays.h"
#include "drawgeom/CadColorTable.h"
#include "drawgeom/LineWeightTable.h"
#include "drawing/BackgroundImage.h"
#include "drawing/DrawingRecords.h"
#include "drawing/LayerCategories.h"
#include "drawing/UndoManager.h"
#include "styles/Symbol.h"

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <functional>
#include <memory>
#include <mutex>

class CGVKCurves;
class CFile;
class CCadDC;
class CCadLayers;

// The wait between two tests of the drawing lock; the default sleeps 50 ms. Tests
// install their own so that they need not sleep.
using DrawingLockPollHook = std::function<void()>;
void SetDrawingLockPollHook(DrawingLockPollHook hook);

// The reader/writer lock of a drawing model: views share it around their changes, the
// backup takes it exclusively while it serialises the model.
class CDrawingLock
{
public:
    void Lock();
    void Unlock();
    void LockExclusive();
    void UnlockExclusive();
    // One test-and-take each; false when the other side holds the lock.
    bool TryLock();
    bool TryLockExclusive();
    BYTE IsBusy() const;
    int GetLockCount() const;

private:
    mutable std::mutex m_mutex;
    BYTE m_busy = 0;
    int m_lockCount = 0;
};

// The stem of a path for its backup: the path up to the last "." of its file name; false
// when the file name has no extension (a dot in a folder name does not count).
bool BackupStem(const CString& path, CString* stem);

class CDrawingModel
{
public:
    CDrawingModel();
    virtual ~CDrawingModel();
    CDrawingModel(const CDrawingModel&) = delete;
    CDrawingModel& operator=(const CDrawingModel&) = delete;

    // ---- files ----
    // Blocks 1 to the last in order; progress 1 shows the container's progress window.
    virtual int Save(CFile* file, int progress) = 0;
    // Reads the blocks; the deciding result. Damaged bytes give the file-error report.
    BOOL Load(CFile* file, int withFilePath);
    // Plain: through a temporary file renamed over the path; packed: a ZIP archive with
    // the entry "a.dat". The modified count is reset only after success.
    BOOL SaveFile(const char* path, BOOL packed);
    BOOL ReadFile(const char* path, int withFilePath);
    BOOL LoadFile(const char* path, BOOL resetStack, int withFilePath);
    void SetCurves(const CString& title, std::unique_ptr<CGVKCurves> curves);
    static BOOL IsPackedFile(CFile* file);
    // The entry "a.dat" of the archive open in file into an exclusively created temporary
    // file; empty when the archive cannot be read or unpacks past the size and ratio limits.
    // The caller removes the file.
    static CString UnpackToTempFile(CFile* file);
    static CString MakeTempFileName(const char* path);
    void ResetLoadingStack();

    void WriteHeader(CFile* file) const;
    BOOL ReadHeader(CFile* file, CString* version) const;
    BOOL WriteExtents(CFile* file);
    CRectD ReadExtents(CFile* file);
    BOOL WriteLimits(CFile* file) const;
    BOOL ReadLimits(CFile* file);
    BOOL PeekFileExtents(const char* path, CRectD* out);
    void GetExtents(CRectD* out);
    void GetZoomExtents(CRectD* out);
    void RescaleToleranceFromContainer();

    // ---- undo ----
    void BeginUndo(int kind);
    void CommitUndo();
    void Undo();
    void Redo();
    void ValidateStyleIndices();
    // Moves the stored rectangles and named views with an origin move (kind 12) by dx, dy.
    void ShiftStoredRectangles(double dx, double dy);
    void ResetUndoStep();
    void IncrementModified();
    int EraseSelected(BOOL withPrintAreas);
    int EraseObject(int id);
    CUndoStep* GetCurrentStep() const { return currentStep.get(); }
    // The next erase mark: 1 .. 32767, never 0 or below.
    std::int16_t NextEraseSerial();

    // ---- lock and backup ----
    void Lock() { lock.Lock(); }
    void Unlock() { lock.Unlock(); }
    void LockExclusive() { lock.LockExclusive(); }
    void UnlockExclusive() { lock.UnlockExclusive(); }
    // Runs on the backup thread; every failure is caught, reported through the hook
    // and backupRunning cleared on every way out.
    void Backup();
    // The backup's file name for the model's path (or the unnamed name); empty when the
    // name has no extension.
    CString GetBackupPath(BOOL temporary) const;
    // Waits (through the hook) until no backup runs; a closing document calls it.
    void WaitForBackup();

    // ---- drawing ----
    int Draw(CCadDC* dc);
    int DrawWithBackground(CCadDC* dc, int level);

    CGVKCurves* GetCurves() const { return curves.get(); }

    // ---- members ----
    void* document = nullptr;
    std::int32_t documentNumber = 0;
    CString pathName;
    std::unique_ptr<CGVKCurves> curves;
    CRectD extents;
    CBackgroundImage background;
    CSymbolTable symbols;
    CCadColorTable colorTable;
    CLineWeightTable lineWeights;
    CNamedViews namedViews;
    CLayerCategories layerFilters;
    std::int32_t snapSwitch = 0;
    std::int32_t syncViews = 1;
    CRectD peekedExtents;
    std::int32_t peeked = 0;
    std::int32_t useLimits = 0;
    CRectD limits;
    CUndoManager undo{10};
    // What the last Undo/Redo moved the whole drawing by (an origin move); zero otherwise.
    VERTEX replayedShift;
    std::int32_t modifiedCount = 0;
    std::atomic<std::int32_t> backupCount{0};
    std::unique_ptr<CUndoStep> currentStep;
    std::int16_t eraseSerial = 0;
    std::atomic<std::int32_t> backupRunning{0};
    CDrawingLock lock;
    std::atomic<std::time_t> lastBackupTime;
    // Set once a draw ran out of memory and said so.
    std::atomic<bool> toldDrawMemory{false};

protected:
    // What differs between the two kinds of model.
    virtual const char* Tag() const = 0;
    virtual const char* BackupExtension() const = 0;
    virtual const char* UnnamedName() const = 0;
    // The blocks after the header and the head extents.
    virtual BOOL LoadBlocks(CFile* file, const CString& version, int withFilePath) = 0;
    virtual CToolpathList* Toolpaths() { return nullptr; }
    virtual void AfterRead(BOOL) {}
    // The image handed over with a container: the stored rectangle (CAD) or its own size (CAM).
    virtual void LoadHandoverImage();
    void MergeLoadedSymbols();
    // Rescaling of the kernel tolerance: after the head extents and from the container.
    virtual void RescaleFromHead(const CRectD& r);
    virtual void RescaleFromContainer(const CRectD& r);
    virtual void LinkStepOnBegin() { currentStep->Link(curves.get()); }
    // The loading stack and the warned list of this kind of model.
    virtual CSortedStringArray& LoadingStack() = 0;
    virtual CSortedStringArray& WarnedList() = 0;

    // The common blocks from the background image to the limits.
    void SaveTail(CFile* file);
    void LoadTail(CFile* file);
    // The symbols the points show, from the symbol library.
    void RebuildSymbols(CSymbolTable* table) const;
    void NewContainer();
    static double ScaleOf(const CRectD& r);

    friend class CDrawingModelTest;
};

// A report of a failure on the backup thread; the shell installs one that shows it on the
// user interface's thread. The default writes it to the call trace.
using BackupFailureHook = std::function<void(const CString& what)>;
void SetBackupFailureHook(BackupFailureHook hook);
