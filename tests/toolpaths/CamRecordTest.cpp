// The CAM attribute record inside object records, its curve containers and the bridges.
#include "../drawing/RecordBytes.h"

#include "drawing/CadObject.h"
#include "toolpaths/CadObjectCam.h"

namespace
{
// Checks the CAM record of a drawing object at several levels: its exact bytes, its trip through a
// saved curve list, what a copy takes over, and which input is refused. Expected bytes are spelled
// out with Bytes and compared with what Write puts into a memory file, while damaged input is
// built the same way and handed to Read. The fixture gathers messages, so a test can tell a quiet
// load from a reported one.
class CamRecordTest : public RecordTest
{
};

// An empty curve container block with the tables of a new container.
std::string EmptyCurves()
{
    // The empty block is produced by the container itself, so a change to its tables does not
    // upset the record's expected bytes.
    CGVKCurves c;
    auto f = NewMem();
    c.Save(f.get(), FALSE, FALSE);
    return BytesOf(*f);
}

TEST_F(CamRecordTest, RecordBytesFollowTheLayout)
{
    CCadObjectCam cam;
    cam.SavedLayer = 2;
    cam.SavedColor = 5;
    cam.SavedScale = 2.0f;
    cam.SavedTransparency = 75;
    cam.SavedFillMode = 1;
    cam.ArcFitted = 1;
    cam.ArcFitTolerance = 0.02;
    VERTEX anchor;
    anchor.x = 3;
    anchor.y = 4;
    cam.Bridges.AddBridge(anchor, 6, -1, 1.5);
    // The owner shows up only in the undo image, as the 9 in the bytes expected below.
    cam.Bridges.GetAt(0)->OwnerId = 9;
    cam.MoveZ1 = -1;
    cam.MoveSet = 1;
    struct Case
    {
        bool undo;
    } cases[] = {{false}, {true}};
    for (const Case& k : cases)
    {
        auto f = NewMem(k.undo);
        cam.Write(f.get());
        Bytes expected;
        // Fields not set above appear with their defaults, the -1 entries, so this also pins the
        // values of a fresh record.
        expected.I8(1).Str("v1.00").I16(2).I16(-1).I16(-1).I16(5).F32(2.0f).I16(-1).I8(75).I8(1).I16(-1);
        expected.F64(1.0).F64(0.0).I32(1).F64(0.02);
        // The three containers are measured, not spelled out: their tables are their own.
        const std::string curves = EmptyCurves();
        expected.Raw(curves).Raw(curves).Raw(curves);
        expected.Str("v1.00").I32(1).Str("v1.00").Pt(3, 4).F64(6).I32(-1);
        // An undo image carries 12 more bytes for the bridge, a double and the owner id, ahead of
        // the array's height of 1.5.
        if (k.undo)
            expected.F64(0.0).I32(9);
        expected.F64(1.5);
        expected.F64(-1).F64(0).I8(0).I8(0).I8(1);
        EXPECT_EQ(BytesOf(*f), expected.s) << (k.undo ? "undo image" : "file");
    }
}

TEST_F(CamRecordTest, EntityWithCamAttributesTravelsInAFile)
{
    CGVKCurves c;
    CCadObject* o = c.AddNew();
    o->type = CAD_OBJ_LINE;
    o->SetLineSegment(0, 0, 5, 0);
    CCadObjectCam* cam = o->GetCamAttributes(TRUE);
    cam->SavedHatch = 3;
    VERTEX v;
    cam->Bridges.AddBridge(v, 2, 0, 0.5);
    CCadObject* pass = cam->CurvesA->AddNew();
    pass->type = CAD_OBJ_LINE;
    pass->SetLineSegment(0, 1, 5, 1);
    pass->layer = -4;
    auto f = NewMem();
    ASSERT_TRUE(c.Save(f.get(), FALSE, FALSE));
    // Saving leaves the position at the end, so loading without this would find no bytes.
    f->SeekToBegin();
    CGVKCurves back;
    ASSERT_TRUE(back.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
    ASSERT_EQ(back.GetSize(), 1);
    CCadObjectCam* read = back.GetAt(0)->GetCamAttributes(FALSE);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->SavedHatch, 3);
    EXPECT_EQ(read->Bridges.GetSize(), 1);
    EXPECT_EQ(read->Bridges.Height, 0.5);
    ASSERT_EQ(read->CurvesA->GetSize(), 1) << "the generated curves survive the body's construction";
    EXPECT_EQ(read->CurvesA->GetAt(0)->layer, -4);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CamRecordTest, CopyCarriesNoGeneratedCurves)
{
    CCadObjectCam src;
    src.SavedLayer = 4;
    src.CurvesA->AddNew();
    // A setting of the container, unlike its curves, is expected to reach the copy.
    src.CurvesB->unitName = "inch";
    VERTEX v;
    src.Bridges.AddBridge(v, 1, -1, 2);
    CCadObjectCam copy;
    // The target starts with a curve of its own, which shows that Copy also empties what was
    // there.
    copy.CurvesC->AddNew();
    copy.Copy(src);
    EXPECT_EQ(copy.SavedLayer, 4);
    EXPECT_EQ(copy.Bridges.GetSize(), 1);
    EXPECT_EQ(copy.CurvesA->GetSize(), 0);
    EXPECT_EQ(copy.CurvesC->GetSize(), 0);
    EXPECT_EQ(copy.CurvesB->unitName, "inch");
}

TEST_F(CamRecordTest, NewerVersionsAreRefused)
{
    struct Case
    {
        Bytes bytes;
        bool array;
    } cases[] = {
        {Bytes().Str("v1.01"), false},
        {Bytes().Str("v1.01").I32(0).F64(1), true},
    };
    for (const Case& k : cases)
    {
        messages.clear();
        auto f = MemOf(k.bytes.s);
        if (k.array)
        {
            CBridgeArray a;
            EXPECT_FALSE(a.Read(f.get()));
        }
        else
        {
            CCadObjectCam cam;
            EXPECT_FALSE(cam.Read(f.get()));
        }
        EXPECT_TRUE(Saw("invalid format version"));
    }
}

TEST_F(CamRecordTest, BridgeCountIsCheckedAgainstTheBytesLeft)
{
    // The count claims 100000000 bridges with 8 bytes left, and this ends in an exception rather
    // than a FALSE result.
    auto f = MemOf(Bytes().Str("v1.00").I32(100000000).F64(1).s);
    CBridgeArray a;
    EXPECT_THROW(a.Read(f.get()), CFileException);
    EXPECT_EQ(a.GetSize(), 0);
}
} // namespace
