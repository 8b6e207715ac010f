/*
 * Checks how the program options and snap switches travel between objects and the INI file. The
 * fixture redirects a global folder, and WriteIni, CIniFile and the Load and Save methods all
 * reach the same file through it. Tests either write INI text and load it, or save an object and
 * look at the stored text or at a second object. A plain TEST has no such redirection and must
 * therefore not touch the file.
 */
#include "core/Opzioni.h"
#include "core/Globals.h"
#include "core/IniFile.h"
#include "core/SnapSettings.h"

#include "FileSizeLimit.h"
#include "TempDir.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
// Points the program INI at a fresh folder for the test's lifetime.
class ProgramIniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old folder is kept because the global is shared with the tests that follow.
        m_saved = g_strUserDataFolder;
        g_strUserDataFolder = dir.path().c_str();
    }
    // Runs before the fixture's members are destroyed, so the global stops naming the folder while
    // dir still exists.
    void TearDown() override { g_strUserDataFolder = m_saved; }
    // Finds its path through the global folder, so it works only between SetUp and TearDown.
    void WriteIni(const std::string& text) { WriteWholeFile(CIniFile::DefaultFileName().str(), text); }
    std::string IniText() { return ReadWholeFile(CIniFile::DefaultFileName().str()); }

    TempDir dir;

private:
    CString m_saved;
};

using OpzioniTest = ProgramIniTest;
using SnapSettingsTest = ProgramIniTest;
} // namespace

TEST(Opzioni, ConstructorValuesDifferFromLoadDefaultsWhereTheRecordSaysSo)
{
    // Without a Load the constructor values stand. Several differ from what Load gives for missing
    // keys: the pick box is 6 here and 4 there, the smallest hatch area 200 against 4.
    COpzioni o;
    EXPECT_EQ(o.m_iPickBoxSizePixel, 6);
    EXPECT_EQ(o.m_iGripSizePixel, 6);
    EXPECT_EQ(o.m_iMinAreaRegioneHatchPixels, 200);
    EXPECT_EQ(o.m_bMOSTRA_INDICE_VERTICI, 1);
    EXPECT_EQ(o.m_bCAD_BACKUP, 1);
    EXPECT_EQ(o.m_strNomeFontEditView, CString("Courier"));
    EXPECT_EQ(o.m_PolarSnapAltriAngoli.GetSize(), 0);
    // A quarter of pi in full precision; only values that have passed through the INI are rounded.
    EXPECT_EQ(o.m_dPolarSnapStep, 0.7853981633974483);
    EXPECT_EQ(o.m_crCadRGBOSnaps, RGB(255, 191, 127));
}

TEST_F(OpzioniTest, AnIniWithoutTheSectionsGivesTheLoadDefaults)
{
    COpzioni o;
    // Load assigns missing keys too: the pick box set to 6 by the constructor becomes 4.
    o.Load();
    // Doubles of the direct store come back through eight decimals.
    EXPECT_EQ(o.m_dPolarSnapStep, 0.78539816);
    // One fifteenth of pi, 0.209439510..., cut to eight decimals by the same rounding.
    EXPECT_EQ(o.m_dPolarSnapMagnet, 0.20943951);
    EXPECT_EQ(o.m_dGridSizeX, 10.0);
    EXPECT_EQ(o.m_dTollUnits, 0.02);
    EXPECT_EQ(o.m_dIncrementoPercZonaStampaTutto, 0.002);
    EXPECT_EQ(o.m_dTollCamInches, 0.002);
    EXPECT_EQ(o.m_iPickBoxSizePixel, 4);
    EXPECT_EQ(o.m_iGripSizePixel, 4);
    EXPECT_EQ(o.m_iMinAreaRegioneHatchPixels, 4);
    EXPECT_EQ(o.m_bMOSTRA_INDICE_VERTICI, 0);
    EXPECT_EQ(o.m_bCAD_BACKUP, 0);
    EXPECT_EQ(o.m_bZIPPA_CAD_FILE, 0);
    EXPECT_EQ(o.m_bCAM_BACKUP, 1);
    EXPECT_EQ(o.m_iLenLineeCursor, 2000);
    EXPECT_EQ(o.m_iMaxNumUndo, 50);
    EXPECT_EQ(o.m_crColoreRGBLineaCostruzione, RGB(0, 0, 255));
    EXPECT_EQ(o.m_crCam_RGBPlunges, RGB(164, 255, 164));
    EXPECT_EQ(o.m_crColoreTestoEditViewCam, RGB(0, 255, 255));
    EXPECT_EQ(o.m_strNomeFontEditView, CString("Courier"));
    EXPECT_EQ(o.m_dAreaMinimaAlleggPerApplicareSparMMQ, 50.0);
    EXPECT_EQ(o.m_PolarSnapAltriAngoli.GetSize(), 0);
}

