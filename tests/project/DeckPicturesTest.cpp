// Pictures of the decks as their user sees them: one deck per crossing strategy through a
// former, a horizontal deck crossed by a vertical one (PNG under /tmp/deck_pictures).
#include "DriverFiles.h"
#include "FormerCutFixture.h"

#include "elements/Decks.h"
#include "elements/DecksVert.h"

#include <filesystem>

namespace
{
using DeckPictures = ProjectTest;

// Box formers 60 x 80 inside at the stations, the dense list the same.
void BoxFormers(CProgetto& p, std::initializer_list<double> stations)
{
    // The outer region stands 3 beyond the inner rectangle on every side: 33 against 30 across and
    // 43 against 40 in height.
    for (double x : stations)
    {
        COrdinata* f = p.Formers.AddNew();
        f->PosMM = x;
        f->SpessoreMM = 3;
        SetRectRegion(&f->OuterRegion, -33, -43, 33, 43);
        AddRect(&f->CurvesSheeted, -30, -40, 30, 40, 40);
    }
    // One index serves both lists, which holds only while DenseFormers is empty on entry, so call
    // this once on a fresh project.
    for (int i = 0; i < p.Formers.GetSize(); ++i)
    {
        p.DenseFormers.AppendCopy(*p.Formers.GetAt(i));
        p.DenseFormers.GetAt(i)->Id = p.Formers.GetAt(i)->GetId();
    }
}

template <class Deck> Deck* AddDeck(CProgetto& p, CDeckList<Deck>& list, int from, int to, int type)
{
    // from and to are zero-based positions in Formers, so the formers must be added first. Index
    // and id are both stored and must name the same former.
    Deck* d = list.AddNew();
    d->IndOrdinataFrom = from;
    d->IndOrdinataTo = to;
    d->IdOrdinataFrom = p.Formers.GetAt(from)->GetId();
    d->IdOrdinataTo = p.Formers.GetAt(to)->GetId();
    d->TipoSplit = type;
    return d;
}

std::vector<const CCadObject*> Pieces(const CGVKCurves& c)
{
    std::vector<const CCadObject*> out;
    for (CCadObject* o : c)
        out.push_back(o);
    return out;
}
} // namespace

TEST_F(DeckPictures, EveryStrategyAndACrossing)
{
    const std::string folder = "/tmp/deck_pictures/";
    std::filesystem::create_directories(folder);
    for (int type = 0; type <= 7; ++type)
    {
        // A fresh project for each type leaves a single deck in the list, so no strategy meets the
        // pieces of another.
        CProgetto p;
        BoxFormers(p, {0, 100, 160, 220, 300});
        // Formers 1 to 3 are the stations 100 to 220. The one at 160 lies between the ends, so
        // each strategy has a former to pass.
        CDeck* d = AddDeck(p, p.Decks, 1, 3, type);
        EXPECT_TRUE(d->Process(p, FALSE));
        EXPECT_FALSE(d->Parts.GetSize() == 0);
        EXPECT_TRUE(WriteEntityFiles(Pieces(d->Parts), folder + "deck_type" + std::to_string(type), false));
    }
    CProgetto p;
    BoxFormers(p, {0, 100, 160, 220, 300});
    // The vertical deck covers 100 to 160 and the horizontal one 100 to 220, so both occupy the
    // bay between the first two of these stations.
    CDeckVert* v = AddDeck(p, p.DecksVert, 1, 2, 7);
    v->PosXMM = 10;
    AddDeck(p, p.Decks, 1, 3, 7);
    EXPECT_TRUE(p.DecksVert.ApplyAll(FALSE));
    EXPECT_TRUE(p.Decks.ApplyAll(FALSE));
    EXPECT_TRUE(WriteEntityFiles(Pieces(p.Decks.GetAt(0)->Parts), folder + "deck_crossed", false));
    EXPECT_TRUE(WriteEntityFiles(Pieces(v->Parts), folder + "deckvert", false));
}
