// Object records of raster images and rich-text boxes: bodies put together by hand from the
// record layout, read, checked and written back; every one cut at every length fails the
// block read with one message and no entity.
#include "RecordBytes.h"
#include "TempDir.h"

#include "core/Globals.h"
#include "core/Opzioni.h"
#include "drawing/CadObject.h"
#include "drawing/CadRasterData.h"
#include "drawing/CadRichTextData.h"
#include "geokernel/GeoCurve.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <array>
#include <cmath>
#include <functional>

namespace
{
// The records are counted from the list, and no tables are written because the reading container
// borrows those of its owner.
Bytes Block(const std::vector<Bytes>& records)
{
    Bytes b = layout::Units("V0.03");
    b.I32(static_cast<std::int32_t>(records.size()));
    for (const Bytes& r : records)
        b.Add(r);
    return b;
}

// The outline a box of centre (x, y) and size w x h, not turned, is rebuilt to.
Bytes Frame(double x, double y, double w, double h)
{
    // For centre (10, 20) and size 40 x 30 this gives left -10, right 30, top 35 and bottom 5. The
    // vertices start at the top left, run clockwise and close on the first. The order matters: a
    // case that compares bytes passes only if the rebuilt outline has the same vertices in the
    // same sequence.
    const double l = x - w / 2, r = x + w / 2, t = y + h / 2, b = y - h / 2;
    Bytes c;
    c.Pt(l, t).I32(5);
    for (auto p : std::vector<std::array<double, 2>>{{l, t}, {r, t}, {r, b}, {l, b}, {l, t}})
        c.F64(p[0]).F64(p[1]).F64(0);
    c.F64(l).F64(b).F64(r).F64(t);
    return c;
}

// Makes a 4 x 2 picture in which every pixel has its own colour, so a swapped row or column would
// be noticed. Pixel (3, 1) is (60 * 3, 100 * 1, 200) = (180, 100, 200).
std::string Encoded(const char* format)
{
    QImage img(4, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, qRgb(60 * x, 100 * y, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes.toStdString();
}

// Raster body: insertion, width, height, rotation, path, embedded, the keep-proportions
// int, the image bytes when embedded, the transform (1: identity).
Bytes RasterBody(const std::string& path, std::int32_t embedded, std::int32_t keep, const std::string& image)
{
    // The image text is written only for an embedded picture. For a linked one the transform byte
    // comes straight after the keep-proportions number, so an image passed with embedded 0 is
    // ignored.
    Bytes b = Frame(10, 20, 40, 30);
    b.Pt(10, 20).F64(40).F64(30).F64(0).Str(path).I32(embedded).I32(keep);
    if (embedded)
        b.Str(image);
    b.I8(1);
    return b;
}

// Rich-text body: the RTF bytes with their count, centre, width, height, rotation, text
// scale, margin, opaque, the transform.
Bytes RichTextBody(const std::string& rtf, bool sheared)
{
    // An identity transform is the single byte 1. Otherwise a 0 is followed by six doubles, two
    // rows of three; the first row 1, 0.5, 0 means that x becomes x + 0.5 * y.
    Bytes b = Frame(0, 0, 60, 20);
    b.Str(rtf).Pt(0, 0).F64(60).F64(20).F64(0).F64(2.0).F64(5.0).I32(0);
    if (sheared)
        b.I8(0).F64(1).F64(0.5).F64(0).F64(0).F64(1).F64(0);
    else
        b.I8(1);
    return b;
}

// Each check is called for the first read and again for the object read back from the written
// bytes, so it must not change the object.
struct KindCase
{
    const char* name;
    std::int16_t type;
    Bytes body;
    std::function<void(CCadObject&)> check;
    bool sameBytesWhenWritten;
};

// The expected bytes are captured by value in the lambdas, because the strings made here are gone
// by the time the checks run.
std::vector<KindCase> Cases()
{
    const std::string png = Encoded("PNG");
    const std::string bmp = Encoded("BMP");
    std::vector<KindCase> k;
    // A linked file that cannot be found does not fail the read. The object stays without a
    // picture and keeps its path and size, so that writing it gives the same bytes.
    k.push_back({"linked raster whose file is missing", 16, RasterBody("plans/missing-plan.png", 0, 0, ""),
                 [](CCadObject& o)
                 {
                     CCadRasterData* d = o.GetRasterData();
                     ASSERT_NE(d, nullptr);
                     EXPECT_FALSE(d->HasImage());
                     EXPECT_EQ(d->path, "plans/missing-plan.png");
                     EXPECT_EQ(d->width, 40);
                     EXPECT_EQ(d->insertion.y, 20);
                 },
                 true});
    k.push_back({"embedded .png keeps PNG bytes", 16, RasterBody("a.png", 1, 0, png),
                 [png](CCadObject& o)
                 {
                     CCadRasterData* d = o.GetRasterData();
                     ASSERT_NE(d, nullptr);
                     ASSERT_TRUE(d->HasImage());
                     EXPECT_EQ(d->image.size(), QSize(4, 2));
                     // The mask drops the alpha byte, leaving the three colour channels to be
                     // compared.
                     EXPECT_EQ(d->image.pixel(3, 1) & 0xFFFFFF, qRgb(180, 100, 200) & 0xFFFFFF);
                     // The aspect is width over height in pixels, 4 / 2, and not the 40 x 30 of
                     // the frame.
                     EXPECT_DOUBLE_EQ(d->aspect, 2.0);
                     EXPECT_EQ(d->storedBytes.toStdString(), png);
                 },
                 true});
    // The extension in the path chooses the decoder, not the content. When decoding fails the
    // aspect falls back to 1, and the stored bytes must still be written unchanged.
    k.push_back({"PNG bytes under .jpg decode as JPEG: no image, bytes kept", 16,
                 RasterBody("a.jpg", 1, 0, png),
                 [](CCadObject& o)
                 {
                     CCadRasterData* d = o.GetRasterData();
                     ASSERT_NE(d, nullptr);
                     EXPECT_FALSE(d->HasImage());
                     EXPECT_DOUBLE_EQ(d->aspect, 1.0);
                 },
                 true});
    // The upper-case extension must be recognised too, without the path being rewritten in lower
    // case.
    k.push_back({"embedded .BMP decodes as BMP", 16, RasterBody("C:\\Plans\\A.BMP", 1, 0, bmp),
                 [](CCadObject& o)
                 {
                     CCadRasterData* d = o.GetRasterData();
                     ASSERT_NE(d, nullptr);
                     EXPECT_TRUE(d->HasImage());
                     EXPECT_EQ(d->path, "C:\\Plans\\A.BMP") << "the stored path stays as it was";
                 },
                 true});
    // The 7 shows that the flag is held as a number: reducing it to 0 or 1 would change the bytes
    // written.
    k.push_back({"keep-proportions flag stored as it is", 16, RasterBody("b.png", 0, 7, ""),
                 [](CCadObject& o) { EXPECT_EQ(o.GetRasterData()->keepProportions, 7); }, true});
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Caf\\'e9 \\u8364?";
    // The length 3 is given because the piece begins with a zero byte, at which a plain C string
    // would end. The zero and the FF show that the RTF is handled as counted bytes and not
    // converted as text.
    rtf += std::string("\0\xFF}", 3);
    k.push_back({"rich text keeps its bytes exactly", 15, RichTextBody(rtf, false),
                 [rtf](CCadObject& o)
                 {
                     CCadRichTextData* d = o.GetRichTextData();
                     ASSERT_NE(d, nullptr);
                     EXPECT_EQ(d->rtf.toStdString(), rtf);
                     EXPECT_EQ(d->textScale, 2.0);
                     EXPECT_EQ(d->margin, 5.0);
                     EXPECT_EQ(d->opaque, 0);
                     EXPECT_TRUE(d->transform->IsIdentity());
                 },
                 true});
    // The body stores the outline of the unsheared box, while the read rebuilds it through the
    // transform. The written outline therefore differs from the stored one, and the bytes are not
    // compared.
    k.push_back({"rich text without text, sheared", 15, RichTextBody("", true),
                 [](CCadObject& o)
                 {
                     CCadRichTextData* d = o.GetRichTextData();
                     ASSERT_NE(d, nullptr);
                     EXPECT_TRUE(d->rtf.isEmpty());
                     EXPECT_DOUBLE_EQ(d->transform->GetElement(0, 1), 0.5);
                     GeoPoint s;
                     ASSERT_TRUE(GeoCurveStartPoint(o.GetGeometry(0), &s));
                     // The outline starts at the top left corner (-30, 10), which the shear moves
                     // to x = -30 + 0.5 * 10 = -25.
                     EXPECT_NEAR(s.x, -30 + 0.5 * 10, 1e-9) << "the outline is rebuilt through the shear";
                 },
                 false});
    return k;
}

Bytes Record(const KindCase& k)
{
    // Head with id 4 and layer 0, the zero byte that V0.03 has after it, and the body.
    Bytes b = layout::Head(4, k.type, 0);
    b.I8(0).Add(k.body);
    return b;
}

class RasterRichTextRecordTest : public RecordTest
{
protected:
    // The tolerance is a global setting, so the old value is saved before it is set to 0.02, and
    // the destructor puts it back for the tests that follow. The expected minimum size of 0.2
    // depends on this value.
    RasterRichTextRecordTest() : m_toll(g_Opzioni.m_dTollUnits) { g_Opzioni.m_dTollUnits = 0.02; }
    ~RasterRichTextRecordTest() override { g_Opzioni.m_dTollUnits = m_toll; }
    CGVKCurves owner;
    double m_toll;
};

// Besides the read and write cycle, each object is cloned and the clone written. Equal bytes show
// that path, picture bytes, RTF and transform are all carried into the copy.
TEST_F(RasterRichTextRecordTest, EveryCaseReadsItsBodyAndWritesItBack)
{
    for (const KindCase& k : Cases())
    {
        SCOPED_TRACE(k.name);
        CGVKCurves target(&owner);
        const Bytes record = Record(k);
        auto f = MemOf(Block({record}).s);
        ASSERT_TRUE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
        ASSERT_EQ(target.GetSize(), 1);
        CCadObject& o = *target.GetAt(0);
        EXPECT_EQ(o.type, k.type);
        k.check(o);
        auto out = NewMem();
        o.Write(out.get());
        if (k.sameBytesWhenWritten)
        {
            EXPECT_EQ(BytesOf(*out), record.s);
        }
        // A copy is as deep as the original: it writes the same bytes again.
        std::unique_ptr<CCadObject> copy = o.Clone();
        auto outCopy = NewMem();
        copy->Write(outCopy.get());
        EXPECT_EQ(BytesOf(*outCopy), BytesOf(*out));
        CGVKCurves again(&owner);
        // The block is built around the written bytes as they are, so the second read sees exactly
        // what Write produced.
        auto back = MemOf(Block({Bytes().Raw(BytesOf(*out))}).s);
        ASSERT_TRUE(again.Load(back.get(), FALSE, TRUE, FALSE, FALSE));
        ASSERT_EQ(again.GetSize(), 1);
        k.check(*again.GetAt(0));
    }
}

TEST_F(RasterRichTextRecordTest, EveryCaseTruncatedAtEveryLengthFailsCleanly)
{
    for (const KindCase& k : Cases())
    {
        const Bytes whole = Block({Record(k)});
        // The cuts begin where the first record starts, so each of them falls inside a record
        // whose presence the count has already promised.
        const size_t head = Block({}).size();
        for (size_t length = head; length < whole.size(); ++length)
        {
            messages.clear();
            CGVKCurves target(&owner);
            auto f = MemOf(whole.s.substr(0, length));
            EXPECT_FALSE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE)) << k.name << " at " << length;
            EXPECT_EQ(messages.size(), 1u) << k.name << " at " << length;
            EXPECT_EQ(target.GetSize(), 0);
        }
    }
}

TEST_F(RasterRichTextRecordTest, StoredLengthsBeyondTheBytesLeftAllocateNothing)
{
    // Three kinds of bad length: the largest 32-bit value, a negative one, and 1000, which is
    // plausible in itself but exceeds the 16 bytes that follow.
    for (std::int32_t n : {0x7FFFFFFF, -1, 1000})
    {
        SCOPED_TRACE(n);
        Bytes raster = layout::Head(1, 16);
        // The bad length stands where the byte count of the embedded picture belongs, after the
        // embedded flag 1 and the keep-proportions number.
        raster.I8(0).Add(Frame(0, 0, 1, 1)).Pt(0, 0).F64(1).F64(1).F64(0).Str("a.png").I32(1).I32(0).I32(n);
        raster.Raw(std::string(16, 'x'));
        Bytes rich = layout::Head(2, 15);
        // For rich text the length comes directly after the outline, as the count of the RTF
        // bytes.
        rich.I8(0).Add(Frame(0, 0, 1, 1)).I32(n).Raw(std::string(16, 'x'));
        for (const Bytes& b : {raster, rich})
        {
            messages.clear();
            CGVKCurves target(&owner);
            auto f = MemOf(Block({b}).s);
            EXPECT_FALSE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
            EXPECT_EQ(messages.size(), 1u);
            EXPECT_EQ(target.GetSize(), 0);
        }
    }
}

TEST_F(RasterRichTextRecordTest, LinkedImageIsLoadedFromItsFileInThePathsType)
{
    TempDir dir;
    QImage img(30, 10, QImage::Format_RGB32);
    img.fill(qRgb(0, 128, 0));
    const QString file = QString::fromStdString(dir.path()) + "plan.png";
    ASSERT_TRUE(img.save(file, "PNG"));
    CCadRasterData d;
    d.path = CString(file.toStdString());
    EXPECT_TRUE(d.LoadFromPath());
    // 30 x 10 pixels give an aspect of 3.
    EXPECT_DOUBLE_EQ(d.aspect, 3.0);
    // The same file named as another type is not read.
    ASSERT_TRUE(QFile::copy(file, file + ".tif"));
    d.path = CString((file + ".tif").toStdString());
    EXPECT_FALSE(d.LoadFromPath());
    // Embedding a linked picture stores it in the path's type.
    d.path = CString(file.toStdString());
    // The previous load failed, so the picture has to be loaded again before it can be embedded.
    ASSERT_TRUE(d.LoadFromPath());
    d.embedded = 1;
    auto out = NewMem();
    d.Write(*out);
    const std::string bytes = BytesOf(*out);
    // The signature is searched for in the whole output, because the path and the frame values are
    // written around the picture.
    EXPECT_NE(bytes.find("\x89PNG"), std::string::npos);
}

// The size given and the size expected after the correction.
struct SizeCase
{
    double width, height, wantWidth, wantHeight;
};

TEST_F(RasterRichTextRecordTest, SizesNearZeroBecomeTenTimesTheTolerance)
{
    // With the tolerance at 0.02 the substitute is 0.2. Each side is judged by itself: 0 x 50
    // becomes 0.2 x 50. A side near zero becomes positive whatever its sign, as -1e-8 shows, while
    // the real size -3 keeps its sign.
    const SizeCase cases[] = {
        {0, 50, 0.2, 50}, {30, 0, 30, 0.2}, {1e-8, -1e-8, 0.2, 0.2}, {-3, 2e-7, -3, 2e-7}};
    for (const SizeCase& c : cases)
    {
        for (short type : {CAD_OBJ_RASTER, CAD_OBJ_RICH_TEXT})
        {
            SCOPED_TRACE(testing::Message() << type << " " << c.width << " x " << c.height);
            CCadObject o;
            o.type = type;
            if (type == CAD_OBJ_RASTER)
            {
                // A raster is filled in directly here, so its outline has to be rebuilt by an
                // explicit call, which also corrects the size. SetRichText does both by itself.
                auto d = std::make_unique<CCadRasterData>();
                d->width = c.width;
                d->height = c.height;
                o.data = std::move(d);
                ASSERT_TRUE(o.RebuildRasterOutline());
                EXPECT_DOUBLE_EQ(o.GetRasterData()->width, c.wantWidth);
                EXPECT_DOUBLE_EQ(o.GetRasterData()->height, c.wantHeight);
            }
            else
            {
                o.SetRichText("{\\rtf1 x}", VERTEX{}, c.width, c.height, 0, 1, 1, 1);
                EXPECT_DOUBLE_EQ(o.GetRichTextData()->width, c.wantWidth);
                EXPECT_DOUBLE_EQ(o.GetRichTextData()->height, c.wantHeight);
            }
            CRectD box;
            o.GetExtents(&box);
            // The extents come from the rebuilt outline, so they must show the corrected size. A
            // width of -3 still gives a box 3 wide, hence the absolute value.
            EXPECT_NEAR(box.Width(), std::fabs(c.wantWidth), 1e-9);
            EXPECT_NEAR(box.Height(), std::fabs(c.wantHeight), 1e-9);
        }
    }
}
TEST_F(RasterRichTextRecordTest, ImagesOfOneDrawingShareALimitAndKeepTheirBytes)
{
    // Three embedded 4 x 2 pictures of 32 bytes each against a limit of 70 bytes.
    const std::string png = Encoded("png");
    // Ids 1 to 3, all with the same path and picture; the limit counts each of them, although they
    // are equal.
    std::vector<Bytes> records;
    for (int i = 0; i < 3; ++i)
    {
        Bytes r = layout::Head(i + 1, 16, 0);
        r.I8(0).Add(RasterBody("a.png", 1, 0, png));
        records.push_back(r);
    }
    // Two pictures take 64 bytes and fit under 70; the third would make 96. The call returns the
    // limit it replaces, which is set again at the end.
    const long long saved = SetRasterBytesLimit(70);
    // The second pass shows that the count starts at zero for each load. If the 64 bytes of the
    // first pass were still counted, not even the first picture would fit.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        messages.clear();
        CGVKCurves target(&owner);
        auto f = MemOf(Block(records).s);
        ASSERT_TRUE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
        // Passing the limit is no read error: all three objects exist, and the third lacks just
        // its decoded picture.
        ASSERT_EQ(target.GetSize(), 3);
        EXPECT_TRUE(target.GetAt(0)->GetRasterData()->HasImage());
        EXPECT_TRUE(target.GetAt(1)->GetRasterData()->HasImage());
        EXPECT_FALSE(target.GetAt(2)->GetRasterData()->HasImage()) << "past the limit";
        EXPECT_EQ(target.GetAt(2)->GetRasterData()->storedBytes.toStdString(), png) << "written back whole";
        EXPECT_EQ(messages.size(), 1u) << "told once, each read anew";
    }
    SetRasterBytesLimit(saved);
}

