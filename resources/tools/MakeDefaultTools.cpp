// Writes the installation's tool database (hollam_make_default_tools <file>): a few common
// cutters in groups, with their machining defaults.
#include "toolpaths/Tool.h"

#include <cstdio>

namespace
{
// The rows in main fill this struct by position, so the order of the fields is part of the table.
// The last three default to 0, which lets a row stop after the plunge rate.
struct Cutter
{
    const char* name;
    const char* notes;
    int kind, number, units, rateUnits;
    double diameter, stepDown, stepOver, rpm, feed, plunge; // mm, rpm, mm/s
    double A = 0, R = 0, F = 0;
};

// Creates the entry in the group's child list first and then fills it through the returned
// pointer.
void Add(CTool* group, const Cutter& c)
{
    CTool* t = group->Children.AddNew();
    t->Nome = c.name;
    t->Descrizione = c.notes;
    t->Tipo = c.kind;
    t->Number = c.number;
    t->Units = c.units;
    t->RateUnits = c.rateUnits;
    t->DD_par_mm = c.diameter;
    t->StepDown_mm = c.stepDown;
    t->StepOver_mm = c.stepOver;
    t->SpindleSpeed = c.rpm;
    t->FeedRate = c.feed;
    t->PlungRate = c.plunge;
    t->A_par_mm = c.A;
    t->R_par_mm = c.R;
    t->F_par_mm = c.F;
}

// Returns the new top-level entry so that main can pass it to Add as the parent.
CTool* Group(CToolList* root, const char* name, const char* notes)
{
    CTool* g = root->AddNew();
    g->Nome = name;
    g->Descrizione = notes;
    g->Expanded = 1;
    return g;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <file.too>\n", argv[0]);
        return 2;
    }
    // Each group is filled before the next one is added, so no group pointer is used after root
    // has grown again.
    CToolList root;
    CTool* flat = Group(&root, "End mills", "Two-flute carbide end mills for balsa, plywood and hard foam.");
    // Slot drills step down half their diameter and step over 0.4 of it: 1.0 mm gives 0.5 and 0.4.
    Add(flat, {"Slot Drill 1 mm", "Fine parts and small holes.", TOOL_SLOT_DRILL, 1, 0, 1, 1.0, 0.5, 0.4,
               20000, 6, 2});
    Add(flat, {"Slot Drill 2 mm", "Plywood formers up to 3 mm.", TOOL_SLOT_DRILL, 2, 0, 1, 2.0, 1.0, 0.8,
               18000, 10, 3});
    Add(flat, {"Slot Drill 3 mm", "General cutting of balsa and plywood.", TOOL_SLOT_DRILL, 3, 0, 1, 3.0, 1.5,
               1.2, 16000, 15, 4});
    // The sizes stay in mm although the unit codes differ: 0.125 inch x 25.4 = 3.175 mm.
    Add(flat, {"Slot Drill 1/8 inch", "Imperial shank.", TOOL_SLOT_DRILL, 4, 1, 4, 3.175, 1.5875, 1.27, 16000,
               15, 4});
    CTool* ball = Group(&root, "Ball nose", "Rounded tips for shaped surfaces and fillets.");
    Add(ball, {"Ball Nose 3 mm", "", TOOL_BALL_NOSE, 5, 0, 1, 3.0, 0.8, 0.3, 18000, 12, 3});
    Add(ball, {"Ball Nose 6 mm", "", TOOL_BALL_NOSE, 6, 0, 1, 6.0, 1.5, 0.6, 16000, 18, 4});
    CTool* engraving = Group(&root, "Engraving", "Marks, lettering and chamfers.");
    Add(engraving,
        {"V-Bit 60 degrees", "Lettering on plywood.", TOOL_V_BIT, 7, 0, 1, 6.0, 0.5, 0.5, 20000, 8, 2, 60});
    Add(engraving, {"V-Bit 90 degrees", "Chamfers and fold lines.", TOOL_V_BIT, 8, 0, 1, 6.0, 0.5, 0.5, 20000,
                    8, 2, 90});
    // The 0 for R has to be written out so that 0.15 lands in F.
    Add(engraving, {"Flat Engraving 0.3 mm", "Fine engraving cutter.", TOOL_FLAT_ENGRAVING, 9, 0, 1, 3.175,
                    0.2, 0.2, 24000, 5, 1, 15, 0, 0.15});
    // Exit code 1 means the file was not saved; 2 is kept for wrong arguments.
    return root.SaveFile(argv[1]) ? 0 : 1;
}
