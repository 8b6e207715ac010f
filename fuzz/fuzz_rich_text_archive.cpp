// libFuzzer target of the rich-text control's archive: any input loads or raises the
// end-of-file exception with the text unchanged; a loaded text stored and loaded again
// reads back the same, and so does the writer's RTF of it.
#include "platform/afx/MemFile.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"
#include "platform/richtext/Ter.h"

#include <QApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

namespace
{
QApplication* App()
{
    static int argc = 1;
    static char name[] = "fuzz_rich_text_archive";
    static char* argv[] = {name, nullptr};
    static QApplication* app = []
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return app;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    App();
    CTer ter;
    ter.setPlainText("before");
    CMemFile in(data, static_cast<UINT>(size));
    try
    {
        ter.Serialize(in, false);
    }
    catch (const CFileException&)
    {
        if (ter.toPlainText() != "before")
            std::abort();
        return 0;
    }
    const QString text = ter.toPlainText();
    CMemFile out;
    ter.Serialize(out, true);
    out.SeekToBegin();
    CTer again;
    again.Serialize(out, false);
    if (again.toPlainText() != text)
        std::abort();
    QTextDocument back;
    if (!ReadRtf(WriteRtf(*ter.document()), &back) || back.toPlainText() != text)
        std::abort();
    return 0;
}
