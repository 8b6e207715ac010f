/*
 * Measures, fits and lays out single-line text, attributes and text on a path. The setters fill
 * the data record, copy the style and set the type, then measure the string at a nominal height of
 * 100 and scale the result to the real height. Depending on the alignment, the fit changes the
 * width, the height or the width factor. Plain text and attributes then get their rotated frame as
 * the object's curve, while path text keeps a polyline to run along and an offset from it.
 * Measuring goes through one replaceable global measurer, so a change of measurer affects later
 * layouts only.
 */
#include "drawing/CadTextData.h"

#include "core/FileHelpers.h"
#include "core/FileString.h"
#include "core/FontRatioCache.h"
#include "core/Globals.h"
#include "dimensions/DimLinks.h"
#include "drawing/CadCurveUtil.h"
#include "drawing/CadObject.h"
#include "drawing/CadObjectRecord.h"
#include "geokernel/GeoCurve.h"
#include "geokernel/GeoMemory.h"
#include "platform/afx/BinaryIO.h"
#include "platform/afx/File.h"
#include "platform/afx/TextEncoding.h"
#include "platform/afx/Time.h"
#include "styles/DimStyle.h"

#include <QFont>
#include <QRawFont>
#include <QString>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace
{
constexpr double kPi = 3.14159265358979323846;

// The raw fonts of one face, weight and pixel size, made once.
const QRawFont& RawFont(const CString& face, bool bold, double pixelSize)
{
    // Entries are not removed, and a std::map keeps its elements in place on insertion, so the
    // returned references stay valid.
    static std::map<std::tuple<std::string, bool, int>, QRawFont> cache;
    // The size is keyed in 64ths of a pixel: 100 and 100.004 both give 6400 and share the font
    // made for whichever came first.
    const auto key = std::make_tuple(face.str(), bold, static_cast<int>(std::lround(pixelSize * 64)));
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    QFont font(QString::fromUtf8(face.GetString()));
    // QFont takes whole pixels, at least 1; the exact size is set on the raw font afterwards. For
    // 112.3 the font is made at 112 and the raw font then set to 112.3.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(bold ? QFont::Black : QFont::Normal);
    font.setItalic(false);
    font.setKerning(false);
    // Without merging, glyphs missing from the face are not borrowed from other fonts, so the
    // widths come from this face alone.
    font.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(font);
    if (raw.isValid())
        raw.setPixelSize(pixelSize);
    // An invalid font is stored too, so a face that failed is not looked up again.
    return cache.emplace(key, raw).first->second;
}

double FaceRatio(const CString& face)
{
    // A ratio outside 0.01 to 100, or one that is not a number, counts as 1 and leaves the height
    // unscaled.
    const double r = g_FontRatios.GetRatio(face.GetString());
    return r > 0.01 && r < 100 ? r : 1.0;
}

bool IsBold(const CTextStyle& s)
{
    return s.fontStyle == 1 || s.fontStyle == 3;
}

class CRawFontMeasurer : public CTextMeasurer
{
public:
    // The sign of n is ignored, and the face ratio turns the text height into pixels: n = -100
    // with a ratio of 1.12 measures at 112 px. The width is the plain sum of the glyph advances.
    // If the face gives no valid raw font, only the height is filled in.
    CTextExtent Measure(const CTextStyle& style, const CString& text, int n) override
    {
        CTextExtent e;
        const double px = std::fabs(n) * FaceRatio(style.fontName);
        const QRawFont& raw = RawFont(style.fontName, IsBold(style), px);
        e.height = px;
        if (!raw.isValid())
            return e;
        e.metrics.ascent = raw.ascent();
        e.metrics.descent = raw.descent();
        const QString s = QString::fromUtf8(text.GetString());
        const QList<quint32> glyphs = raw.glyphIndexesForString(s);
        const QList<QPointF> advances = raw.advancesForGlyphIndexes(glyphs);
        for (const QPointF& a : advances)
            e.width += a.x();
        return e;
    }
};

CRawFontMeasurer g_rawMeasurer;
CTextMeasurer* g_measurer = &g_rawMeasurer;

// The search goes on behind the inserted text, so a replacement is not itself replaced: six
// percent signs with "%%%" to "%" give two. An empty search string must not be passed, as it would
// match without end.
void ReplaceAll(std::string* s, const std::string& from, const std::string& to)
{
    size_t at = 0;
    while ((at = s->find(from, at)) != std::string::npos)
    {
        s->replace(at, from.size(), to);
        at += to.size();
    }
}

// Only the lower-case code is looked for; ReplaceTextCodes turns the capital one into it.
bool HasUnderlineCodes(const CString& s)
{
    return s.str().find("%%u") != std::string::npos;
}

// Anchor offset x of an alignment (0, -W/2 or -W).
double AlignXFactor(int a)
{
    switch (a)
    {
    case 3:
    case 4:
    case 8:
    case 11:
    case 14:
        return -0.5;
    case 5:
    case 9:
    case 12:
    case 15:
        return -1.0;
    default:
        return 0.0;
    }
}

// Lower edge of the box below the insertion point, in heights (needs A and D).
double BoxBottomFactor(int a, double A, double D)
{
    // The baseline lies D above the lower edge. With A = 0.9 and D = 0.2, alignments 7 to 9 give
    // -1.1, which puts the top of the ascent at the insertion point, 10 to 12 give -0.65, which
    // puts half the ascent there, and the default -0.2 puts the baseline there.
    switch (a)
    {
    case 4:
        return -(D + 0.4 * A);
    case 7:
    case 8:
    case 9:
        return -(D + A);
    case 10:
    case 11:
    case 12:
        return -(D + 0.5 * A);
    case 13:
    case 14:
    case 15:
        return 0.0;
    default:
        return -D;
    }
}

double AnchorYFactor(int a, double A)
{
    if (a == 4)
        return -0.4 * A;
    if (a >= 10 && a <= 12)
        return -0.5 * A;
    return 0.0;
}

// The common fields of text and attribute records.
struct TextFields
{
    // The pointers lead into the object's data record and are valid only until that record is
    // replaced.
    CString* text;
    VERTEX* insertion;
    VERTEX* anchor;
    double* rotation;
    double* width;
    std::int32_t* alignment;
    CTextStyle* style;
};

// For an attribute the text field is its tag. The output is filled only when the result is true.
bool FieldsOf(const CCadObject& o, TextFields* f)
{
    if (o.type == CAD_OBJ_TEXT || o.type == CAD_OBJ_PATH_TEXT)
    {
        auto* d = dynamic_cast<CCadTextData*>(o.data.get());
        if (!d)
            return false;
        *f = {&d->text, &d->insertion, &d->anchor, &d->rotation, &d->width, &d->alignment, &d->style};
        return true;
    }
    if (o.type == CAD_OBJ_ATTRIBUTE)
    {
        auto* d = dynamic_cast<CCadAttributeData*>(o.data.get());
        if (!d)
            return false;
        *f = {&d->tag, &d->insertion, &d->anchor, &d->rotation, &d->width, &d->alignment, &d->style};
        return true;
    }
    return false;
}

// The height is left out on purpose of the copy: each caller decides it separately, with its own
// fallback.
void CopyStyleValues(CTextStyle* to, const CTextStyle& from)
{
    to->name = from.name;
    to->fontName = from.fontName;
    to->fontStyle = from.fontStyle;
    to->backwards = from.backwards;
    to->upsideDown = from.upsideDown;
    to->widthFactor = from.widthFactor;
    to->obliqueAngle = from.obliqueAngle;
}

// Fitting of one measurement (width w at height n) into the fields.
void FitFields(const TextFields& f, double w, int n)
{
    // k scales the measurement to the real height; n must not be 0. With H = 5, n = 100 and w =
    // 400, k is 0.05 and the natural width is 20. The cases below use these numbers with a width
    // factor of 1.
    const double H = f.style->height;
    const double k = std::fabs(H / n);
    switch (*f.alignment)
    {
    // The width is given and the height follows: for a width of 40 it becomes 5 * 40 / 20 = 10.
    // Empty text has no width to divide by and keeps its height.
    case 0:
        if (k * w > 1e-12 && std::fabs(f.style->widthFactor) > 1e-12)
            f.style->height = static_cast<float>(H * *f.width / (k * w) / f.style->widthFactor);
        break;
    // Width and height are both given and the letters are stretched: for a width of 40 the factor
    // becomes 2.
    case 1:
        if (k * w > 1e-12)
            f.style->widthFactor = static_cast<float>(*f.width / (k * w));
        break;
    case 6:
        break;
    // The text decides the width, here 20, replacing the stored one.
    default:
        *f.width = k * f.style->widthFactor * w;
        break;
    }
}

// Rotates a local offset about a point and adds it; the vertex starts as a copy of that point, so
// its other members carry over.
VERTEX Turned(double x, double y, double angle, const VERTEX& at)
{
    VERTEX v = at;
    v.x = at.x + x * std::cos(angle) - y * std::sin(angle);
    v.y = at.y + x * std::sin(angle) + y * std::cos(angle);
    return v;
}
} // namespace

