// External references: the record, path resolution, loading from the host's file, the
// question when the file is missing (asked only while a drawing is opened), layer
// overrides, copies, and references that refer back to their host.
#include "DrawingTestSupport.h"

#include "drawing/CadBlockInsert.h"
#include "drawing/CadLayers.h"
#include "drawing/CadObject.h"
#include "geokernel/GeoCurve.h"
#include "platform/ui/FileDialog.h"

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace
{
void AddFanLine(CGVKCurves& c)
{
    CCadObject* o = c.AddNew();
    o->type = CAD_OBJ_LINE;
    o->SetLineSegment(0, 0, 1, 0);
}

class XRefTest : public DrawingTest
{
protected:
    void TearDown() override
    {
        SetFileChooserHandler({});
        DrawingTest::TearDown();
    }
    std::string Path(const std::string& relative) const
    {
        return (std::filesystem::path(dir.path()) / relative).string();
    }

    // A drawing with one line on layer "Wing" (or on "0") saved under the path.
    void SaveReferenced(const std::string& path, double x0, double x1)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        CCadDrawing d;
        d.SetCurves("", nullptr);
        const int wing = d.curves->GetLayers()->Add(CCadLayer("Wing"), FALSE);
        CCadObject* l = AddLine(*d.curves, x0, 0, x1, 0);
        l->layer = static_cast<short>(wing);
        ASSERT_TRUE(d.SaveFile(path.c_str(), FALSE));
    }
    // A host drawing holding one reference, saved under the path.
    static void SaveHost(const std::string& path, const char* refPath, int pathType, double dx,
                         const char* overrideLayerOff = nullptr, int overlay = 0)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        CCadDrawing d;
        d.SetCurves("", nullptr);
        CCadObject* o = d.curves->AddNew();
        o->type = CAD_OBJ_XREF;
        auto data = std::make_unique<CCadXRefData>();
        data->path = refPath;
        data->pathType = static_cast<std::int16_t>(pathType);
        data->overlay = static_cast<std::int16_t>(overlay);
        data->transform.Translate(dx, 0);
        if (overrideLayerOff)
        {
            CCadLayer off(overrideLayerOff);
            off.on = 0;
            data->layerOverrides->Add(off, FALSE);
        }
        o->data = std::move(data);
        ASSERT_TRUE(d.SaveFile(path.c_str(), FALSE));
    }
    static CCadObject* FirstXRef(CCadDrawing& d)
    {
        for (CCadObject* o : *d.curves)
            if (o->type == CAD_OBJ_XREF)
                return o;
        return nullptr;
    }
    std::vector<std::string> questions;
    void AnswerQuestions(int answer)
    {
        SetMessageBoxHandler(
            [this, answer](const CString& text, UINT type)
            {
                messages.push_back(text.str());
                if ((type & 0xF) == MB_YESNO)
                    questions.push_back(text.str());
                return answer;
            });
    }
};

