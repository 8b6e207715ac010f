#pragma once
// What the printing of the CAD view asks of the system: the application's printer, the
// print dialog, the images of bands and raster files, the print settings sheet, the preview
// window and the typed command. Tests install their own; the defaults use the real ones.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>

class CMultiPagePreviewView;
class CStampaSheet;
class CViewCad;
class QPrinter;

struct CCadPrintHooks
{
    // The application's printer; null when there is none.
    std::function<QPrinter*()> printer;
    // The print dialog over the printer with the pages 1 .. count; true with the chosen
    // range on OK.
    std::function<bool(QPrinter* printer, int count, int* from, int* to)> printDialog;
    // An image of the size and format; null when it cannot be had.
    std::function<QImage(QSize size, QImage::Format format)> makeImage;
    // Runs the print settings sheet modally; its result (IDOK or IDCANCEL).
    std::function<INT_PTR(CStampaSheet& sheet)> runSheet;
    // Shows the preview window (the view keeps it).
    std::function<void(CMultiPagePreviewView* preview)> showPreview;
    // Types the word into the view's command pane and runs it.
    std::function<void(CViewCad* view, const CString& word)> typeCommand;
    // Bits per pixel of the screen the bands are made for.
    std::function<int()> screenDepth;
};

// The hooks in force.
CCadPrintHooks& CadPrintHooks();
// Puts the defaults back.
void ResetCadPrintHooks();

// The largest raster image, in bytes of its pixels, that a print to a file makes. Above it
// the image counts as one the system cannot make: on Linux a huge allocation may succeed
// and fail only when its pages are touched.
inline constexpr std::int64_t kMaxRasterBytes = std::int64_t(1) << 31;
