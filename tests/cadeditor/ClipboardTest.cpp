// Copy and paste through the clipboard file of the shared data folder: its bytes, units,
// CAM origin, repeated and empty pastes, and files that must not be pasted.
#include "EditingFixture.h"
#include "platform/afx/MemFile.h"
#include "toolpaths/CadObjectCam.h"

#include <QTest>

#include <cstring>
#include <filesystem>

namespace
{
// Drives copy, cut and paste by typing command words into the pane, then checks the clipboard file
// on disk and the objects in the drawing. Every test works in its own temporary shared data
// folder, so the file it reads, patches or deletes belongs to that test alone. Tests that look at
// pasted objects note curves->lastId just before the paste and hand it to NewObjects, which tells
// the pasted objects from the older ones. Tests of special files take the bytes of a real copy,
// change a few of them, write them back to the same path and paste again.
class ClipboardTest : public EditingFixture
{
public:
    // The folder is redirected before the base class sets up, so nothing opened there sees the
    // real shared folder. The paste offset and the copy base point are static in the view class
    // and would otherwise carry over from an earlier test.
    void SetUp() override
    {
        m_savedShared = g_strSharedDataFolder;
        g_strSharedDataFolder = m_shared.path().c_str();
        CViewCad::PasteOffset() = V(0, 0);
        CViewCad::CopyBasePoint() = V(0, 0);
        EditingFixture::SetUp();
    }
    void TearDown() override
    {
        // The globals go back to neutral values, because later tests in the same process read the
        // same ones.
        g_strSharedDataFolder = m_savedShared;
        CViewCad::PasteOffset() = V(0, 0);
        CViewCad::CopyBasePoint() = V(0, 0);
    }
    // An empty text sends Return alone, which the command line takes as Enter.
    void Type(const char* text)
    {
        pane->setFocus();
        if (*text)
            QTest::keyClicks(pane, text);
        QTest::keyClick(pane, Qt::Key_Return);
    }
    std::string Path() const { return CCadDrawing::GetClipboardFilePath().GetString(); }
    std::string Bytes() const { return ReadWholeFile(Path()); }
    // Relies on ids growing: an object counts as new when its id is above the one noted before the
    // paste. Erased objects are left out, and the result keeps the order of the drawing's list, so
    // pasted[0] stands for the first object copied.
    std::vector<CCadObject*> NewObjects(int lastIdBefore) const
    {
        std::vector<CCadObject*> out;
        for (CCadObject* o : *curves)
            if (o->id > lastIdBefore && !o->IsErased())
                out.push_back(o);
        return out;
    }

