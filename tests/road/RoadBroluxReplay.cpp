// The simulator's end of the windows road, in a process of its own as the program runs
// it: Brolux starts on the ".blx" it is given (its own start-up, frame and view), plays
// the record fast to the last step and draws it. What it loaded and showed goes to
// standard output, one "key value..." line each, for the road to check; a message box
// is printed as "message <text>" and answered OK. The picture goes to the second argument.
//   road_brolux_replay <record.blx> <picture.png>
#include "platform/gl3d/D3DFramework.h"
#include "platform/ui/MessageBox.h"
#include "simulator/BroluxApp.h"
#include "simulator/BroluxMainFrame.h"
#include "simulator/BroluxScene.h"
#include "simulator/BroluxView.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    if (argc != 3)
    {
        std::printf("usage road_brolux_replay <record.blx> <picture.png>\n");
        return 2;
    }
    SetMessageBoxHandler(
        [](const CString& text, UINT)
        {
            std::printf("message %s\n", text.GetString());
            return IDOK;
        });
    // One frame per tick of a clock of our own: the replay takes no wall time.
    double clock = 0;
    CD3DFramework::ResetProcessState();
    CD3DFramework::SetClock([&] { return clock += 0.01; });
    int code = 1;
    {
        CBroluxApp brolux;
        if (!brolux.InitInstance({QString::fromLocal8Bit(argv[1])}))
        {
            std::printf("startup failed\n");
            return 1;
        }
        const CSimulationData& data = brolux.Document().Data();
        std::printf("loaded %d\n", data.loaded);
        std::printf("block %g %g %g\n", data.sizeX, data.sizeY, data.sizeZ);
        std::printf("points %d\n", data.points.GetSize());
        CMainFrame* frame = brolux.MainFrame();
        (void)QTest::qWaitForWindowExposed(frame);
        CBroluxView& view = *frame->GetActiveView();
        std::printf("device %d\n", view.HasDevice() ? 1 : 0);
        CBroluxClock& c = view.Clock();
        std::printf("steps %d\n", c.stepCount);
        c.OnFast();
        c.OnFast();
        int ticks = 0;
        while (!CBroluxScene::AtLastStep(data, c.current) && ticks < c.stepCount + 10)
        {
            c.OnTimer();
            ++ticks;
        }
        const bool last = CBroluxScene::AtLastStep(data, c.current);
        std::printf("last %d\n", last ? 1 : 0);
        view.OnRenderFrame();
        const QImage shown = view.GetPresentedFrame();
        int lit = 0;
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4)
                lit += (shown.pixel(x, y) & 0xFFFFFF) != 0;
        std::printf("lit %d\n", lit);
        QApplication::processEvents();
        frame->grab().toImage().save(QString::fromLocal8Bit(argv[2]));
        brolux.ExitInstance();
        code = last ? 0 : 1;
    }
    CD3DFramework::SetClock({});
    std::fflush(stdout);
    return code;
}
