// Reading and writing the zone sections (steps 3 to 12, 28 parts) of a new LT560 installation
// against the panel emulator over a real pseudo-terminal, with the panel's own timing: TIME OUT of
// the settings (65 ms), the 5 s reply window and the runner's 50 ms tick.
//
// Two figures per direction: through the runner (one test transfer per step, each with its login:
// one exchange per tick, so exchanges x 50 ms is the floor), and the codec called in a loop without
// ticks (what the exchanges themselves cost).
//
//   bench_link_bench [repetitions]

#include "emulator/installation.h"
#include "emulator/panelemulator.h"
#include "emulator/recordingview.h"
#include "link/panellink.h"
#include "link/scripts.h"
#include "link/sections/zones.h"
#include "link/sections/zonescodec.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Figure
{
    qint64 ms = 0;
    std::size_t exchanges = 0;
    bool ok = true;
};

// One test transfer of `step`; false when it did not end in success.
bool RunStep(lnk::PanelLink &link, int step, bool write)
{
    QEventLoop loop;
    int end = -1;
    QObject::connect(&link.Runner(), &lnk::TransferRunner::Finished, &loop, [&](int e) {
        end = e;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    if (!link.RunTestStep(step, write)) return false;
    loop.exec();
    return end == lnk::kStepEnd;
}

Figure ThroughTheRunner(lnk::PanelLink &link, emu::PanelEmulator &panel, bool write)
{
    Figure f;
    panel.ClearRequests();
    QElapsedTimer clock;
    clock.start();
    for (const lnk::zones::ZoneSection &s : lnk::zones::ZoneSectionTable())
        f.ok = RunStep(link, s.step, write) && f.ok;
    f.ms = clock.elapsed();
    f.exchanges = panel.Requests().size();
    return f;
}

Figure CodecLoop(lnk::PanelLink &link, emu::PanelEmulator &panel, bool write)
{
    Figure f;
    panel.ClearRequests();
    QElapsedTimer clock;
    clock.start();
    f.ok = link.codec().LogIn(0, 0, false) == lnk::TError::LOGINADMIN;
    for (const lnk::zones::ZoneSection &s : lnk::zones::ZoneSectionTable())
        for (int p = 0; p < s.parts; ++p)
            f.ok = link.codec().LogIn(s.step, uint8_t(p), write) == lnk::TError::LOGINADMIN && f.ok;
    f.ms = clock.elapsed();
    f.exchanges = panel.Requests().size();
    return f;
}

void Print(const char *what, const Figure &f, bool ticks)
{
    std::printf("%-28s %7lld ms  %3zu exchanges", what, static_cast<long long>(f.ms), f.exchanges);
    if (ticks)
        std::printf("  tick floor %5lld ms  (%.2fx the floor)", static_cast<long long>(f.exchanges * 50),
                    f.exchanges ? double(f.ms) / double(f.exchanges * 50) : 0.0);
    else
        std::printf("  %6.1f ms per exchange", f.exchanges ? double(f.ms) / double(f.exchanges) : 0.0);
    std::printf("%s\n", f.ok ? "" : "  FAILED");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;

    QTemporaryDir dir;
    FactoryDefaults defaults(dir.path());
    TDM dm;
    dm.setFactoryDefaults(&defaults);
    dm.AddDataSet(PanelModelLT560);
    emu::SetInstallation(dm, PanelModelLT560, QStringLiteral("123456"));

    emu::PanelEmulator panel;
    std::string error;
    if (!panel.Start(&error)) {
        std::fprintf(stderr, "emulator: %s\n", error.c_str());
        return 1;
    }
    panel.SetLoginCode("123456");

    emu::RecordingView view;
    lnk::PanelLink link(dm);
    link.SetView(&view);
    lnk::zones::RegisterZoneSections(link.Registry(), dm);
    panel.ConfigureFrom(link.Registry());
    link.Runner().SetTickInterval(lnk::TransferRunner::kTickMs);
    link.exchange().SetTiming(lnk::ExchangeTiming{}); // 5 s window, TIME OUT of the settings
    link.Settings().SetLinkChoice(panel.SlavePath());
    if (const QString e = link.ConnectSerial(); !e.isEmpty()) {
        std::fprintf(stderr, "port: %s\n", qPrintable(e));
        return 1;
    }

    std::printf("zone sections 3..12 (28 parts), LT560, TIME OUT %d ms, tick %d ms\n",
                link.Settings().Timeout(), lnk::TransferRunner::kTickMs);
    for (int r = 0; r < repetitions; ++r) {
        Print("read, runner", ThroughTheRunner(link, panel, false), true);
        Print("write, runner", ThroughTheRunner(link, panel, true), true);
        Print("read, codec loop", CodecLoop(link, panel, false), false);
        Print("write, codec loop", CodecLoop(link, panel, true), false);
    }
    return 0;
}