    TempDir m_shared;
    CString m_savedShared;
};

// The layout is a 4-byte stamp, the object block, two doubles for the base point (16 bytes) and a
// 4-byte origin. Other tests here patch the file by counting from its end and depend on this
// order.
TEST_F(ClipboardTest, FileLayoutIsStampBlockBaseAndOrigin)
{
    SelectIds({lineIds[0], lineIds[2]});
    Type("COPYCLIP");
    EXPECT_TRUE(PaneHas("Copied 2 objects"));
    const std::string bytes = Bytes();
    ASSERT_GT(bytes.size(), 24u);
    std::int32_t stamp = 0;
    std::memcpy(&stamp, bytes.data(), 4);
    // The stamp is the length of the clipboard file's own path in bytes.
    EXPECT_EQ(stamp, static_cast<std::int32_t>(Path().size()));
    CMemFile f(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    f.Seek(4, CFile::begin);
    CGVKCurves block;
    ASSERT_TRUE(block.Load(&f, FALSE, TRUE, FALSE, FALSE));
    ASSERT_EQ(block.GetSize(), 2);
    // Loading the block must stop exactly where the 20-byte tail begins (16 for the base, 4 for
    // the origin). A block that read more or less would shift the base and the origin.
    EXPECT_EQ(f.GetPosition(), bytes.size() - 20);
    double base[2] = {-1, -1};
    std::int32_t origin = -1;
    std::memcpy(base, bytes.data() + bytes.size() - 20, 16);
    std::memcpy(&origin, bytes.data() + bytes.size() - 4, 4);
    EXPECT_EQ(base[0], 0.0);
    EXPECT_EQ(base[1], 0.0);
    EXPECT_EQ(origin, 0);
    // Written whole and renamed: nothing else is left in the folder.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_shared.path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
    EXPECT_TRUE(CCadDrawing::IsClipboardFile(Path().c_str()));
}

TEST_F(ClipboardTest, CutErasesTheCopiedSelectionInOneStep)
{
    // Two of the three lines are cut, so one stays live. A single Undo must bring back the whole
    // snapshot, which shows that the cut is one step.
    SelectIds({lineIds[0], lineIds[1]});
    const auto before = Snapshot();
    Type("CUTCLIP");
    EXPECT_EQ(LiveCount(), 1);
    EXPECT_EQ(UndoName(), "Cutting of 2 objects");
    EXPECT_TRUE(PaneHas("Cut 2 objects"));
    drawing->Undo();
    EXPECT_EQ(Snapshot(), before);
    // Undo leaves the clipboard file alone, so the two cut objects can still be pasted.
    const int last = curves->lastId;
    Type("PASTEORIG");
    EXPECT_EQ(NewObjects(last).size(), 2u);
}

// Objects copied from an inch drawing keep their real size in a millimetre drawing.
TEST_F(ClipboardTest, InchObjectsPasteScaledIntoMillimetres)
{
    // The factor differs from the 1.0 of the drawing opened next, so the paste has to scale by
    // 25.4: the end at 10 lands at 254, and the third line from 20 to 30 lands at 508 to 762.
    curves->unitFactor = 25.4;
    SelectIds({lineIds[0], lineIds[1], lineIds[2]});
    Type("COPYCLIP");
    Open({{100, 100, 110, 100}});
    ASSERT_DOUBLE_EQ(curves->unitFactor, 1.0);
    const int last = curves->lastId;
    Type("PASTEORIG");
    const std::vector<CCadObject*> pasted = NewObjects(last);
    ASSERT_EQ(pasted.size(), 3u);
    ExpectVertices(*pasted[0], {{0, 0}, {254, 0}});
    ExpectVertices(*pasted[2], {{508, 508}, {762, 762}});
    EXPECT_EQ(UndoName(), "Pasting of 3 objects");
    // The same drawing's unit: no scaling.
    Open({{0, 0, 10, 0}});
    // Open has replaced the drawing, so lineIds now refers to its single line.
    SelectIds({lineIds[0]});
    Type("COPYCLIP");
    const int last2 = curves->lastId;
    Type("PASTEORIG");
    ASSERT_EQ(NewObjects(last2).size(), 1u);
    ExpectVertices(*NewObjects(last2)[0], {{0, 0}, {10, 0}});
}

// A file of the CAM view (origin 1) gives back the objects' drawing look without CAM data.
TEST_F(ClipboardTest, CamOriginRestoresTheDrawingLook)
{
    CCadObject* o = curves->FindById(lineIds[0]);
    // The current colour 7 and the saved colour 3 differ on purpose, so the pasted colour tells
    // which of the two was used.
    o->color = 7;
    CCadObjectCam* cam = o->GetCamAttributes(TRUE);
    ASSERT_NE(cam, nullptr);
    cam->SavedColor = 3;
    cam->SavedLayer = 0;
    cam->SavedLinetype = -1;
    cam->SavedLineWeight = -1;
    cam->SavedScale = 2.0f;
    SelectIds({lineIds[0]});
    Type("COPYCLIP");
    std::string bytes = Bytes();
    // The same file as the CAD view writes, but stamped by the CAM view.
    const std::int32_t one = 1;
    // The origin is the last four bytes, so they are overwritten in place and the object block
    // stays as it was.
    std::memcpy(bytes.data() + bytes.size() - 4, &one, 4);
    WriteWholeFile(Path(), bytes);
    const int last = curves->lastId;
    Type("PASTEORIG");
    std::vector<CCadObject*> pasted = NewObjects(last);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->color, 3);
    EXPECT_FLOAT_EQ(pasted[0]->linetypeScale, 2.0f);
    EXPECT_EQ(pasted[0]->cam, nullptr);
    // Written by the CAD view, the CAM record stays.
    std::memcpy(bytes.data() + bytes.size() - 4, "\0\0\0\0", 4);
    // Only the origin has gone back to 0. The same objects now keep colour 7 and their CAM record,
    // so the origin field alone decides.
    WriteWholeFile(Path(), bytes);
    const int last2 = curves->lastId;
    Type("PASTEORIG");
    pasted = NewObjects(last2);
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted[0]->color, 7);
    EXPECT_NE(pasted[0]->cam, nullptr);
}