TEST(XRefPathTest, StoredPathsResolveAgainstTheHostsFolder)
{
    struct Case
    {
        const char* path;
        int type;
        const char* host;
        const char* expected;
    };
    const Case cases[] = {
        {"parts\\a.tn1", 1, "d/host.tn1", "d/parts/a.tn1"},
        {"..\\b.tn1", 1, "/x/d/host.tn1", "/x/b.tn1"},
        {"a.tn1", 1, "host.tn1", "a.tn1"},
        {"/abs/a.tn1", 0, "d/host.tn1", "/abs/a.tn1"},
        {"C:\\d\\a.tn1", 2, "d/host.tn1", "C:/d/a.tn1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveXRefPath(c.path, c.type, c.host), c.expected) << c.path;
}

TEST_F(XRefTest, RecordReadsAndWritesBackWithoutAskingFromMemory)
{
    Bytes body;
    body.Pt(0, 0).I32(0).F64(0).F64(0).F64(0).F64(0);
    body.Str("missing/part.tn1").I16(1).I16(0).Pt(3, 4).F64(2.0).I8(1);
    // The table reader numbers its layers from 1.
    body.Add(layout::LayerTable(0, {layout::Layer("Wing", 1)}));
    Bytes record = layout::Head(9, CAD_OBJ_XREF, 0);
    record.I8(0).Add(body);
    Bytes block = layout::Units("V0.03");
    CGVKCurves owner;
    block.I32(1).Add(record);
    CGVKCurves target(&owner);
    auto f = MemOf(block.s);
    ASSERT_TRUE(target.Load(f.get(), FALSE, TRUE, FALSE, FALSE));
    ASSERT_EQ(target.GetSize(), 1) << "an unloadable reference stays with its path";
    CCadObject& o = *target.GetAt(0);
    CCadXRefData* d = o.GetXRefData();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->path, "missing/part.tn1");
    EXPECT_EQ(d->pathType, 1);
    EXPECT_DOUBLE_EQ(d->insertionY, 4.0);
    EXPECT_DOUBLE_EQ(d->unitScale, 2.0);
    EXPECT_EQ(d->loaded, 0);
    EXPECT_TRUE(messages.empty()) << "memory images never ask";
    auto out = NewMem();
    o.Write(out.get());
    EXPECT_EQ(BytesOf(*out), record.s);
}

TEST_F(XRefTest, RelativeReferenceLoadsFromTheHostsFolderAndIsPlaced)
{
    SaveReferenced(Path("d/parts/a.tn1"), 0, 10);
    SaveHost(Path("d/host.tn1"), "parts\\a.tn1", 1, 100);
    CCadDrawing host;
    ASSERT_TRUE(host.LoadFile(Path("d/host.tn1").c_str(), TRUE, TRUE));
    CCadObject* x = FirstXRef(host);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetXRefData()->loaded, 1);
    EXPECT_EQ(x->GetXRefData()->foundPath, CString(Path("d/parts/a.tn1").c_str()));
    CGVKCurves* c = x->GetXRefContainer();
    ASSERT_EQ(c->GetSize(), 1);
    GeoPoint start;
    ASSERT_TRUE(GeoCurveStartPoint(c->GetAt(0)->curve.get(), &start));
    EXPECT_NEAR(start.x, 100, 1e-9) << "placed by the transform";
    CRectD e;
    x->GetExtents(&e);
    EXPECT_NEAR(e.right, 110, 1e-9) << "the outline is the contents' box";
    EXPECT_TRUE(questions.empty());
}

TEST_F(XRefTest, CopyOfALoadedReferenceTakesItsContentsAndTheFoundPath)
{
    SaveReferenced(Path("d/parts/a.tn1"), 0, 10);
    SaveHost(Path("d/host.tn1"), "parts/a.tn1", 1, 5);
    CCadDrawing host;
    ASSERT_TRUE(host.LoadFile(Path("d/host.tn1").c_str(), TRUE, TRUE));
    CCadObject* x = FirstXRef(host);
    ASSERT_NE(x, nullptr);
    CCadObject copy;
    copy.Copy(*x);
    CCadXRefData* d = copy.GetXRefData();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->path, CString(Path("d/parts/a.tn1").c_str()));
    EXPECT_EQ(d->pathType, 0);
    ASSERT_EQ(copy.GetXRefContainer()->GetSize(), 1) << "handed over, not read again";
    CCadObject* line = copy.GetXRefContainer()->GetAt(0);
    EXPECT_EQ(copy.GetXRefContainer()->GetLayers()->GetAt(line->layer)->name, "Wing") << "on its own layer";
    GeoPoint start;
    ASSERT_TRUE(GeoCurveStartPoint(line->curve.get(), &start));
    EXPECT_NEAR(start.x, 5, 1e-9) << "placed once, not twice";
}

TEST_F(XRefTest, OverlayIsNotLoadedWithItsHostNorDrawnInsideAnotherReference)
{
    SaveReferenced(Path("o/a.tn1"), 0, 1);
    SaveHost(Path("o/host.tn1"), "a.tn1", 1, 0, nullptr, 1);
    CCadDrawing host;
    ASSERT_TRUE(host.LoadFile(Path("o/host.tn1").c_str(), TRUE, TRUE));
    CCadObject* x = FirstXRef(host);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetXRefData()->loaded, 0) << "read with its host";
    EXPECT_TRUE(questions.empty());
    // Reloaded by itself (not while a host is read) it loads.
    EXPECT_TRUE(x->ReloadXRef(CString()));
    EXPECT_EQ(x->GetXRefContainer()->GetSize(), 1);
}