// Null selects the built-in measurer and is also returned when that one was active, so passing the
// result back restores the earlier state. The pointer is kept without ownership and must outlive
// its use.
CTextMeasurer* SetTextMeasurer(CTextMeasurer* measurer)
{
    CTextMeasurer* before = g_measurer == &g_rawMeasurer ? nullptr : g_measurer;
    g_measurer = measurer ? measurer : &g_rawMeasurer;
    return before;
}

// Symbols are inserted as UTF-8. The letter codes go before the triple percent sign, so "%%%d"
// becomes a percent sign and a degree sign. The underline code stays in the text, in lower case,
// for HasUnderlineCodes and StripUnderlineCodes.
CString ReplaceTextCodes(const CString& text)
{
    std::string s = text.str();
    ReplaceAll(&s, "%%d", "\xC2\xB0");
    ReplaceAll(&s, "%%D", "\xC2\xB0");
    ReplaceAll(&s, "%%p", "\xC2\xB1");
    ReplaceAll(&s, "%%P", "\xC2\xB1");
    ReplaceAll(&s, "%%c", "\xC3\xB8");
    ReplaceAll(&s, "%%C", "\xC3\xB8");
    ReplaceAll(&s, "%%%", "%");
    ReplaceAll(&s, "%%U", "%%u");
    return CString(s);
}

