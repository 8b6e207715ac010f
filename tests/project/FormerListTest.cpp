// The former list: its section, identifiers, insertion at an abscissa, steps and lofting.
#include "ProjectTestSupport.h"
#include "TempDir.h"

#include "core/IniFile.h"
#include "core/ModelProgress.h"
#include "project/Progetto.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
using FormerList = ProjectTest;

// Goes through a real file so that the parser is exercised too. The check is an EXPECT because
// ASSERT cannot be used in a function that returns a value. Each call overwrites the same
// Settings.ini in the directory.
std::unique_ptr<CIniFile> StoreOf(const TempDir& dir, const std::string& text)
{
    WriteWholeFile(dir.file("Settings.ini"), text);
    auto ini = std::make_unique<CIniFile>(dir.file("Settings.ini").c_str(), 1);
    EXPECT_EQ(ini->Load(), 1);
    return ini;
}

// A project of the given length with formers at the positions; Ids 1, 2, ...
void Fill(CProgetto& p, std::initializer_list<double> positions)
{
    // The formers are appended in the order given, with no sorting, so a test passes its positions
    // in ascending order.
    for (double f : positions)
        p.Formers.AddNew()->PosPerc = f;
}

// Returns the fractions unrounded in list order; the tests compare them exactly.
std::vector<double> Positions(const COrdinate& list)
{
    std::vector<double> out;
    for (int i = 0; i < list.GetSize(); ++i)
        out.push_back(list.GetAt(i)->PosPerc);
    return out;
}

// Writes its steps into the log that also receives the text of the opening request, so one vector
// shows the order of both.
class RecordingProgress : public CModelProgress
{
public:
    // The log is borrowed and must outlive the progress object.
    explicit RecordingProgress(std::vector<std::string>* log) : m_log(log) {}
    bool Step(long long done, long long total) override
    {
        m_log->push_back(std::to_string(done) + "/" + std::to_string(total));
        return true;
    }

private:
    std::vector<std::string>* m_log;
};
} // namespace

TEST_F(FormerList, LoadWithAndWithoutNum)
{
    TempDir dir;
    COrdinate list;
    // Gives the load something to replace: the list has to come out empty, not with this former
    // still in it.
    list.AddNew();
    // The section of a former is present, but without Num it is not read.
    list.LoadIni(*StoreOf(dir, "[Ordinate]\nX=1\n[Ordinata_#0]\nId=4\n"));
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(list.GetMaxId(), 0);
    // The numbering starts again at 1, so the former held before the load has left no trace in the
    // largest Id.
    EXPECT_EQ(list.AddNew()->Id, 1);

    list.LoadIni(*StoreOf(dir, "[Ordinate]\nNum=3\n[Ordinata_#0]\nId=4\nPosPerc=0.1\n[Ordinata_#1]\nId=9\n"
                               "PosPerc=0.5\n[Ordinata_#2]\nId=6\nPosPerc=0.9\n"));
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(Positions(list), (std::vector<double>{0.1, 0.5, 0.9}));
    // The largest Id sits in the middle, so taking the Id of the last former would give 6 instead
    // of 9.
    EXPECT_EQ(list.GetMaxId(), 9);
    EXPECT_EQ(list.FindIndexById(6), 2);
    EXPECT_EQ(list.FindIndexById(5), -1);
    EXPECT_EQ(list.GetById(9), list.GetAt(1));
    EXPECT_EQ(list.GetById(5), nullptr);
    EXPECT_EQ(list.AddNew()->Id, 10);

    // A stored count beyond every section of the file sizes nothing.
    list.LoadIni(*StoreOf(dir, "[Ordinate]\nNum=2000000000\n"));
    EXPECT_LE(list.GetSize(), 1);
}