// One copy pasted twice: two independent sets with new ids, each placed at its click.
TEST_F(ClipboardTest, PastingTwiceGivesTwoSetsAtTheCursor)
{
    SelectIds({lineIds[0]});
    Type("COPYCLIP");
    const int last = curves->lastId;
    std::vector<int> ids;
    for (const GeoPoint at : {GeoPoint{50, 50}, GeoPoint{70, 60}})
    {
        // The cursor is set before the command is typed, and the same point is then given as the
        // click.
        view->m_ptCursorWorld = V(at.x, at.y);
        Type("PASTECLIP");
        // At step 161 the pasted object waits in CurveDin for its placement point; ProcessPoint
        // then puts it into the drawing and ends the command.
        ASSERT_EQ(view->m_nStep, 161);
        ASSERT_EQ(view->CurveDin()->GetSize(), 1);
        view->ProcessPoint(V(at.x, at.y), -1, -1, 0, FALSE);
        EXPECT_EQ(view->m_nCommand, 0);
        EXPECT_EQ(UndoName(), "Pasting of 1 objects");
    }
    const std::vector<CCadObject*> pasted = NewObjects(last);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_NE(pasted[0]->id, pasted[1]->id);
    ExpectVertices(*pasted[0], {{50, 50}, {60, 50}});
    ExpectVertices(*pasted[1], {{70, 60}, {80, 60}});
    // The file stays for the next paste.
    EXPECT_TRUE(CCadDrawing::IsClipboardFile(Path().c_str()));
    // Moving the first copy must leave the second where it is, so the two share no vertices.
    pasted[0]->Move(1, 1);
    ExpectVertices(*pasted[1], {{70, 60}, {80, 60}});
}

TEST_F(ClipboardTest, EmptyCopyWritesAValidFileThatPastesNothing)
{
    // Nothing is selected, yet a file is still written and accepted as a clipboard file. PASTEORIG
    // then reports that it cannot complete, and PASTECLIP ends idle after a click.
    Type("COPYCLIP");
    EXPECT_TRUE(PaneHas("Copied 0 objects"));
    EXPECT_TRUE(CCadDrawing::IsClipboardFile(Path().c_str()));
    const int count = LiveCount();
    Type("PASTEORIG");
    EXPECT_TRUE(PaneHas("Action cannot be completed"));
    Type("PASTECLIP");
    view->ProcessPoint(V(5, 5), -1, -1, 0, FALSE);
    EXPECT_EQ(LiveCount(), count);
    EXPECT_EQ(view->m_nCommand, 0);
    ExpectClean("empty paste");
}

// No file, a foreign stamp, a cut or damaged file: nothing is pasted and the paste buffer
// keeps what it held.
TEST_F(ClipboardTest, BadFilesPasteNothing)
{
    SelectIds({lineIds[0], lineIds[1]});
    Type("COPYCLIP");
    const std::string good = Bytes();
    // More than 40 bytes guarantees that half the file ends inside the object block, before the
    // 20-byte tail, and that the size minus 24 in the loop below cannot wrap round.
    ASSERT_GT(good.size(), 40u);
    std::string foreign = good;
    foreign[0] = static_cast<char>(foreign[0] + 1);
    std::string damaged = good;
    // Starts past the stamp and stops before the tail, so only block bytes are spoilt. For 100
    // bytes it changes 8, 15 and so on up to 71.
    for (size_t i = 8; i < damaged.size() - 24; i += 7)
        damaged[i] = static_cast<char>(0xFF);
    std::string badOrigin = good;
    // Changes the low byte of the origin to 9, which is neither 0 nor 1.
    badOrigin[badOrigin.size() - 4] = 9;
    struct Case
    {
        const char* name;
        bool exists;
        std::string bytes;
    };
    const Case cases[] = {
        {"missing", false, {}},
        {"foreign stamp", true, foreign},
        {"stamp only", true, good.substr(0, 4)},
        {"cut in the block", true, good.substr(0, good.size() / 2)},
        {"cut in the base", true, good.substr(0, good.size() - 10)},
        {"cut before the origin", true, good.substr(0, good.size() - 2)},
        {"damaged block", true, damaged},
        {"unknown origin", true, badOrigin},
        {"empty", true, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removed first so that the "missing" case finds no file; removing an absent file is no
        // error.
        std::filesystem::remove(Path());
        if (c.exists)
            WriteWholeFile(Path(), c.bytes);
        // A known object is put into the paste buffer. A failed load must leave that same object
        // there, which its id proves.
        view->CurveDin()->DeleteContents();
        MakePolyline(view->CurveDin()->AddNew(), {{1, 1}, {2, 2}});
        const int heldId = view->CurveDin()->GetAt(0)->id;
        EXPECT_FALSE(view->ClipboardMapFileToCurveDin());
        ASSERT_EQ(view->CurveDin()->GetSize(), 1);
        EXPECT_EQ(view->CurveDin()->GetAt(0)->id, heldId);
        // Emptied again, so that the typed commands cannot paste the held object.
        view->CurveDin()->DeleteContents();
        const int count = LiveCount();
        Type("PASTEORIG");
        Type("PASTECLIP");
        view->ProcessPoint(V(5, 5), -1, -1, 0, FALSE);
        EXPECT_EQ(LiveCount(), count);
        EXPECT_EQ(view->m_nCommand, 0);
    }
}
} // namespace
