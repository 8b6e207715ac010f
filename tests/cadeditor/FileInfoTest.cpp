// Dialog 553: the drawing's path and the times of its creation and last save, opened by
// the File Info command.
#include "CadEditorTestSupport.h"
#include "cadeditor/CadCommands.h"
#include "cadeditor/DialFileInfo.h"
#include "platform/afx/Time.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

namespace
{
// Opens the file information dialog, once through the view's command and twice directly, and
// compares its texts with known times. A modal dialog blocks its caller, so a zero-delay timer is
// queued before each opening; its callback runs inside the dialog's event loop, copies the texts
// out and closes the dialog. The class fixes the global date format for the length of a test.
class FileInfoTest : public CadEditorTest
{
protected:
    // The initialiser copies the old format before the body overwrites it. The format is a global,
    // so without the restore in the destructor later tests in the same process would inherit this
    // one.
    FileInfoTest() : m_savedFormat(g_strDateFormat) { g_strDateFormat = "%m/%d/%Y"; }
    ~FileInfoTest() override { g_strDateFormat = m_savedFormat; }

private:
    CString m_savedFormat;
};

// The file's own time set to t exactly (two readings of "now" could straddle a second).
void setFileTime(const std::string& path, std::time_t t)
{
    // File times use their own clock, so the time_t is converted through the system clock first.
    // The file must exist already.
    std::filesystem::last_write_time(
        path, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t)));
}
} // namespace

TEST_F(FileInfoTest, TheCommandShowsPathAndTimes)
{
    CChildFrameCad* frame = Show(NewDocument());
    CDocCad* doc = frame->GetDocument();
    TempDir dir;
    const std::string path = dir.file("rib.tn1");
    WriteWholeFile(path, "x");
    // The file's own time is older than the creation: the creation stays the newest.
    const std::time_t old = CTime(2020, 1, 1, 0, 0, 0).GetTime();
    setFileTime(path, old);
    doc->SetPathName(path.c_str(), FALSE);
    const std::time_t created = CTime(2024, 5, 17, 14, 3, 9).GetTime();
    doc->GetDrawing()->history.created = static_cast<std::int32_t>(created);
    // Holds copies of the texts, because the checks run after the dialog has closed.
    struct Shown
    {
        QString name, createdOn, modifiedOn;
        bool readOnly = false;
    } shown;
    QTimer::singleShot(0,
                       [&]
                       {
                           // The cast gives null if the active modal widget is of another type or
                           // there is none.
                           auto* d = qobject_cast<CDialFileInfo*>(QApplication::activeModalWidget());
                           ASSERT_TRUE(d);
                           // Controls are found by object name, which is the control's number
                           // written as text; "1" is the Close button.
                           shown.name = d->findChild<QLineEdit*>("2231")->text();
                           shown.readOnly = d->findChild<QLineEdit*>("2231")->isReadOnly();
                           shown.createdOn = d->findChild<QLabel*>("2232")->text();
                           shown.modifiedOn = d->findChild<QLabel*>("2233")->text();
                           EXPECT_EQ(d->windowTitle(), "Cad file information:");
                           EXPECT_EQ(d->findChild<QPushButton*>("1")->text(), "Close");
                           EXPECT_TRUE(
                               d->grab().save(QString::fromStdString(ArtifactsFolder() + "file_info.png")));
                           // Comes last, since the click ends the modal loop and the widgets must
                           // be read before that.
                           d->findChild<QPushButton*>("1")->click();
                       });
    EXPECT_TRUE(frame->GetView()->OnCommand(ID_CAD_FILE_INFO));
    EXPECT_EQ(shown.name, QString::fromStdString(path));
    EXPECT_TRUE(shown.readOnly);
    EXPECT_EQ(shown.createdOn, "Created on 05/17/2024 - 14:03:09");
    // Both lines show the 2024 creation time, because the later of the creation and the file's
    // 2020 time is taken.
    EXPECT_EQ(shown.modifiedOn, "Last modified on 05/17/2024 - 14:03:09");
}

TEST_F(FileInfoTest, NamesAndTheNewestSavedTime)
{
    TempDir dir;
    const std::string path = dir.file("rib.tn1");
    WriteWholeFile(path, "x");
    // Later than the creation this time, so the modified line must show the file's own time.
    const std::time_t written = CTime(2025, 1, 2, 3, 4, 5).GetTime();
    setFileTime(path, written);
    CCadDrawing drawing;
    drawing.history.created = static_cast<std::int32_t>(CTime(2024, 5, 17, 14, 3, 9).GetTime());
    CDialFileInfo dialog;
    // The dialog gets a plain pointer; the drawing is declared first and so outlives it.
    dialog.m_pDrawing = &drawing;
    dialog.m_strFileName = path.c_str();
    // A name that is set is added to its line after "by"; the test above expects lines without
    // that part.
    dialog.m_strCreatedBy = "Hollam Cam 4.04";
    dialog.m_strSavedBy = "Hollam Cam 4.05";
    QString createdOn, modifiedOn;
    QTimer::singleShot(0,
                       [&]
                       {
                           createdOn = dialog.findChild<QLabel*>("2232")->text();
                           modifiedOn = dialog.findChild<QLabel*>("2233")->text();
                           dialog.done(IDOK);
                       });
    dialog.DoModal();
    EXPECT_EQ(createdOn, "Created on 05/17/2024 - 14:03:09 by Hollam Cam 4.04");
    EXPECT_EQ(modifiedOn, "Last modified on 01/02/2025 - 03:04:05 by Hollam Cam 4.05");
    // Without a drawing only the name shows.
    CDialFileInfo bare;
    bare.m_strFileName = "none.tn1";
    QTimer::singleShot(0,
                       [&]
                       {
                           createdOn = bare.findChild<QLabel*>("2232")->text();
                           bare.done(IDOK);
                       });
    bare.DoModal();
    // createdOn still held the first dialog's text, so an empty string proves that the callback
    // ran and the label was blank.
    EXPECT_EQ(createdOn, "");
}