// A new former takes one more than the largest Id held, found by a scan here: the list keeps
// that Id as formers come and go instead of scanning, and must agree after every kind of
// change (removals of the largest and of others, loads, copies, insertions, clearing).
TEST_F(FormerList, NewIdsFollowTheLargestHeldThroughEveryChange)
{
    TempDir dir;
    CProgetto p;
    COrdinate& list = p.Formers;
    // The slow but plain answer to compare with. It gives 0 for an empty list, which makes the
    // first Id 1.
    const auto scanMax = [&list]
    {
        int top = 0;
        for (int i = 0; i < list.GetSize(); ++i)
            top = std::max(top, list.GetAt(i)->Id);
        return top;
    };
    // Called once the new former is in the list: its Id must be the largest there and must occur
    // exactly once.
    const auto expectFresh = [&](int id, const char* after)
    {
        EXPECT_EQ(id, scanMax()) << after; // the new one is held now
        int same = 0;
        for (int i = 0; i < list.GetSize(); ++i)
            same += list.GetAt(i)->Id == id;
        EXPECT_EQ(same, 1) << after;
    };
    // A fixed seed, with plain remainders instead of library distributions, gives the same
    // sequence of changes on every run, so a failure can be repeated.
    std::mt19937 rng(73);
    // Names the change made before the current step, since a wrong Id usually shows at the next
    // insertion and not at the change that caused it.
    const char* last = "start";
    for (int step = 0; step < 800; ++step)
    {
        const int n = list.GetSize();
        // An empty list gives 0, which is no valid index, so the cases that use it check n first.
        const int pick = n > 0 ? static_cast<int>(rng() % static_cast<unsigned>(n)) : 0;
        // Four of the nine values add a former and two remove one, so the list tends to grow
        // between the rare clearings.
        switch (rng() % 9)
        {
        case 0:
        case 1:
        {
            const int want = scanMax() + 1;
            COrdinata* f = list.AddNew();
            f->PosPerc = (rng() % 1000) / 1000.0;
            EXPECT_EQ(f->Id, want) << "after " << last;
            expectFresh(f->Id, last);
            last = "a new former";
            break;
        }
        case 2:
        case 3:
            if (n > 0)
            {
                // the largest Id half of the time
                int at = pick;
                // Removing the holder of the largest Id is the hard case, because the kept value
                // must then drop to the next largest. Random picks alone would seldom hit it in a
                // long list.
                if (rng() % 2)
                    for (int i = 0; i < n; ++i)
                        if (list.GetAt(i)->Id == scanMax())
                            at = i;
                list.RemoveAt(at);
                last = "a removal";
            }
            break;
        case 4:
            if (n > 0)
            {
                const int want = scanMax() + 1;
                // The source is an element of the very list that grows, and the copy must still
                // get a new Id of its own.
                const int index = list.AppendCopy(*list.GetAt(pick));
                EXPECT_EQ(list.GetAt(index)->Id, want) << "after " << last;
                last = "an appended copy";
            }
            break;
        case 5:
            if (n > 0)
            {
                const int want = scanMax() + 1;
                // The copy takes the place of its source, which moves one up, so the new Id is
                // looked for at the same index.
                list.InsertCopyAt(pick, *list.GetAt(pick));
                EXPECT_EQ(list.GetAt(pick)->Id, want) << "after " << last;
                last = "an inserted copy";
            }
            break;
        case 6:
        {
            // saved with the largest Id anywhere in the list, loaded back
            CIniFile out(dir.file("ids.ini").c_str(), 1);
            list.SaveIni(out);
            ASSERT_EQ(out.Save(), 1);
            // A second store reads the file back, so the Ids really pass through the disk and not
            // through the memory of the first store.
            CIniFile in(dir.file("ids.ini").c_str(), 1);
            ASSERT_EQ(in.Load(), 1);
            list.LoadIni(in);
            last = "a load";
            break;
        }
        case 7:
        {
            COrdinate other;
            other.CopyFrom(list);
            // Removes one former when there are at least two, so the list copied back may have
            // lost its largest Id and is not emptied this way.
            if (other.GetSize() > 1)
                other.RemoveAt(static_cast<int>(rng() % static_cast<unsigned>(other.GetSize())));
            list.CopyFrom(other);
            last = "a copy of a shorter list";
            break;
        }
        default:
            // Reached in one step of nine and carried out in one of eight of those, about 11 times
            // in 800 steps, which leaves the list time to fill up.
            if (rng() % 8 == 0)
            {
                list.RemoveAll();
                last = "clearing";
            }
            break;
        }
    }
    // The cases by hand: the largest Id in the middle, then removed; a list emptied.
    list.LoadIni(*StoreOf(dir, "[Ordinate]\nNum=3\n[Ordinata_#0]\nId=4\n[Ordinata_#1]\nId=9\n"
                               "[Ordinata_#2]\nId=6\n"));
    // Removes Id 9 and leaves 4 and 6, so the next Id is 7.
    list.RemoveAt(1);
    EXPECT_EQ(list.AddNew()->Id, 7);
    // Removes Id 4, which is not the largest. 6 and 7 remain and the next Id is 8; a number once
    // freed below the largest is not used again.
    list.RemoveAt(0);
    EXPECT_EQ(list.AddNew()->Id, 8);
    list.RemoveAll();
    EXPECT_EQ(list.AddNew()->Id, 1);
}

