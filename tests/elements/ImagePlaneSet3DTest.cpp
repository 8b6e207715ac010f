/*
 * Checks where a picture's corners land on the three axis-parallel planes, what a failed load
 * leaves behind and who owns a set. The fixture writes a small real PNG into a temporary folder
 * and diverts message boxes into two parallel vectors, one for texts and one for flags. Tests then
 * compare those vectors with the state of the set after the call.
 */
#include "elements/ImagePlaneSet3D.h"
#include "TempDir.h"
#include "elements/Group3D.h"
#include "platform/ui/MessageBox.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ImagePlanes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHandler(
            [this](const CString& text, UINT type)
            {
                messages.push_back(static_cast<const char*>(text));
                types.push_back(type);
                return IDOK;
            });
        QImage img(4, 2, QImage::Format_RGB32);
        img.fill(Qt::white);
        ASSERT_TRUE(img.save(QString::fromStdString(picture)));
    }
    // The handler captures this, so it has to be replaced before the fixture goes away.
    void TearDown() override { SetMessageBoxHandler({}); }

    TempDir dir;
    // Declared after dir, because its initialiser calls dir.file.
    std::string picture = dir.file("plan.png");
    std::vector<std::string> messages;
    std::vector<UINT> types;
};
} // namespace

// The model's corners (a, b) in the three planes at coordinate c = 7.
TEST_F(ImagePlanes, TheThreeFormsPlaceTheCorners)
{
    using Form = bool (CImagePlaneSet3D::*)(const CString&, const CPoint3D&, const CPoint3D&, double);
    struct Case
    {
        const char* name;
        Form form;
        int kind;
        CPoint3D p, q;
    };
    const Case cases[] = {
        {"XY", &CImagePlaneSet3D::AddImageXY, CImagePlaneSet3D::kPlaneXY, {1, -2, 7}, {3, -4, 7}},
        {"XZ", &CImagePlaneSet3D::AddImageXZ, CImagePlaneSet3D::kPlaneXZ, {1, 7, 2}, {3, 7, 4}},
        {"YZ", &CImagePlaneSet3D::AddImageYZ, CImagePlaneSet3D::kPlaneYZ, {7, 1, 2}, {7, 3, 4}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CImagePlaneSet3D set;
        // The 99 must not appear in the result, since the last argument supplies that coordinate:
        // XY turns (1, 2, 99) into (1, -2, 7).
        ASSERT_TRUE((set.*c.form)(picture.c_str(), CPoint3D(1, 2, 99), CPoint3D(3, 4, 99), 7));
        EXPECT_EQ(set.kind, c.kind);
        EXPECT_EQ(set.cornerP, c.p);
        EXPECT_EQ(set.cornerQ, c.q);
        EXPECT_EQ(set.picturePath, CString(picture.c_str()));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ImagePlanes, AMissingOrUnreadablePictureLeavesTheSetEmpty)
{
    WriteWholeFile(dir.file("bad.png"), "not a picture");
    struct Case
    {
        std::string path;
        std::string message;
    };
    const Case cases[] = {{dir.file("none.png"), dir.file("none.png") + " - File not found"},
                          {dir.file("bad.png"), dir.file("bad.png") + " - Invalid file"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        messages.clear();
        types.clear();
        CImagePlaneSet3D set;
        // A good picture goes in first, so the failing call has something to clear.
        ASSERT_TRUE(set.AddImageXZ(picture.c_str(), CPoint3D(0, 0, 0), CPoint3D(1, 1, 0), 0));
        EXPECT_FALSE(set.AddImageXZ(c.path.c_str(), CPoint3D(0, 0, 0), CPoint3D(1, 1, 0), 0));
        EXPECT_FALSE(set.HasPicture());
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        ASSERT_EQ(types.size(), 1u);
        EXPECT_TRUE(types[0] & MB_ICONERROR);
    }
}

TEST_F(ImagePlanes, TheGroupOwnsItsSets)
{
    CGroup3D g;
    CImagePlaneSet3D* set = g.AddImagePlaneSet();
    set->sourceId = 4;
    EXPECT_FALSE(g.IsEmpty());
    // The value comes first and the source id second; the id matches the 4 set above.
    g.SetVisibleFor(0, 4);
    EXPECT_EQ(set->visible, 0);
    g.RemoveAll();
    EXPECT_TRUE(g.IsEmpty());
}
