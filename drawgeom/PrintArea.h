#pragma once
// The print area entity (kind 28): a print layout kept in the drawing, its record, the
// rebuilding of its outline, its page tiles and its drawing.
#include "core/RectD.h"
#include "core/VertexList.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectData.h"
#include "drawing/CadObjectRecord.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/String.h"

#include <QPageLayout>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CFile;
class CCadDC;
class CCadObject;

class CGVKCurves;

// The stored printer settings: the first 148 bytes of a printer's device mode, kept as
// they were read. The fields the print areas use are read and written in place.
class CPrinterSettingsRecord
{
public:
    static constexpr int kSize = 148;
    std::array<BYTE, kSize> bytes{};

    // dmOrientation: 1 portrait, 2 landscape.
    int GetOrientation() const;
    void SetOrientation(int orientation);
    // dmPaperSize, dmPaperLength and dmPaperWidth (0.1 mm).
    int GetPaperSize() const;
    int GetPaperLength() const;
    int GetPaperWidth() const;
    void SetPaper(int paperSize, int lengthTenthMm, int widthTenthMm);
    int GetCopies() const;
    // dmDeviceName and dmFormName: 32 bytes each, zero-terminated when shorter.
    CString GetDeviceName() const;
    void SetDeviceName(const char* name);
    CString GetFormName() const;
    void SetFormName(const char* name);
    // dmPrintQuality: dots per inch, or -1 draft .. -4 high.
    int GetPrintQuality() const;
    void SetPrintQuality(int quality);
    // dmColor: 1 monochrome, 2 colour.
    int GetColor() const;
    void SetColor(int color);
    // The printer's own settings: the fields from orientation to collation, the form
    // name, the log pixels and the bits-per-pixel, pixel width and height fields.
    void CopyPrinterFields(const CPrinterSettingsRecord& from);
    QPageLayout ToPageLayout() const;
    void FromPageLayout(const QPageLayout& layout);

private:
    int Short(int offset) const;
    void SetShort(int offset, int value);
};

class CPrintAreaData : public CCadObjectData
{
public:
    CPrintAreaData();
    ~CPrintAreaData() override;
    CPrintAreaData(const CPrintAreaData& other);
    std::unique_ptr<CCadObjectData> Clone() const override;
    void DropDisplayCaches() override;

    void Copy(const CPrintAreaData& other);
    void Write(CFile& file) const;
    // The body at the file's position; a body longer than the bytes left (or a string
    // running past them) throws the invalid-file exception and leaves the record as it was.
    void Read(CFile& file);

    double ToDrawingScale(double paperLength) const;
    double ToPaperScale(double drawingLength) const;
    void GetRasterPixelSize(int* w, int* h, int* marginX, int* marginY) const;
    // The printer's page in mm; without a printer 100 x 100 landscape and message 63890.
    void GetPrinterPage(double* width, double* height, BOOL* landscape) const;

    CString name;
    CString description;
    BYTE flag = 1;
    BYTE fitExtents = 1;
    BYTE current = 1;
    CString formatName;
    BYTE spareByte = 0;
    double paperWidth = 0;
    double paperHeight = 0;
    VERTEX centre{};
    double rotation = 0;
    BYTE clip = 1;
    BYTE centred = 1;
    double leftMargin = 0;
    double bottomMargin = 0;
    double scale = 1.0;
    double paperScale = 1.0;
    double overlapX = 10.0;
    double overlapY = 10.0;
    BYTE fanfold = 0;
    BYTE tileMarkers = 1;
    BYTE firstCellTopLeft = 1;
    CPrinterSettingsRecord printerSettings;
    BYTE rasterOutput = 0;
    CString rasterFileName;
    CString rasterFileType = "tif";
    std::int16_t rasterColors = 3;
    std::int16_t rasterDpi = 150;
    double rasterMarginX = 10.0;
    double rasterMarginY = 10.0;
    BYTE forceBlack = 0;
    // Page outlines of the tiling; run time only, never stored.
    std::unique_ptr<CGVKCurves> tiles;
};

// The object record body of a print area: the outline as curve record, then the data.
extern const CadRecordBody kPrintAreaRecordBody;

// The type drawing of a print area; 1 when drawn.
int DrawPrintArea(CCadObject* area, CCadDC* dc);

// Every print area brought up to date; afterwards exactly one of them is current (the
// first current one, else the first).
void UpdatePrintAreas(const std::vector<CCadObject*>& objects, CGVKCurves* drawing, CCadDC* dc);