TEST_F(XRefTest, DamagedReferencedFileLeavesTheHostReadable)
{
    struct Case
    {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"cut short", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }},
        {"a kind this program cannot read",
         [](std::string& bytes)
         {
             // The line starts at x = 12345.5, after the layer table: its record's kind is
             // 17 bytes before (head 20 bytes with the kind at 4, the CAM byte).
             const double x = 12345.5;
             const size_t at =
                 bytes.find(std::string(reinterpret_cast<const char*>(&x), 8), bytes.find("Wing"));
             ASSERT_NE(at, std::string::npos);
             bytes[at - 17] = 99;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        messages.clear();
        const std::string path = Path("z/a.tn1");
        SaveReferenced(path, 12345.5, 12350);
        std::string bytes;
        {
            std::ifstream in(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.damage(bytes);
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        SaveHost(Path("z/host.tn1"), "a.tn1", 1, 0);
        CCadDrawing host;
        ASSERT_TRUE(host.LoadFile(Path("z/host.tn1").c_str(), TRUE, TRUE));
        CCadObject* x = FirstXRef(host);
        ASSERT_NE(x, nullptr) << "the host keeps its reference";
        EXPECT_TRUE(Saw(path)) << "the message names the damaged file";
        // The loading stack was left clean: the host opens again.
        CCadDrawing again;
        EXPECT_TRUE(again.LoadFile(Path("z/host.tn1").c_str(), FALSE, TRUE));
    }
}

TEST_F(XRefTest, CopyOfAnUnloadedReferenceTriesTheFileAgain)
{
    CCadObject x;
    x.type = CAD_OBJ_XREF;
    auto data = std::make_unique<CCadXRefData>();
    data->path = Path("later.tn1").c_str();
    x.data = std::move(data);
    EXPECT_FALSE(x.ReloadXRef(CString()));
    SaveReferenced(Path("later.tn1"), 0, 2);
    CCadObject copy;
    copy.Copy(x);
    EXPECT_EQ(copy.GetXRefData()->loaded, 1);
    EXPECT_EQ(copy.GetXRefContainer()->GetSize(), 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(XRefTest, NoToBrowseLeavesItUnloadedAndYesTakesTheChosenFile)
{
    SaveReferenced(Path("elsewhere/real.tn1"), 0, 5);
    SaveHost(Path("h/host.tn1"), "gone.tn1", 1, 0);
    struct Case
    {
        int answer;
        bool loaded;
    };
    for (const Case& c : {Case{IDNO, false}, Case{IDYES, true}})
    {
        SCOPED_TRACE(c.answer);
        questions.clear();
        AnswerQuestions(c.answer);
        int chooserCalls = 0;
        SetFileChooserHandler(
            [&](CString* path, const CString& filter)
            {
                ++chooserCalls;
                EXPECT_EQ(filter, "Tarnel file (*.tn1)|*.tn1||");
                *path = Path("elsewhere/real.tn1").c_str();
                return true;
            });
        CCadDrawing host;
        ASSERT_TRUE(host.LoadFile(Path("h/host.tn1").c_str(), TRUE, TRUE));
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_NE(questions[0].find("not found.\nBrowse it?"), std::string::npos);
        EXPECT_NE(questions[0].find(Path("h/gone.tn1")), std::string::npos);
        CCadObject* x = FirstXRef(host);
        ASSERT_NE(x, nullptr) << "kept either way";
        CCadXRefData* d = x->GetXRefData();
        EXPECT_EQ(d->loaded != 0, c.loaded);
        EXPECT_EQ(chooserCalls, c.loaded ? 1 : 0);
        if (c.loaded)
        {
            EXPECT_EQ(d->path, CString(Path("elsewhere/real.tn1").c_str()));
            EXPECT_EQ(d->pathType, 0) << "a chosen file is a full path";
            EXPECT_EQ(x->GetXRefContainer()->GetSize(), 1);
        }
        else
        {
            EXPECT_EQ(d->path, "gone.tn1");
            EXPECT_EQ(x->curve, nullptr) << "nothing loaded, no outline";
        }
    }
}

TEST_F(XRefTest, OnlyRegularFilesAreReadAsDrawings)
{
    const std::string fifo = Path("pipe.tn1");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(Path("folder.tn1"));
    for (const char* target : {"pipe.tn1", "folder.tn1"})
    {
        SCOPED_TRACE(target);
        CCadObject x;
        x.type = CAD_OBJ_XREF;
        auto data = std::make_unique<CCadXRefData>();
        data->path = Path(target).c_str();
        x.data = std::move(data);
        // A reader opening the pipe would wait here for a writer that never comes.
        EXPECT_FALSE(x.ReloadXRef(CString()));
        EXPECT_EQ(x.GetXRefData()->loaded, 0);
    }
}

TEST_F(XRefTest, ReloadsFromCopiesUndoAndRebuildsNeverAsk)
{
    SaveHost(Path("h/host.tn1"), "gone.tn1", 1, 0);
    AnswerQuestions(IDNO);
    CCadDrawing host;
    ASSERT_TRUE(host.LoadFile(Path("h/host.tn1").c_str(), TRUE, TRUE));
    ASSERT_EQ(questions.size(), 1u);
    questions.clear();
    CCadObject* x = FirstXRef(host);
    ASSERT_NE(x, nullptr);
    struct Step
    {
        const char* name;
        std::function<void()> run;
    };
    CGVKCurves other;
    const Step steps[] = {
        {"copy", [&] { other.AddCopy(x, nullptr, kKeepLayer); }},
        {"rebuild", [&] { host.curves->RebuildDerivedObjects(); }},
        {"transform",
         [&]
         {
             CTransform2D t;
             t.Translate(1, 1);
             PlaceEntity(x, t, host.curves.get());
         }},
        {"memory image",
         [&]
         {
             auto f = NewMem(true);
             x->Write(f.get());
             f->SeekToBegin();
             CCadObject back;
             back.Read(f.get(), host.curves.get(), FALSE);
         }},
    };
    for (const Step& s : steps)
    {
        s.run();
        EXPECT_TRUE(questions.empty()) << s.name;
        EXPECT_EQ(x->GetXRefData()->path, "gone.tn1") << s.name;
    }
}

TEST_F(XRefTest, LayerOverridesApplyToTheReferencedLayersAndRefreshTakesThemBack)
{
    SaveReferenced(Path("p/a.tn1"), 0, 1);
    SaveHost(Path("p/host.tn1"), "a.tn1", 1, 0, "Wing");
    CCadDrawing host;
    ASSERT_TRUE(host.LoadFile(Path("p/host.tn1").c_str(), TRUE, TRUE));
    CCadObject* x = FirstXRef(host);
    ASSERT_NE(x, nullptr);
    CCadLayer* wing = x->GetXRefContainer()->GetLayers()->FindRecordByName("Wing");
    ASSERT_NE(wing, nullptr);
    EXPECT_EQ(wing->on, 0) << "the override's switch";
    wing->print = 0;
    host.curves->RefreshXRefLayers();
    CCadLayer* back = x->GetXRefData()->layerOverrides->FindRecordByName("Wing");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->print, 0);
    EXPECT_NE(x->GetXRefData()->layerOverrides->FindRecordByName("0"), nullptr) << "the whole table";
}

TEST_F(XRefTest, ReferencesBackToTheHostEndWithoutLoadingForever)
{
    struct Case
    {
        const char* name;
        bool throughSecond;
    };
    for (const Case& c : {Case{"itself", false}, Case{"through another", true}})
    {
        SCOPED_TRACE(c.name);
        messages.clear();
        if (c.throughSecond)
        {
            SaveHost(Path("c/a.tn1"), "b.tn1", 1, 0);
            SaveHost(Path("c/b.tn1"), "a.tn1", 1, 0);
        }
        else
            SaveHost(Path("c/a.tn1"), "a.tn1", 1, 0);
        CCadDrawing host;
        ASSERT_TRUE(host.LoadFile(Path("c/a.tn1").c_str(), TRUE, TRUE));
        EXPECT_TRUE(Saw("circular reference")) << "the loader's own message";
        EXPECT_NE(FirstXRef(host), nullptr);
    }
}
TEST_F(XRefTest, ChainsOfReferencesLoadToFiftyFilesEachWithItsOwnNesting)
{
    // File i holds a line and a reference to file i + 1; the last one only its line.
    auto saveChain = [this](const std::string& folder, int files)
    {
        for (int i = 0; i < files; ++i)
        {
            const std::string path = Path(folder + "/f" + std::to_string(i) + ".tn1");
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            CCadDrawing d;
            d.SetCurves("", nullptr);
            AddLine(*d.curves, i, 0, i + 1, 0);
            if (i + 1 < files)
            {
                CCadObject* o = d.curves->AddNew();
                o->type = CAD_OBJ_XREF;
                auto data = std::make_unique<CCadXRefData>();
                data->path = ("f" + std::to_string(i + 1) + ".tn1").c_str();
                data->pathType = 1;
                o->data = std::move(data);
            }
            ASSERT_TRUE(d.SaveFile(path.c_str(), FALSE));
        }
    };
    // Files read, counting the host, down the chain of loaded references.
    auto loadedDepth = [](CCadDrawing& host)
    {
        int depth = 1;
        CGVKCurves* c = host.curves.get();
        while (c)
        {
            CCadObject* x = nullptr;
            for (CCadObject* o : *c)
                if (o->type == CAD_OBJ_XREF)
                    x = o;
            CGVKCurves* inner = x ? x->GetXRefContainer() : nullptr;
            if (!inner || inner->GetSize() == 0)
                break;
            ++depth;
            c = inner;
        }
        return depth;
    };
    struct Case
    {
        int files;
        int loaded;
    };
    for (const Case& c : {Case{20, 20}, Case{55, 50}})
    {
        SCOPED_TRACE(c.files);
        messages.clear();
        const std::string folder = "chain" + std::to_string(c.files);
        saveChain(folder, c.files);
        CCadDrawing host;
        ASSERT_TRUE(host.LoadFile(Path(folder + "/f0.tn1").c_str(), TRUE, TRUE));
        EXPECT_EQ(loadedDepth(host), c.loaded);
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}
// Level k refers to level k + 1 ten times; the last level holds one line.
void SaveFanOut(const std::string& folder, int levels)
{
    for (int k = levels; k >= 0; --k)
    {
        CCadDrawing d;
        d.SetCurves("", nullptr);
        if (k == levels)
            AddFanLine(*d.curves);
        else
            for (int i = 0; i < 10; ++i)
            {
                CCadObject* o = d.curves->AddNew();
                o->type = CAD_OBJ_XREF;
                auto data = std::make_unique<CCadXRefData>();
                data->path = ("level" + std::to_string(k + 1) + ".tn1").c_str();
                data->pathType = 1;
                data->transform.Translate(i * std::pow(10.0, k), 0);
                o->data = std::move(data);
            }
        ASSERT_TRUE(d.SaveFile((folder + "level" + std::to_string(k) + ".tn1").c_str(), FALSE));
    }
}

long long DeepSize(CGVKCurves* c)
{
    long long n = 0;
    for (CCadObject* o : *c)
        n += o->type == CAD_OBJ_XREF ? DeepSize(o->GetXRefContainer()) : 1;
    return n;
}

TEST_F(XRefTest, EachReferencedFileIsReadOncePerOpen)
{
    SaveFanOut(dir.path(), 3);
    std::vector<std::string> reads;
    SetXRefReadHook([&](const CString& path) { reads.push_back(path.str()); });
    CCadDrawing host;
    ASSERT_TRUE(host.LoadFile(Path("level0.tn1").c_str(), TRUE, TRUE));
    EXPECT_EQ(reads.size(), 3u) << "levels 1 to 3, once each";
    EXPECT_EQ(DeepSize(host.curves.get()), 1000) << "every reference has its contents";
    // Placed each by its own transform: the lines lie apart.
    std::set<std::pair<long long, long long>> places;
    std::function<void(CGVKCurves*)> collect = [&](CGVKCurves* c)
    {
        for (CCadObject* o : *c)
            if (o->type == CAD_OBJ_XREF)
                collect(o->GetXRefContainer());
            else
            {
                CRectD r;
                o->GetExtents(&r);
                places.insert({std::llround(r.left * 10), std::llround(r.bottom * 10)});
            }
    };
    collect(host.curves.get());
    EXPECT_EQ(places.size(), 1000u);
    // The next open reads them again.
    reads.clear();
    CCadDrawing again;
    ASSERT_TRUE(again.LoadFile(Path("level0.tn1").c_str(), TRUE, TRUE));
    EXPECT_EQ(reads.size(), 3u);
    EXPECT_TRUE(messages.empty());
    SetXRefReadHook({});
}

TEST_F(XRefTest, ReferencesOfAnOpenHoldAtMostTheLimitAndSaySoOnce)
{
    SaveFanOut(dir.path(), 3);
    const long long saved = SetXRefEntityLimit(500);
    CCadDrawing host;
    EXPECT_TRUE(host.LoadFile(Path("level0.tn1").c_str(), TRUE, TRUE));
    SetXRefEntityLimit(saved);
    // Entities with the references that hold them.
    std::function<long long(CGVKCurves*)> all = [&](CGVKCurves* c)
    {
        long long n = c->GetSize();
        for (CCadObject* o : *c)
            if (o->type == CAD_OBJ_XREF)
                n += all(o->GetXRefContainer());
        return n;
    };
    EXPECT_LE(all(host.curves.get()), 500 + 10);
    EXPECT_GT(DeepSize(host.curves.get()), 0);
    EXPECT_EQ(messages.size(), 1u);
}
} // namespace