TEST_F(OpzioniTest, DrawingBackupAndPackedSaveAreOffAfterEveryLoad)
{
    WriteIni("[Options]\nCAD_BACKUP=1\nZIPPA_CAD_FILE=1\nZIPPA_CAM_FILE=1\nCAM_BACKUP=0\n");
    COpzioni o;
    o.Load();
    // The file says 1 for both, yet Load gives 0. The two CAM switches below do follow the file,
    // with 1 and 0.
    EXPECT_EQ(o.m_bCAD_BACKUP, 0);
    EXPECT_EQ(o.m_bZIPPA_CAD_FILE, 0);
    EXPECT_EQ(o.m_bZIPPA_CAM_FILE, 1);
    EXPECT_EQ(o.m_bCAM_BACKUP, 0);
}

TEST_F(OpzioniTest, WingAreasDefaultToTheirCurrentValues)
{
    WriteIni("[OpzioniWing]\nAreaMinimaAlleggAutoMMQ=7.5\n");
    COpzioni o;
    // Set before Load, because the current member value is what a missing key falls back to. With
    // a fixed default the 33.0 would be lost.
    o.m_dAreaMinimaDopoClipMMQ = 33.0;
    o.Load();
    EXPECT_EQ(o.m_dAreaMinimaDopoClipMMQ, 33.0);
    // This key is in the file, so the file wins over the current value.
    EXPECT_EQ(o.m_dAreaMinimaAlleggAutoMMQ, 7.5);
    EXPECT_EQ(o.m_dAreaMinimaSingoloAlleggAutoMMQ, 10.0);
}

TEST_F(OpzioniTest, OldPolarAngleCountIsConvertedOnce)
{
    // The old count key says 2, so the third angle, 9, must be left out although it is stored.
    WriteIni(
        "[Options]\nNum_PolarSnapAltriAngoli=2\nPolarSnapAltriAngoli#0=0.5\nPolarSnapAltriAngoli#1=1.25\n"
        "PolarSnapAltriAngoli#2=9\n");
    COpzioni o;
    o.Load();
    ASSERT_EQ(o.m_PolarSnapAltriAngoli.GetSize(), 2);
    EXPECT_EQ(o.m_PolarSnapAltriAngoli[0]->x, 0.5);
    EXPECT_EQ(o.m_PolarSnapAltriAngoli[1]->x, 1.25);
    // The file holds one number per angle, which goes to x; y and the flag are filled in as 0 and
    // 1.
    EXPECT_EQ(o.m_PolarSnapAltriAngoli[1]->y, 0.0);
    EXPECT_EQ(o.m_PolarSnapAltriAngoli[1]->flag, 1);
    CIniFile ini;
    // Load itself writes to the INI: INT_MAX in the old key marks the count as converted, and must
    // not be taken for a number of angles later.
    EXPECT_EQ(ini.GetInt("Options", "Num_PolarSnapAltriAngoli", 0), INT_MAX);

    o.Save();
    EXPECT_EQ(ini.GetInt("Options", "Num_PolarSnapAltriAngoliV2", 0), 2);
    // From now on the count comes from the V2 key.
    ini.WriteInt("Options", "Num_PolarSnapAltriAngoliV2", 1);
    // Two angles are still stored but the V2 key now says 1, so a single angle shows which key was
    // used.
    COpzioni again;
    again.Load();
    ASSERT_EQ(again.m_PolarSnapAltriAngoli.GetSize(), 1);
    EXPECT_EQ(again.m_PolarSnapAltriAngoli[0]->x, 0.5);
    EXPECT_EQ(ini.GetInt("Options", "Num_PolarSnapAltriAngoli", 0), INT_MAX);
}