CString StripUnderlineCodes(const CString& text)
{
    std::string s = text.str();
    ReplaceAll(&s, "%%u", "");
    return CString(s);
}

// Underline codes are not drawn as characters, so they must not add to the width.
CTextExtent MeasureText(const CTextStyle& style, const CString& text, int fontHeight)
{
    return g_measurer->Measure(style, StripUnderlineCodes(text), fontHeight);
}

// Measures an empty string at height 100 and divides by 100, which gives fractions of the text
// height.
void GetFontAscentDescent(const CString& fontName, double* ascent, double* descent)
{
    CTextStyle style;
    style.fontName = fontName;
    const CTextExtent e = g_measurer->Measure(style, CString(), 100);
    *ascent = e.metrics.ascent / 100;
    *descent = e.metrics.descent / 100;
}

// "12.500" becomes "12.5" and "3.000" becomes "3". Text without a point is returned as it is, or
// "100" would lose its zeros.
CString TrimNumberZeros(const CString& value)
{
    std::string s = value.str();
    if (s.find('.') == std::string::npos)
        return value;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.')
        s.pop_back();
    return CString(s);
}

// The tests are in order of precedence: an invisible attribute gives empty text, one not using its
// value shows the tag, and only then does the value format count.
CString GetAttributeDisplayText(const CCadAttributeData& a)
{
    if (a.invisible == 1)
        return CString();
    if (a.useValue != 1)
        return a.tag;
    if (a.valueFormat == 2)
        return TrimNumberZeros(a.value);
    if (a.valueFormat == 3)
    {
        const QDate date = ParseDateUS(a.value);
        if (!date.isValid())
            return a.value;
        // The format is strftime's, as the system's date settings give it.
        const CTime noon(date.year(), date.month(), date.day(), 12, 0, 0);
        // Without a configured format the locale's own date form is used; if formatting yields
        // nothing, the raw value is shown.
        const CString shown = noon.Format(g_strDateFormat.IsEmpty() ? "%x" : g_strDateFormat.GetString());
        return shown.IsEmpty() ? a.value : shown;
    }
    return a.value;
}

// ---- attribute body ----

