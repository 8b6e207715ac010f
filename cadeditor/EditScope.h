#pragma once
// The drawing lock of one edit of the selection.
#include "drawing/DrawingModel.h"

// Holds the drawing lock; on an early way out (an exception) it also drops the open undo
// step, so a failed edit leaves no half-made step behind.
class CEditScope
{
public:
    explicit CEditScope(CDrawingModel* drawing) : m_drawing(drawing)
    {
        m_drawing->Lock();
        m_locked = true;
    }
    ~CEditScope()
    {
        Unlock();
        if (!m_done)
            m_drawing->ResetUndoStep();
    }
    CEditScope(const CEditScope&) = delete;
    CEditScope& operator=(const CEditScope&) = delete;
    void Unlock()
    {
        if (m_locked)
            m_drawing->Unlock();
        m_locked = false;
    }
    void Done() { m_done = true; }

private:
    CDrawingModel* m_drawing;
    bool m_locked = false;
    bool m_done = false;
};