TEST_F(RasterRichTextRecordTest, SettingABoxAgainTakesTheNewTextAndFrame)
{
    CCadObject o;
    VERTEX first{};
    o.SetRichText("{\\rtf1 old}", first, 40, 20, 0.3, 1, 1, 1);
    // Set by hand, so that the second call has something to drop.
    o.GetRichTextData()->hasPicture = true;
    VERTEX centre{};
    centre.x = 100;
    centre.y = 50;
    // Every value differs from the first call, so any one left over from the old box would be
    // found below.
    o.SetRichText("{\\rtf1 new}", centre, 80, 30, 0, 2, 5, 0);
    const CCadRichTextData* d = o.GetRichTextData();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->rtf, QByteArray("{\\rtf1 new}"));
    EXPECT_DOUBLE_EQ(d->centre.x, 100);
    EXPECT_DOUBLE_EQ(d->width, 80);
    EXPECT_DOUBLE_EQ(d->height, 30);
    EXPECT_DOUBLE_EQ(d->rotation, 0);
    EXPECT_DOUBLE_EQ(d->textScale, 2);
    EXPECT_DOUBLE_EQ(d->margin, 5);
    EXPECT_EQ(d->opaque, 0);
    EXPECT_FALSE(d->hasPicture) << "the picture of the old text is dropped";
    CRectD box;
    o.GetExtents(&box);
    // A width of 80 around x = 100 spans 60 to 140. This also shows that the old rotation of 0.3
    // is gone from the outline, since a turned box would have wider extents.
    EXPECT_NEAR(box.left, 60, 1e-9);
    EXPECT_NEAR(box.right, 140, 1e-9);
    EXPECT_NEAR(box.Height(), 30, 1e-9);
}
} // namespace