void CCadAttributeData::Write(CFile* f) const
{
    // The order and widths of these writes are the file layout, and Read must follow them exactly.
    // Only x and y of the two points are stored.
    WriteCFileString(f, tag);
    WriteCFileString(f, prompt);
    WriteCFileString(f, value);
    WriteByte(*f, useValue);
    WriteByte(*f, invisible);
    WriteByte(*f, constant);
    WriteByte(*f, flag4);
    WriteByte(*f, flag5);
    WriteWord(*f, static_cast<WORD>(valueFormat));
    WriteWord(*f, static_cast<WORD>(spare));
    WriteDouble(*f, insertion.x);
    WriteDouble(*f, insertion.y);
    WriteDouble(*f, anchor.x);
    WriteDouble(*f, anchor.y);
    WriteDouble(*f, rotation);
    WriteDouble(*f, width);
    WriteInt32(*f, alignment);
    style.Write(f, TRUE);
}

void CCadAttributeData::Read(CFile* f)
{
    tag = CString(DecodeFileText(ReadCFileString(f).str()));
    prompt = CString(DecodeFileText(ReadCFileString(f).str()));
    value = CString(DecodeFileText(ReadCFileString(f).str()));
    useValue = ReadByte(*f);
    invisible = ReadByte(*f);
    constant = ReadByte(*f);
    flag4 = ReadByte(*f);
    flag5 = ReadByte(*f);
    valueFormat = static_cast<std::int16_t>(ReadWord(*f));
    spare = static_cast<std::int16_t>(ReadWord(*f));
    insertion.x = ReadDouble(*f);
    insertion.y = ReadDouble(*f);
    anchor.x = ReadDouble(*f);
    anchor.y = ReadDouble(*f);
    rotation = ReadDouble(*f);
    width = ReadDouble(*f);
    alignment = ReadInt32(*f);
    // The style reader has reported its own damage.
    if (!style.Read(f, TRUE))
        throw CCadRecordRefused{};
}

// ---- the entity's text operations ----

CCadTextData* CCadObject::GetTextData() const
{
    return type == CAD_OBJ_TEXT || type == CAD_OBJ_PATH_TEXT ? dynamic_cast<CCadTextData*>(data.get())
                                                             : nullptr;
}

CCadAttributeData* CCadObject::GetAttributeData() const
{
    return type == CAD_OBJ_ATTRIBUTE ? dynamic_cast<CCadAttributeData*>(data.get()) : nullptr;
}

BOOL CCadObject::IsConstantAttribute() const
{
    CCadAttributeData* a = GetAttributeData();
    return a && a->constant == 1;
}

void CCadObject::SetText(const CString& text, VERTEX insertion, double rotation, double width, int alignment,
                         double height, const CTextStyle& style)
{
    ClearGeometry();
    // An existing text record is reused, so a path text can become plain text without a new
    // record.
    if (!dynamic_cast<CCadTextData*>(data.get()))
        data = std::make_unique<CCadTextData>();
    auto* d = static_cast<CCadTextData*>(data.get());
    d->text = ReplaceTextCodes(text);
    d->insertion = insertion;
    d->rotation = rotation;
    d->width = width;
    d->alignment = alignment;
    CopyStyleValues(&d->style, style);
    // A height below 1e-7, negative ones included, is replaced by the default text height.
    d->style.height = static_cast<float>(height < 1e-7 ? g_DefaultTextHeight : height);
    // The type has to be set before the geometry update, which returns at once for other kinds.
    type = CAD_OBJ_TEXT;
    UpdateTextGeometry();
    Touched();
}

// The tag is stored as given, without replacing codes. useValue and flag4 are not arguments: a
// reused record keeps the values it had.
void CCadObject::SetAttribute(const CString& tag, const CString& prompt, const CString& value, BYTE invisible,
                              BYTE constant, BYTE flag5, short valueFormat, short spare, VERTEX insertion,
                              double rotation, double width, int alignment, double height,
                              const CTextStyle& style)
{
    ClearGeometry();
    if (!dynamic_cast<CCadAttributeData*>(data.get()))
        data = std::make_unique<CCadAttributeData>();
    auto* a = static_cast<CCadAttributeData*>(data.get());
    a->tag = tag;
    a->prompt = prompt;
    a->value = value;
    a->invisible = invisible;
    a->constant = constant;
    a->flag5 = flag5;
    a->valueFormat = valueFormat;
    a->spare = spare;
    a->insertion = insertion;
    a->rotation = rotation;
    a->width = width;
    a->alignment = alignment;
    CopyStyleValues(&a->style, style);
    a->style.height = static_cast<float>(height < 1e-7 ? g_DefaultTextHeight : height);
    type = CAD_OBJ_ATTRIBUTE;
    UpdateTextGeometry();
    Touched();
}