TEST_F(FormerList, SaveLoadSaveIsTheSame)
{
    CProgetto p;
    Fill(p, {0.05, 0.1, 0.5, 0.9, 0.95});
    p.Formers.GetAt(2)->TipoOrdinata = 1;
    TempDir dir;
    {
        // The inner block ends the life of the writing store before the file is opened for
        // reading.
        CIniFile ini(dir.file("a.ini").c_str(), 1);
        p.Formers.SaveIni(ini);
        ASSERT_EQ(ini.Save(), 1);
    }
    CIniFile ini(dir.file("a.ini").c_str(), 1);
    ASSERT_EQ(ini.Load(), 1);
    COrdinate back;
    back.LoadIni(ini);
    // Exact equality: the text in the file must carry enough digits to give back the same double.
    EXPECT_EQ(Positions(back), Positions(p.Formers));
    EXPECT_EQ(back.GetAt(2)->TipoOrdinata, 1);
    CIniFile again(dir.file("b.ini").c_str(), 1);
    back.SaveIni(again);
    ASSERT_EQ(again.Save(), 1);
    // Comparing the two files covers every stored field at once. A value that is saved but not
    // read back shows as a difference as soon as it is not the default.
    EXPECT_EQ(ReadWholeFile(dir.file("a.ini")), ReadWholeFile(dir.file("b.ini")));
}

TEST_F(FormerList, CopiesTakeFreshIds)
{
    CProgetto p;
    Fill(p, {0.2, 0.6});
    p.Formers.GetAt(0)->SlantAngle = 3;
    // The return value is the index of the copy, here 2, while its Id is 3.
    EXPECT_EQ(p.Formers.AppendCopy(*p.Formers.GetAt(0)), 2);
    EXPECT_EQ(p.Formers.GetAt(2)->Id, 3);
    EXPECT_EQ(p.Formers.GetAt(2)->SlantAngle, 3);
    // The source at index 1 moves to 2 when the copy goes in at 0, and the copy must still carry
    // its position 0.6.
    p.Formers.InsertCopyAt(0, *p.Formers.GetAt(1));
    EXPECT_EQ(p.Formers.GetAt(0)->Id, 4);
    EXPECT_EQ(p.Formers.GetAt(0)->PosPerc, 0.6);

    COrdinate copy;
    EXPECT_EQ(copy.CopyFrom(p.Formers), 4);
    EXPECT_EQ(copy.Owner, &p);
    // Copying a whole list keeps the Ids and takes over the owner, unlike copying a single former,
    // which hands out a new Id.
    EXPECT_EQ(copy.GetAt(0)->Id, 4);
    EXPECT_EQ(copy.GetAt(3)->SlantAngle, 3);
}

struct AddCase
{
    const char* name;
    std::vector<double> before;
    double xMM;
    // The index of the new former, or -1 when nothing is inserted and the list stays as it was.
    int index;
    std::vector<double> after;
    int copiedFromId; // the Id whose slant angle the new former carries
};

class AddAtPosition : public ProjectTest, public testing::WithParamInterface<AddCase>
{
};

