/*
 * Gives the viewer tests a visible preview with a fitted drawing, and helpers that convert between
 * viewport pixels and world points. SetUp replaces the global data folder and unit helper before
 * the viewer exists, and TearDown puts them back after deleting it. Tests call the viewer's mouse
 * handlers directly and find its notifications to the owner in m_messages.
 */
#pragma once
// A dialog with a placeholder and a drawing preview laid over it, a drawing of a few lines
// and a program INI of its own.
#include "controls/ChildCadViewer.h"
#include "controls/ViewerSeams.h"
#include "core/DialUnitaMisura.h"
#include "core/Globals.h"
#include "drawing/CadDrawing.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectKinds.h"
#include "drawing/GVKCurves.h"
#include "tests/support/CadTestSupport.h"
#include "tests/support/TempDir.h"

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QTest>

#include <memory>

// Lines of the drawing: a 100 x 60 frame and its diagonal.
inline std::unique_ptr<CCadDrawing> MakeFrameDrawing(bool withObjects = true)
{
    auto drawing = std::make_unique<CCadDrawing>();
    drawing->curves = std::make_unique<CGVKCurves>();
    // Without objects the drawing still has a curve container, but an empty one.
    if (withObjects)
    {
        const VERTEX p[] = {{0, 0, 1}, {100, 0, 1}, {100, 60, 1}, {0, 60, 1}};
        // The modulo joins the last corner to the first, which closes the frame.
        for (int i = 0; i < 4; ++i)
            drawing->curves->AddNew()->SetLine(p[i], p[(i + 1) % 4], CAD_OBJ_LINE);
        drawing->curves->AddNew()->SetLine(p[0], p[2], CAD_OBJ_LINE);
    }
    return drawing;
}

class ViewerTest : public CadTest
{
protected:
    void SetUp() override
    {
        m_savedFolder = g_strUserDataFolder;
        g_strUserDataFolder = m_dir.path().c_str();
        m_savedUnit = g_pUnitHelper;
        m_unit.SetUnitCode(CDialUnitaMisura::kMillimetres);
        g_pUnitHelper = &m_unit;
        CChildCadViewer::s_dRadialSnapStepMM = 1.0;
        m_dialog.resize(420, 320);
        auto* placeholder = new QLabel(&m_dialog);
        // PlaceOnControl(1100) finds the label by this name and takes over its place.
        placeholder->setObjectName("1100");
        placeholder->setGeometry(10, 10, 400, 300);
        placeholder->hide();
        m_viewer = new CChildCadViewer(&m_dialog);
        m_viewer->m_notify = [this](UINT m) { m_messages.push_back(m); };
        m_dialog.show();
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
        ASSERT_TRUE(m_viewer->PlaceOnControl(1100));
        m_drawing = MakeFrameDrawing(WithObjects());
        m_viewer->m_pDrawing = m_drawing.get();
        // Needs the drawing in place, as its extent is what gets fitted.
        m_viewer->ZoomFit();
        Paint();
    }
    void TearDown() override
    {
        // The viewer holds a bare pointer to m_drawing, which is destroyed before m_dialog. Left
        // to the dialog, the viewer would outlive its drawing. Deleting it here also removes it
        // from the dialog's children.
        delete m_viewer;
        g_pUnitHelper = m_savedUnit;
        g_strUserDataFolder = m_savedFolder;
    }
    // A derived fixture can return false for an empty drawing. The override takes effect because
    // the call comes from SetUp, not from a constructor.
    virtual bool WithObjects() const { return true; }

    QImage Paint()
    {
        QImage image(m_viewer->viewport()->size(), QImage::Format_RGB32);
        m_viewer->RenderTo(image);
        return image;
    }
    // The viewport pixel of a world point.
    QPoint Pixel(double x, double y) const
    {
        const QPoint pos = m_viewer->GetScrollPosition();
        return {m_viewer->m_mapping.ToPixelX(x) - pos.x(), m_viewer->m_mapping.ToPixelY(y) - pos.y()};
    }
    // Goes the opposite way to Pixel, so tests can state a position in pixels and derive the
    // expected world values.
    VERTEX World(QPoint pixel) const
    {
        VERTEX v;
        m_viewer->ClientToWorld(pixel.x(), pixel.y(), &v.x, &v.y);
        return v;
    }
    // One click picks a control point up and the next drops it, so a drag is two calls of this and
    // not a held button.
    void Click(QPoint pixel)
    {
        m_viewer->OnMouseMove(pixel, false, false);
        m_viewer->OnLButtonDown(pixel);
        m_viewer->OnLButtonUp(pixel, false);
    }

    TempDir m_dir;
    CString m_savedFolder;
    CDialUnitaMisura* m_savedUnit = nullptr;
    CDialUnitaMisura m_unit;
    QDialog m_dialog;
    CChildCadViewer* m_viewer = nullptr;
    std::unique_ptr<CCadDrawing> m_drawing;
    std::vector<UINT> m_messages;
};
