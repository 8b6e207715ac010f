#pragma once
// The state one DXF read, write or plot keeps while it walks a store: the cursors of the
// tables, of the block table and of the entity lists, and the progress report. Each
// operation has its own, so a nested walk or a second store cannot disturb it; a caller
// that passes none uses the store's own.
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class CModelProgress;

// What one plot keeps while it draws: the pen made last and the stroke along a linetype.
struct DxfPlotState
{
    uint32_t penRgb = 0xFFFFFFFFu; // none made yet
    int penWidth = -1;
    double lastX = 0, lastY = 0; // the last point, in the entity's own coordinates
    double walked = 0;           // along the linetype's pattern
    bool patterned = false;
    std::vector<int32_t> blocks; // blocks being drawn, outermost first
    // Asked before each entity of the main list; true ends the plot after it (Esc).
    std::function<bool()> stop;
};

// Receives a percentage; the program's progress window or a test's recorder.
using DxfProgressFn = std::function<void(int percent)>;

struct DxfContext
{
    // Table cursors: dimension styles, layers, linetypes, text styles (-1 before the first).
    int tableCursor[4] = {-1, -1, -1, -1};
    int blockCursor = -1;
    // Read cursors of the entity lists: 0 the main list, i + 1 block i. Keyed, so that a
    // context that reads one block of many stays small.
    std::unordered_map<int, int64_t> entityCursor;

    DxfProgressFn progress;
    int lastPercent = -1;
    DxfPlotState plot;

    // Sends the percentage when it has grown since the last one sent.
    void Progress(int percent)
    {
        if (progress && percent > lastPercent)
        {
            lastPercent = percent;
            progress(percent);
        }
    }
    int64_t& EntityCursor(int list) { return entityCursor[list]; }
};

// A progress function that moves a model progress as percent of 100; empty for none.
DxfProgressFn DxfProgressOf(CModelProgress* progress);
