// Loading and saving a rich text of 1 MB of RTF in the rich-text control: the reader into
// the edit's document, and the writer out of it after an edit. No peer does this job; the
// times are printed.
#include "platform/afx/MemFile.h"
#include "platform/richtext/Ter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTextCursor>

namespace
{
// About 1 MB: paragraphs of runs in two fonts, sizes, bold, italic, underline and colour.
QByteArray OneMegabyteRtf()
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Liberation Sans;}{\\f1\\fnil Liberation Serif;}}"
        "{\\colortbl;\\red200\\green0\\blue0;}\r\n";
    int i = 0;
    while (rtf.size() < 1024 * 1024)
    {
        rtf += (i % 3 == 0) ? "\\pard\\qc" : "\\pard\\ql";
        for (int run = 0; run < 6; ++run, ++i)
        {
            rtf += "\\plain\\f" + QByteArray::number(i % 2) + "\\fs" + QByteArray::number(18 + 2 * (i % 8));
            if (i % 4 == 1)
                rtf += "\\b";
            if (i % 5 == 2)
                rtf += "\\i";
            if (i % 7 == 3)
                rtf += "\\ul";
            if (i % 9 == 4)
                rtf += "\\cf1";
            rtf += " Rib " + QByteArray::number(i) + " balsa 1.5 mm, spar caps Caf\\'e9 \\u8364? ";
        }
        rtf += "\\par\r\n";
    }
    return rtf + "}";
}

const QByteArray& Rtf()
{
    static const QByteArray rtf = OneMegabyteRtf();
    return rtf;
}

void BM_LoadRtf(benchmark::State& state)
{
    CTer ter;
    for (auto _ : state)
    {
        ter.SetTextFromMemory(Rtf());
        benchmark::DoNotOptimize(ter.document());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Rtf().size());
}

void BM_SaveRtf(benchmark::State& state)
{
    CTer ter;
    ter.SetTextFromMemory(Rtf());
    for (auto _ : state)
    {
        state.PauseTiming();
        // An edit, so that the text is written rather than given back as loaded.
        QTextCursor c(ter.document());
        c.insertText("x");
        state.ResumeTiming();
        CMemFile file(1024 * 1024);
        ter.Serialize(file, true);
        benchmark::DoNotOptimize(file.GetLength());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * Rtf().size());
}
} // namespace

BENCHMARK(BM_LoadRtf)->Name("load 1 MB RTF")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveRtf)->Name("save 1 MB RTF")->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
