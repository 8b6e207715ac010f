// The split lines of the lateral sides in the project's settings: written and read by the
// project itself in section "Project", and no stale item key carried over as unread.
#include "ProjectTestSupport.h"

#include "core/IniFile.h"
#include "project/Progetto.h"

namespace
{
using SidesBreaksSettings = ProjectTest;

// Saves two lists of different length, adds item keys beyond both counts, reads the result into a
// second project and saves that one into a fresh file.
TEST_F(SidesBreaksSettings, BothListsGoRoundTheSettingsAndStaleItemsAreDropped)
{
    CIniFile ini(nullptr, 1);
    {
        CProgetto p;
        CSplitLine* a = p.SidesBreaks.AddNew();
        a->Pc = V(321.5, 12.25);
        a->Angolo = 1.2;
        a->SLOTTED = 1;
        a->NumSlots = 4;
        a->TipoAltezza = 2;
        a->TipoFilletting = 0;
        // Item 0 is given only a position and item 1 only an angle, so the read-back also shows
        // that the order of the items is kept.
        p.SidesBreaksInt.AddNew()->Pc = V(-7, 3);
        p.SidesBreaksInt.AddNew()->Angolo = -0.5;
        p.WriteSettings(ini);
    }
    // The count sits under "_NumItems" and the item keys are numbered from 0, so a list of two
    // ends at "#1".
    EXPECT_EQ(ini.GetString("Project", "SidesBreaks_NumItems", ""), CString("1"));
    EXPECT_EQ(ini.GetString("Project", "SidesBreaks_#0Angolo", ""), CString("1.20000000"));
    EXPECT_EQ(ini.GetString("Project", "SidesBreaksInt_NumItems", ""), CString("2"));
    EXPECT_EQ(ini.GetString("Project", "SidesBreaksInt_#1Angolo", ""), CString("-0.50000000"));
    // Keys of a longer list saved before.
    ini.WriteString("Project", "SidesBreaks_#1Angolo", "0.7");
    ini.WriteString("Project", "SidesBreaksInt_#5NumSlots", "9");

    CProgetto q;
    q.ReadSettings(ini, true);
    ASSERT_EQ(q.SidesBreaks.GetSize(), 1);
    ASSERT_EQ(q.SidesBreaksInt.GetSize(), 2);
    const CSplitLine& a = *q.SidesBreaks.GetAt(0);
    // Exact comparison survives the text form: 321.5 has a finite binary form, and "1.20000000"
    // parses to the same double as the literal 1.2.
    EXPECT_EQ(a.Pc.x, 321.5);
    EXPECT_EQ(a.Pc.y, 12.25);
    EXPECT_EQ(a.Angolo, 1.2);
    EXPECT_EQ(a.SLOTTED, 1);
    EXPECT_EQ(a.NumSlots, 4);
    EXPECT_EQ(a.TipoAltezza, 2);
    EXPECT_EQ(a.TipoFilletting, 0);
    EXPECT_EQ(q.SidesBreaksInt.GetAt(0)->Pc.x, -7.0);
    EXPECT_EQ(q.SidesBreaksInt.GetAt(1)->Angolo, -0.5);

    CIniFile again(nullptr, 1);
    q.WriteSettings(again);
    // "absent" is the default handed back for a key not written, so a stale key carried along
    // would show "0.7" here.
    EXPECT_EQ(again.GetString("Project", "SidesBreaks_#1Angolo", "absent"), CString("absent"));
    EXPECT_EQ(again.GetString("Project", "SidesBreaksInt_#5NumSlots", "absent"), CString("absent"));
    EXPECT_EQ(again.GetString("Project", "SidesBreaksInt_#1Angolo", ""), CString("-0.50000000"));
}
} // namespace