TEST_P(AddAtPosition, InsertsACopyInOrder)
{
    const AddCase& c = GetParam();
    CProgetto p;
    // With a length of 1000 mm an abscissa of 300 becomes the position 0.3.
    p.LunghezzaMM = 1000;
    for (double f : c.before)
    {
        COrdinata* o = p.Formers.AddNew();
        o->PosPerc = f;
        // The slant angle serves as a mark of origin: it equals the Id of the former it was set
        // on, and a copy brings it along under its new Id.
        o->SlantAngle = o->Id;
        o->InterpSlantAngle = 10 + o->Id;
    }
    const int maxId = p.Formers.GetMaxId();
    EXPECT_EQ(p.Formers.AddAtPosition(c.xMM), c.index);
    EXPECT_EQ(Positions(p.Formers), c.after);
    if (c.index < 0)
        return;
    const COrdinata* added = p.Formers.GetAt(c.index);
    EXPECT_EQ(added->Id, maxId + 1);
    EXPECT_EQ(added->SlantAngle, c.copiedFromId);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddAtPosition,
    testing::Values(AddCase{"one_former", {0.5}, 300, -1, {0.5}, 0}, AddCase{"empty", {}, 300, -1, {}, 0},
                    AddCase{"before_first", {0.2, 0.8}, 100, 0, {0.1, 0.2, 0.8}, 1},
                    AddCase{"at_first", {0.2, 0.8}, 200, 1, {0.2, 0.2, 0.8}, 1},
                    AddCase{"past_the_end", {0.2, 0.8}, 1500, 2, {0.2, 0.8, 1.0}, 2},
                    AddCase{"first_pair_copies_the_second", {0.2, 0.5, 0.8}, 300, 1, {0.2, 0.3, 0.5, 0.8}, 2},
                    AddCase{"later_pair", {0.2, 0.5, 0.8}, 600, 2, {0.2, 0.5, 0.6, 0.8}, 2},
                    AddCase{"on_a_later_former", {0.2, 0.5, 0.8}, 500, 2, {0.2, 0.5, 0.5, 0.8}, 3},
                    AddCase{"before_the_nose", {0.2, 0.8}, -50, 0, {0.0, 0.2, 0.8}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormerList, AtTheFirstPositionTakesTheSecondsInterpolation)
{
    CProgetto p;
    Fill(p, {0.2, 0.8});
    p.Formers.GetAt(1)->TipoInterpRaggio[2] = 3;
    p.Formers.GetAt(1)->InterpSlantAngle = 0;
    p.Formers.GetAt(1)->TipoInterpOffsetYPuntoRaccordo = 2;
    ASSERT_EQ(p.Formers.AddAtPosition(200), 1);
    // The new former stands behind the first, whose slant angle it copies in the at_first case
    // above, but its interpolation kinds come from the second. The expected 2 at index 0 was set
    // on neither former in this test.
    const COrdinata* c = p.Formers.GetAt(1);
    EXPECT_EQ(c->TipoInterpRaggio[2], 3);
    EXPECT_EQ(c->TipoInterpRaggio[0], 2);
    EXPECT_EQ(c->InterpSlantAngle, 0);
    EXPECT_EQ(c->TipoInterpOffsetYPuntoRaccordo, 2);
}

TEST_F(FormerList, StepsRunEveryFormerUnderAProgress)
{
    std::vector<std::string> log;
    // The factory is shared by the whole program and the lambda refers to the local log, so it has
    // to be replaced before this test ends.
    SetModelProgressFactory(
        [&](const CModelProgressRequest& r)
        {
            log.push_back(std::string("open ") + static_cast<const char*>(r.text));
            return std::make_unique<RecordingProgress>(&log);
        });
    CProgetto p;
    // An empty list succeeds without opening a progress. The callback would return FALSE, so the
    // TRUE also shows that it was not called.
    EXPECT_TRUE(p.Formers.RunStep("Creating Former shapes....", TRUE, [](COrdinata&, int) { return FALSE; }));
    EXPECT_TRUE(log.empty());

    Fill(p, {0.1, 0.5, 0.9});
    std::vector<int> visited;
    const BOOL ok = p.Formers.RunStep("Applying sheeting.....", TRUE,
                                      [&](COrdinata&, int i)
                                      {
                                          visited.push_back(i);
                                          // The failure of former 1 makes the whole step fail but
                                          // does not stop it: former 2 is still visited.
                                          return i != 1 ? TRUE : FALSE;
                                      });
    EXPECT_FALSE(ok);
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
    // The first number counts the formers already done, so three formers report 0/3 to 2/3 and
    // there is no 3/3.
    EXPECT_EQ(log, (std::vector<std::string>{"open Applying sheeting.....", "0/3", "1/3", "2/3"}));
    log.clear();
    // With FALSE as the second argument the formers run without any progress, so the log stays
    // empty.
    EXPECT_TRUE(p.Formers.RunStep("x", FALSE, [](COrdinata&, int) { return TRUE; }));
    EXPECT_TRUE(log.empty());
    SetModelProgressFactory({});
}

namespace
{
// Appends to the lists of one side without clearing them, so it is meant for formers whose lists
// are still empty.
void SetLists(COrdinata* f, int side, std::initializer_list<GeoPoint> front,
              std::initializer_list<GeoPoint> rear)
{
    for (const GeoPoint& q : front)
        f->LoftFront[side].AddVertex(q.x, q.y, 1);
    for (const GeoPoint& q : rear)
        f->LoftRear[side].AddVertex(q.x, q.y, 1);
}
} // namespace

TEST_F(FormerList, LoftingBetweenNeighboursOnlyCopies)
{
    CProgetto p;
    Fill(p, {0.1, 0.2});
    SetLists(p.Formers.GetAt(0), 0, {{0, 0}}, {{1, 2}, {3, 4}});
    SetLists(p.Formers.GetAt(1), 0, {{5, 6}}, {});
    // Neighbours have no former between them whose step could be spread, so the result is FALSE.
    // The lists facing each other are still copied, and their different lengths, 2 and 1, do not
    // matter.
    EXPECT_FALSE(p.Formers.LoftSheetingBetween(0, 1, 0));
    ASSERT_EQ(p.Formers.GetAt(0)->LoftedRear[0].GetSize(), 2);
    EXPECT_EQ(p.Formers.GetAt(0)->LoftedRear[0][1]->y, 4);
    ASSERT_EQ(p.Formers.GetAt(1)->LoftedFront[0].GetSize(), 1);
    EXPECT_EQ(p.Formers.GetAt(1)->LoftedFront[0][0]->x, 5);
    // An index beyond the list is refused with FALSE.
    EXPECT_FALSE(p.Formers.LoftSheetingBetween(0, 5, 0));
}

TEST_F(FormerList, LoftingSpreadsTheStepsOfTheFormersBetween)
{
    // Formers 0 .. 3: the middle one is 1 ((0 + 3) / 2); each inner former has a step
    // R - F between its front and rear lists.
    CProgetto p;
    Fill(p, {0.1, 0.2, 0.3, 0.4});
    SetLists(p.Formers.GetAt(0), 1, {}, {{0, 0}, {10, 0}});
    // Both points step from (0, 0) to (2, 4). As the middle former it gives half of this step, (1,
    // 2), to each side.
    SetLists(p.Formers.GetAt(1), 1, {{0, 0}, {0, 0}}, {{2, 4}, {2, 4}});
    SetLists(p.Formers.GetAt(2), 1, {{0, 0}, {0, 0}}, {{1, 1}, {1, 1}});
    SetLists(p.Formers.GetAt(3), 1, {{100, 0}, {110, 0}}, {});
    ASSERT_TRUE(p.Formers.LoftSheetingBetween(0, 3, 1));
    // Front half: k = 1 (middle): (u, t) = (2, 4) / 2 = (1, 2).
    const COrdinata& a = *p.Formers.GetAt(0);
    EXPECT_EQ(a.LoftedRear[1][0]->x, 1);
    EXPECT_EQ(a.LoftedRear[1][0]->y, 2);
    // The same shift applies to each point of the list: 10 + 1 = 11.
    EXPECT_EQ(a.LoftedRear[1][1]->x, 11);
    // Back half: l = 1 (middle) gives (1, 2), then l = 2 adds (1, 1): (2, 3).
    const COrdinata& q = *p.Formers.GetAt(3);
    // The back half is shifted the other way, towards the front: 100 - 2 = 98 and 0 - 3 = -3.
    EXPECT_EQ(q.LoftedFront[1][0]->x, 98);
    EXPECT_EQ(q.LoftedFront[1][0]->y, -3);
    // Ends at the last index: the middle's midpoint (1, 2); former 2's front shifted by -(1, 2).
    EXPECT_EQ(p.Formers.GetAt(1)->LoftEnd[1].x, 1);
    EXPECT_EQ(p.Formers.GetAt(1)->LoftEnd[1].y, 2);
    EXPECT_EQ(p.Formers.GetAt(2)->LoftEnd[1].x, -1);
    EXPECT_EQ(p.Formers.GetAt(2)->LoftEnd[1].y, -2);
    // Unequal counts between: nothing moves.
    p.Formers.GetAt(2)->LoftRear[1].AddVertex(0, 0, 1);
    EXPECT_FALSE(p.Formers.LoftSheetingBetween(0, 3, 1));
    // The result of the first call, 1, is gone. Each call starts again from the LoftRear list, so
    // a refused one leaves the plain copy and shifts do not add up.
    EXPECT_EQ(p.Formers.GetAt(0)->LoftedRear[1][0]->x, 0);
}