void CCadObject::SetPathText(const CString& text, double height, int alignment, const CTextStyle& style,
                             const CCadObject& pathSource)
{
    std::unique_ptr<CCadObject> source;
    const CCadObject* src = &pathSource;
    // An object may serve as its own path source; it is cloned first, since ClearGeometry would
    // otherwise take the curve before it is read.
    if (src == this)
    {
        source = Clone();
        src = source.get();
    }
    ClearGeometry();
    if (!dynamic_cast<CCadTextData*>(data.get()))
        data = std::make_unique<CCadTextData>();
    auto* d = static_cast<CCadTextData*>(data.get());
    d->text = StripUnderlineCodes(ReplaceTextCodes(text));
    d->alignment = alignment;
    d->rotation = 0.0;
    CopyStyleValues(&d->style, style);
    d->style.height = static_cast<float>(height < 1e-7 ? g_DefaultTextHeight : height);
    type = CAD_OBJ_PATH_TEXT;
    // The path comes before the layout, which needs its length. If the source gives no path, the
    // layout works with a length of 0.
    SetTextPath(*src);
    UpdatePathTextLayout();
    Touched();
}

void CCadObject::SetTextString(const CString& text)
{
    // Attributes have no text record here and are left unchanged.
    CCadTextData* d = GetTextData();
    if (!d)
        return;
    d->text = ReplaceTextCodes(text);
    if (type == CAD_OBJ_PATH_TEXT)
        UpdatePathTextLayout();
    else
        UpdateTextGeometry();
    InvalidateCache();
}

CString CCadObject::GetText() const
{
    if (CCadTextData* d = GetTextData())
        return d->text;
    if (CCadAttributeData* a = GetAttributeData())
        return a->tag;
    return CString();
}

BOOL CCadObject::HasTextStyle() const
{
    return type == CAD_OBJ_TEXT || type == CAD_OBJ_PATH_TEXT || (type >= 17 && type <= 23) ||
           type == CAD_OBJ_ATTRIBUTE;
}

// The result points into the object's own data. Writing through it does not refit the text;
// SetTextStyle does both.
CTextStyle* CCadObject::GetTextStyle() const
{
    if (CCadTextData* d = GetTextData())
        return &d->style;
    if (CCadAttributeData* a = GetAttributeData())
        return &a->style;
    if (CDimStyle* s = GetDimStyle(*this))
        return &s->textStyle;
    return nullptr;
}

CString CCadObject::GetTextStyleName() const
{
    CTextStyle* s = GetTextStyle();
    return s ? s->name : CString();
}

void CCadObject::SetTextStyle(const CTextStyle& style)
{
    CTextStyle* s = GetTextStyle();
    if (!s)
        return;
    auto copyInto = [&](CTextStyle* to)
    {
        // The height comes from the new style if it has one, else the old height stays, else the
        // default applies. A style of height 0 put on a text of height 2.5 leaves 2.5.
        const float before = to->height;
        CopyStyleValues(to, style);
        to->height = style.height >= 1e-7
                         ? style.height
                         : (before >= 1e-7 ? before : static_cast<float>(g_DefaultTextHeight));
    };
    if (IsDimension(*this))
    {
        // Into a copy of the dimension's style, which the dimension then takes and rebuilds from.
        std::unique_ptr<CDimStyle> dim = GetDimStyle(*this)->Clone();
        copyInto(&dim->textStyle);
        SetDimStyle(*this, dim.get());
        return;
    }
    copyInto(s);
    if (type == CAD_OBJ_PATH_TEXT)
        UpdatePathTextLayout();
    else
        UpdateTextGeometry();
    InvalidateCache();
}

// Changes the record's width, height or width factor through FitFields. A zero fontHeight is
// turned away because the fit divides by it; metrics may be null. Path text is excluded, as it is
// fitted to its path instead.
void CCadObject::ApplyTextFit(int fontHeight, CTextMetrics* metrics)
{
    TextFields f;
    if ((type != CAD_OBJ_TEXT && type != CAD_OBJ_ATTRIBUTE) || !FieldsOf(*this, &f) || fontHeight == 0)
        return;
    const CTextExtent e = MeasureText(*f.style, *f.text, fontHeight);
    if (metrics)
        *metrics = e.metrics;
    FitFields(f, e.width, fontHeight);
}