TEST_F(OpzioniTest, SavedValuesReadBackUnderTheirKeys)
{
    COpzioni o;
    // Has more digits than the file keeps, so the value read back below is the rounded one.
    o.m_dPolarSnapStep = 0.7853981633974483;
    o.m_dTollUnits = 0.5;
    o.m_iMaxNumUndo = 7;
    o.m_bCAM_BACKUP = 0;
    o.m_crCadBGColor = RGB(1, 2, 3);
    o.m_strNomeFontEditView = "Liberation Mono";
    o.m_dAreaMinimaDopoClipMMQ = 12.5;
    o.m_PolarSnapAltriAngoli.AddVertex(0.3, 0.0, 1);
    o.Save();

    // Expected text by section and key. A colour is stored as one decimal number with red lowest:
    // RGB(1, 2, 3) is 1 + 2 * 256 + 3 * 65536 = 197121. Rows for members not set above show that
    // Save also writes values that were left alone.
    struct
    {
        const char* section;
        const char* key;
        const char* text;
    } const stored[] = {
        {"Options", "PolarSnapStep", "0.78539816"},
        {"Options", "TollUnits", "0.50000000"},
        {"Options", "MaxNumUndo", "7"},
        {"Options", "CadBGColor", "197121"},
        {"Options", "NomeFontEditView", "Liberation Mono"},
        {"Options", "CAD_BACKUP", "1"},
        {"Options", "PolarSnapAltriAngoli#0", "0.30000000"},
        {"Options", "Num_PolarSnapAltriAngoliV2", "1"},
        {"Options", "AbilitaCurvaLampeggianteSottoSelezione", "1"},
        {"Options", "Cam_ConvertiPolilineeChiuseInRegioniInImportazione", "0"},
        {"Options", "iCamMaterialBlockColor", "2"},
        {"OpzioniWing", "AreaMinimaDopoClipMMQ", "12.50000000"},
        {"OpzioniWing", "AreaMinimaAlleggPerApplicareSparMMQ", "50.00000000"},
    };
    CIniFile ini;
    // The default text differs from the expected ones, so a missing key is reported as such.
    for (const auto& s : stored)
        EXPECT_EQ(ini.GetString(s.section, s.key, "<missing>"), CString(s.text)) << s.key;

    COpzioni back;
    back.Load();
    // Exact comparison works because both sides are the double nearest to the same eight decimals.
    EXPECT_EQ(back.m_dPolarSnapStep, 0.78539816);
    EXPECT_EQ(back.m_dTollUnits, 0.5);
    EXPECT_EQ(back.m_iMaxNumUndo, 7);
    EXPECT_EQ(back.m_bCAM_BACKUP, 0);
    EXPECT_EQ(back.m_crCadBGColor, RGB(1, 2, 3));
    EXPECT_EQ(back.m_strNomeFontEditView, CString("Liberation Mono"));
    EXPECT_EQ(back.m_dAreaMinimaDopoClipMMQ, 12.5);
    ASSERT_EQ(back.m_PolarSnapAltriAngoli.GetSize(), 1);
    EXPECT_EQ(back.m_PolarSnapAltriAngoli[0]->x, 0.3);
}

TEST_F(OpzioniTest, CopiesOwnTheirAngleList)
{
    COpzioni o;
    o.m_PolarSnapAltriAngoli.AddVertex(1.0, 0.0, 1);
    COpzioni copy(o);
    // Emptying the original must not reach the copy. The list hands out pointers to its points, so
    // a copy of the pointers alone would lose them here.
    o.m_PolarSnapAltriAngoli.RemoveAll();
    ASSERT_EQ(copy.m_PolarSnapAltriAngoli.GetSize(), 1);
    EXPECT_EQ(copy.m_PolarSnapAltriAngoli[0]->x, 1.0);
}

TEST_F(SnapSettingsTest, SwitchesComeFromTheOptionsSection)
{
    CSnapSettings fresh;
    fresh.Load();
    EXPECT_EQ(fresh.m_bObjectSnap, 1);
    EXPECT_EQ(fresh.m_bSmartPolarSnap, 1);
    // The switches are 0 or 1, so a sum of 0 means that all four are off.
    EXPECT_EQ(fresh.m_bGridSnap + fresh.m_bPolarSnap + fresh.m_bSmartPolarSnap45 + fresh.m_bOrthoSnap, 0);

    WriteIni("[Options]\nAbilitaObjectSnap=0\nTipoObjectSnap=255\nAbilitaGridSnap=1\nAbilitaPolarSnap=1\n"
             "AbilitaSmartPolarSnap=0\nAbilitaSmartPolarSnap45=1\nAbilitaSnapOrto=1\n");
    CSnapSettings s;
    s.Load();
    EXPECT_EQ(s.m_bObjectSnap, 0);
    // The 255 in the file is not taken over; the kinds stay 0.
    EXPECT_EQ(s.m_iObjectSnapKinds, 0);
    EXPECT_EQ(s.m_bGridSnap, 1);
    EXPECT_EQ(s.m_bPolarSnap, 1);
    EXPECT_EQ(s.m_bSmartPolarSnap, 0);
    EXPECT_EQ(s.m_bSmartPolarSnap45, 1);
    EXPECT_EQ(s.m_bReserved, 0);
    EXPECT_EQ(s.m_bOrthoSnap, 1);
}

TEST_F(OpzioniTest, SaveOnAFullDiskSaysSoOnce)
{
    COpzioni o;
    // The first save has room and provides the content that must survive the second.
    ASSERT_TRUE(o.Save());
    std::string saved = IniText();
    int messages = 0;
    SetMessageBoxHandler(
        [&](const CString&, UINT)
        {
            ++messages;
            return IDOK;
        });
    // Makes the second save differ, so that a file written in spite of the error would be noticed.
    o.m_iPickBoxSizePixel = 11;
    bool ok;
    {
        // The limit ends with the block, before the checks write or read anything; ok is declared
        // outside to carry the result out.
        FileSizeLimit limit(100);
        ok = o.Save();
    }
    SetMessageBoxHandler({});
    EXPECT_FALSE(ok);
    // One message for the whole save, however many keys could not be written.
    EXPECT_EQ(messages, 1);
    // The file is unchanged byte for byte, so no half-written INI is left.
    EXPECT_EQ(IniText(), saved);
}