void CCadObject::UpdateTextGeometry()
{
    TextFields f;
    if ((type != CAD_OBJ_TEXT && type != CAD_OBJ_ATTRIBUTE) || !FieldsOf(*this, &f))
        return;
    CTextMetrics m;
    // The fit must run before H and W are read, because it may change either. At height 100 the
    // ascent and descent divided by 100 are fractions of the text height.
    ApplyTextFit(100, &m);
    const double A = m.ascent / 100, D = m.descent / 100;
    const double H = f.style->height;
    const double W = *f.width;
    const int a = *f.alignment;
    double x0 = AlignXFactor(a) * W;
    double y0 = BoxBottomFactor(a, A, D) * H;
    // The anchor moves sideways with the alignment only for text with underline codes; otherwise
    // it keeps the insertion point's x before rotation.
    double ax = HasUnderlineCodes(*f.text) ? AlignXFactor(a) * W : 0.0;
    double ay = AnchorYFactor(a, A) * H;
    // The frame reaches from the descent up to the full height: for D = 0.2 and H = 10 it is 12
    // high, from -2 to 10 when the baseline is at the insertion point.
    double bw = W, bh = (1 + D) * H;
    // Mirroring is about the insertion point, not the frame's middle. Right-aligned text of width
    // 40 has x0 = -40; turned round, it starts at 40 and runs back to 0. Upside-down text does the
    // same in y.
    if (f.style->backwards)
    {
        x0 = -x0;
        ax = -ax;
        bw = -bw;
    }
    if (f.style->upsideDown)
    {
        y0 = -y0;
        ay = -ay;
        bh = -bh;
    }
    const double r = *f.rotation;
    *f.anchor = Turned(ax, ay, r, *f.insertion);
    const VERTEX c0 = Turned(x0, y0, r, *f.insertion);
    const VERTEX c1 = Turned(x0 + bw, y0, r, *f.insertion);
    const VERTEX c2 = Turned(x0 + bw, y0 + bh, r, *f.insertion);
    const VERTEX c3 = Turned(x0, y0 + bh, r, *f.insertion);
    GeoCurve* box = GeoPolylineNew({c0.x, c0.y});
    if (!box)
        return;
    GeoPolylineLineTo(box, {c1.x, c1.y});
    GeoPolylineLineTo(box, {c2.x, c2.y});
    GeoPolylineLineTo(box, {c3.x, c3.y});
    GeoPolylineLineTo(box, {c0.x, c0.y});
    GeoCurveUpdateBox(box);
    curve.reset(box);
    // The derived curve and the display caches belong to the former frame and go with it.
    derivedCurve.reset();
    DropDisplayCaches();
}

// Makes an own polyline from the source's shape, so later changes to the source do not reach this
// text. Returns FALSE and leaves no curve if the source's kind or geometry gives no polyline.
BOOL CCadObject::SetTextPath(const CCadObject& source)
{
    auto& src = const_cast<CCadObject&>(source);
    GeoCurve* made = nullptr;
    switch (src.type)
    {
    case CAD_OBJ_LINE:
    {
        GeoPoint a, b;
        if (src.curve && GeoCurveStartPoint(src.curve.get(), &a) && GeoCurveEndPoint(src.curve.get(), &b))
        {
            made = GeoPolylineNew(a);
            if (made)
                GeoPolylineLineTo(made, b);
        }
        break;
    }
    case CAD_OBJ_ARC:
    case CAD_OBJ_POLYLINE:
    case CAD_OBJ_REGION:
    case CAD_OBJ_TEXT:
    case CAD_OBJ_PATH_TEXT:
        if (GeoCurve* g = src.GetGeometry(0))
            made = GeoCurveCopy(g);
        break;
    case CAD_OBJ_CIRCLE:
    {
        GeoPoint c{0, 0};
        double r = 0, s0 = 0, sw = 0;
        int orientation = 0;
        if (src.curve && GeoArcGetData(src.curve.get(), &c, &r, &s0, &sw, &orientation) && r > 0)
        {
            // A circle becomes two half arcs, starting at its rightmost point and passing the top
            // first, which fixes where the text begins and which way it runs.
            made = GeoPolylineNew({c.x + r, c.y});
            if (made)
            {
                GeoPolylineArcTo(made, {c.x, c.y + r}, {c.x - r, c.y});
                GeoPolylineArcTo(made, {c.x, c.y - r}, {c.x + r, c.y});
            }
        }
        break;
    }
    case CAD_OBJ_SPLINE:
    case CAD_OBJ_ELLIPSE:
    case CAD_OBJ_ELLIPTICAL_ARC:
    case CAD_OBJ_SMART_SHAPE:
    {
        GeoCurve* g = src.type == CAD_OBJ_SMART_SHAPE ? src.GetGeometry(0) : src.curve.get();
        GeoCurve* built =
            g ? (src.type == CAD_OBJ_SMART_SHAPE ? GeoCurveCopy(g) : src.BuildDerivedCurve(g)) : nullptr;
        if (built)
        {
            // These curves are turned into arcs within the drawing tolerance by a temporary
            // object; DetachCurve takes the result out before that object is destroyed.
            CCadObject tmp;
            tmp.SetCurve(built, FALSE, CAD_OBJ_POLYLINE);
            tmp.FitArcs(CadTolerance(), nullptr, FALSE);
            made = tmp.DetachCurve();
        }
        break;
    }
    default:
        break;
    }
    if (made && made->type == GEO_ARC)
    {
        // A single arc: the path is walked as a polyline of its one segment.
        GeoPoint c{0, 0}, p1, p2, mid;
        double r = 0, s0 = 0, sw = 0;
        int orientation = 0;
        GeoCurve* poly = nullptr;
        if (GeoArcGetData(made, &c, &r, &s0, &sw, &orientation) && GeoCurveStartPoint(made, &p1) &&
            GeoCurveEndPoint(made, &p2) && GeoCurveMiddlePoint(made, &mid))
        {
            poly = GeoPolylineNew(p1);
            if (poly)
                GeoPolylineArcTo(poly, mid, p2);
        }
        // The single arc is freed whether or not the polyline was made; on failure the path ends
        // up null.
        GeoCurveFree(made);
        made = poly;
    }
    else if (made && made->type != GEO_POLYLINE)
    {
        GeoCurveFree(made);
        made = nullptr;
    }
    if (made)
        GeoCurveUpdateBox(made);
    curve.reset(made);
    derivedCurve.reset();
    DropDisplayCaches();
    return made != nullptr;
}

CTextExtent CCadObject::MeasurePathText(int fontHeight)
{
    CCadTextData* d = GetTextData();
    return d ? MeasureText(d->style, d->text, fontHeight) : CTextExtent{};
}

void CCadObject::UpdatePathTextLayout()
{
    CCadTextData* d = GetTextData();
    if (!d || type != CAD_OBJ_PATH_TEXT)
        return;
    const CTextExtent e = MeasureText(d->style, d->text, 100);
    const double A = e.metrics.ascent / 100, D = e.metrics.descent / 100;
    // Without a path the available length is 0.
    const double P = curve ? GeoCurveLength(curve.get()) : 0.0;
    const int a = d->alignment;
    // Read before the fit. That fit changes the height for alignment 0 only, which has no offset,
    // so the value still holds in the offsets below.
    const double H = d->style.height;
    TextFields f{&d->text, &d->insertion, &d->anchor, &d->rotation, &d->width, &d->alignment, &d->style};
    if (a == 0 || a == 1)
    {
        // The path length plays the part of the given width. On a path of 100, text of height 5
        // with a natural width of 20 and a factor of 1 grows to height 25 with alignment 0, or
        // gets a factor of 5 with alignment 1.
        d->width = P;
        FitFields(f, e.width, 100);
    }
    else if (a == 6)
        d->width = P;
    else
        d->width = std::min(P, std::fabs(H / 100) * d->style.widthFactor * e.width);
    // Shift of the baseline across the path. With A = 0.9, D = 0.2 and H = 10, alignments 10 to 12
    // give -4.5 and 13 to 15 give 2; the remaining ones except 4 put the baseline on the path.
    double offset = 0.0;
    if (a == 4)
        offset = -0.4 * A * H;
    else if (a >= 10 && a <= 12)
        offset = -0.5 * A * H;
    else if (a >= 13 && a <= 15)
        offset = D * H;
    if (d->style.upsideDown)
        offset = -offset;
    // For path text the anchor is not a drawing position: x is 0 and y carries the offset from the
    // path.
    d->anchor.x = 0.0;
    d->anchor.y = offset;
    DropDisplayCaches();
}
