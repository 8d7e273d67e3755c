// Read-all (103) and write-all (104) of a new LT560 installation against the panel emulator, with the
// panel's own timing: TIME OUT of the settings, the 5 s reply window and the runner's 50 ms tick.
//
// Two lines: the emulator's pseudo-terminal straight, and a line that carries the bytes at 19200 baud
// (10 bits a byte each way, a relay between the tool's pseudo-terminal and the emulator's). For each:
// exchanges, bytes, wall time, the tick floor (exchanges x 50 ms), the wire time (bytes x 10 / baud)
// and the ratios; the runner runs one exchange per tick, so the larger of the two is the floor.
//
// Then the same read-all and write-all through the main window (offscreen, every page built, the
// progress dialog showing): the longest time the window's event loop was held outside the exchanges
// (a 1 ms timer writes down every gap; the exchanges' own time is taken out of each gap).
//
//   bench_link_bench [repetitions] [--no-window] [--every-page]
//   (--every-page: the window part with each page of the main window showing, read-all only;
//    --page N: with page N showing; --window-only: without the figures of the lines)
//   bench_link_bench --smoke    the runner without its tick, a 1 s reply window and a 115200 baud line:
//                               only whether every transfer runs to its end (the test suite runs it)

#include "emulator/installation.h"
#include "emulator/panelemulator.h"
#include "emulator/recordingview.h"
#include "link/panellink.h"
#include "link/scripts.h"
#include "link/sections/sections.h"
#include "pacedline.h"
#include "platform/ui/scripteddialogs.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "ui/linkwindows/connectiondialoglink.h"
#include "ui/linkwindows/progressdialog.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/pages/livestatus/livestatusframe.h"
#include "ui/pages/livestatus/livestatuspage.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_baud = 19200;
bool g_smoke = false;
bool g_failed = false; // a transfer that did not run to its end

struct Figure
{
    int end = -1;
    qint64 ms = 0;
    std::size_t exchanges = 0;
    long long bytes = 0;
};

// What the panel sends back for one request: a status frame (8 bytes) for the login, a write or a
// bad request, else the part's data in a frame.
long long AnswerBytes(const emu::PanelEmulator &panel, const emu::Request &r)
{
    if (!r.valid || r.Step() == 0 || r.IsWrite()) return 8;
    const int part = r.Step() == 50 ? (r.data.empty() ? 0 : r.data[0]) : r.Part();
    return panel.PartLength(r.Step(), part) + lnk::kFrameOverhead;
}

int RunTransfer(lnk::PanelLink &link, int code, bool write)
{
    QEventLoop loop;
    int end = -1;
    const auto c = QObject::connect(&link.Runner(), &lnk::TransferRunner::Finished, &loop, [&](int e) {
        end = e;
        loop.quit();
    });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    if (link.RecicleCommand(code, write)) loop.exec();
    QObject::disconnect(c);
    return end;
}

Figure Transfer(lnk::PanelLink &link, emu::PanelEmulator &panel, bench::PacedLine *line, int code, bool write)
{
    Figure f;
    panel.ClearRequests();
    if (line) line->ResetCounts();
    QElapsedTimer clock;
    clock.start();
    f.end = RunTransfer(link, code, write);
    f.ms = clock.elapsed();
    const std::vector<emu::Request> requests = panel.Requests();
    f.exchanges = requests.size();
    if (line) {
        f.bytes = line->ToPanel() + line->ToTool();
    } else {
        for (const emu::Request &r : requests)
            f.bytes += static_cast<long long>(r.raw.size()) + AnswerBytes(panel, r);
    }
    return f;
}

void Print(const char *what, const Figure &f)
{
    const double floor = double(f.exchanges) * lnk::TransferRunner::kTickMs;
    const double wire = double(f.bytes) * 10.0 * 1000.0 / g_baud;
    const double bound = std::max(floor, wire);
    g_failed = g_failed || f.end != lnk::kStepEnd;
    std::printf("%-24s %4zu exchanges %6lld bytes  wall %6lld ms  tick floor %6.0f ms  wire %6.0f ms  "
                "wall/floor %.3f  wall/wire %.3f  wall/max %.3f%s\n",
                what, f.exchanges, f.bytes, static_cast<long long>(f.ms), floor, wire, double(f.ms) / floor,
                double(f.ms) / wire, double(f.ms) / bound, f.end == lnk::kStepEnd ? "" : "  NOT TO THE END");
}

// A new LT560 installation and the link with every section, over the emulator.
struct Bench
{
    Bench() : defaults(dir.path())
    {
        dm.setFactoryDefaults(&defaults);
        dm.AddDataSet(PanelModelLT560);
        emu::SetInstallation(dm, PanelModelLT560, QStringLiteral("123456"));
        lnk::RegisterSections(link.Registry(), dm);
        panel.ConfigureFrom(link.Registry());
        panel.SetLoginCode("123456");
        if (qEnvironmentVariableIsSet("BENCH_TRACE")) {
            panel.SetRequestLog([](const emu::Request &r) {
                static const auto start = std::chrono::steady_clock::now();
                std::printf(
                    "  step %2d part %3d %s  at %.1f ms\n", r.Step(), r.Part(), r.IsWrite() ? "W" : "R",
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count());
            });
        }
        link.SetView(&view);
        link.Runner().SetTickInterval(g_smoke ? 0 : lnk::TransferRunner::kTickMs);
        // The panel's timing: the 5 s window and TIME OUT of the settings.
        link.exchange().SetTiming(g_smoke ? lnk::ExchangeTiming{1000, -1} : lnk::ExchangeTiming{});
    }

    bool Connect(const QString &path)
    {
        link.exchange().DiscardSerialPort();
        link.Settings().SetLinkChoice(path);
        if (const QString e = link.ConnectSerial(); !e.isEmpty()) {
            std::fprintf(stderr, "port: %s\n", qPrintable(e));
            return false;
        }
        return true;
    }

    QTemporaryDir dir;
    FactoryDefaults defaults;
    TDM dm;
    emu::PanelEmulator panel;
    emu::RecordingView view;
    lnk::PanelLink link{dm};
};

// ---- The window's event loop during a transfer

// Takes the frame trace to find the exchanges: a TX dump starts one, the checksum line after the RX
// dump (or the "no byte" line) ends it.
class ExchangeClock : public lnk::TraceSink
{
  public:
    struct Span
    {
        qint64 from;
        qint64 to;
        int step;
    };

    explicit ExchangeClock(const QElapsedTimer &clock) : clock_(clock) {}
    bool IsTraceVisible() const override { return true; }
    void ShowTrace() override {}
    void AddTraceLine(const QString &line) override
    {
        if (line.contains(QLatin1String("- TX -"))) {
            open_ = clock_.nsecsElapsed();
            step_ = -1;
        } else if (step_ < 0 && line.startsWith(QLatin1String("COMMAND2:"))) {
            const qsizetype at = line.indexOf(QLatin1String("Dec:"));
            step_ = at < 0 ? 0 : line.mid(at + 4).trimmed().section(QLatin1Char(' '), 0, 0).toInt();
        } else if (open_ >= 0 && (line.startsWith(QLatin1String("CHKSUM Calcolato")) ||
                                  line.contains(QLatin1String("No byte receive")))) {
            spans.push_back({open_, clock_.nsecsElapsed(), step_});
            open_ = -1;
        }
    }

    std::vector<Span> spans;

  private:
    const QElapsedTimer &clock_;
    qint64 open_ = -1;
    int step_ = -1;
};

struct Stall
{
    double ms = 0;    // the gap less the exchanges inside it
    double gapMs = 0; // the whole gap
    int step = -1;    // the step of the last exchange in the gap; -1 none
    qint64 atNs = 0;
};

// Every gap between two turns of the event loop, less the exchange time inside it, longest first.
std::vector<Stall> Stalls(const std::vector<qint64> &turns, const std::vector<ExchangeClock::Span> &spans)
{
    std::vector<Stall> out;
    std::size_t s = 0;
    for (std::size_t i = 1; i < turns.size(); ++i) {
        const qint64 a = turns[i - 1], b = turns[i];
        qint64 inside = 0;
        int step = -1;
        while (s < spans.size() && spans[s].to <= a)
            ++s;
        for (std::size_t k = s; k < spans.size() && spans[k].from < b; ++k) {
            inside += std::max<qint64>(0, std::min(b, spans[k].to) - std::max(a, spans[k].from));
            step = spans[k].step;
        }
        out.push_back({double(b - a - inside) / 1e6, double(b - a) / 1e6, step, a});
    }
    std::sort(out.begin(), out.end(), [](const Stall &x, const Stall &y) { return x.ms > y.ms; });
    return out;
}

// `pages`: the main window's page shown during each run; with readOnly only read-all runs.
void WindowStalls(int repetitions, const std::vector<int> &pages, bool readOnly)
{
    Bench b;
    if (!b.panel.Start() || !b.Connect(b.panel.SlavePath())) {
        g_failed = true;
        return;
    }
    platform::ScriptedDialogs dialogs;
    platform::DialogsOverride useDialogs(dialogs);
    ComSetLink windowLink(b.link);
    TSendingDlg progress([&] { return b.link.IsBusy(); });
    TForm6::Env env;
    env.dm = &b.dm;
    env.directory = b.dir.path();
    env.link = &windowLink;
    env.endProcess = [](int) {};
    TForm6 form(env);
    form.SetTransferProgress(&progress);
    b.link.SetView(&form);
    if (auto *live = form.Page<LiveStatusPage>()) b.link.SetLiveStatusSink(live->Frame());
    form.resize(1280, 900);
    form.show();
    QCoreApplication::processEvents();

    QElapsedTimer clock;
    ExchangeClock exchanges(clock);
    b.link.SetTrace(&exchanges);

    std::vector<std::pair<const char *, bool>> actions{{"Action5", false}};
    if (!readOnly) actions.insert(actions.begin(), {"Action6", true});
    for (int r = 0; r < repetitions; ++r) {
        for (int page : pages) {
            form.PageControl()->setCurrentIndex(page);
            QCoreApplication::processEvents();
            for (const auto &[action, write] : actions) {
                exchanges.spans.clear();
                std::vector<qint64> turns;
                turns.reserve(200000);
                QTimer tick;
                tick.setTimerType(Qt::PreciseTimer);
                tick.setInterval(1);
                QObject::connect(&tick, &QTimer::timeout, [&] { turns.push_back(clock.nsecsElapsed()); });
                QEventLoop loop;
                int end = -1;
                const auto c =
                    QObject::connect(&b.link.Runner(), &lnk::TransferRunner::Finished, &loop, [&](int e) {
                        end = e;
                        // One more turn after the end message, so that the end is measured too.
                        QTimer::singleShot(20, &loop, &QEventLoop::quit);
                    });
                clock.start();
                turns.push_back(0);
                tick.start();
                dialogs.buttons.push_back(platform::DialogButton::Yes); // "Desea sobreescribir ...?"
                QTimer::singleShot(
                    5, &form, [&form, name = QString::fromLatin1(action)] { form.Action(name)->trigger(); });
                QTimer::singleShot(600000, &loop, &QEventLoop::quit);
                // A page from which the command starts nothing (the command is off there).
                bool started = true;
                QTimer::singleShot(500, &loop, [&] {
                    if (end < 0 && !b.link.Runner().IsRunning() && !b.link.IsBusy()) {
                        started = false;
                        loop.quit();
                    }
                });
                loop.exec();
                tick.stop();
                QObject::disconnect(c);
                if (!started) {
                    dialogs.buttons.clear();
                    std::printf("main window, page %d: %s starts nothing there\n", page,
                                write ? "write-all" : "read-all");
                    continue;
                }
                const qint64 wall = clock.elapsed();
                const std::vector<Stall> stalls = Stalls(turns, exchanges.spans);
                double exchangeMs = 0;
                for (const auto &s : exchanges.spans)
                    exchangeMs += double(s.to - s.from) / 1e6;
                std::printf(
                    "main window, page %d, %s: %lld ms, %zu exchanges (%.0f ms in them), %zu loop turns%s\n",
                    page, write ? "write-all" : "read-all", static_cast<long long>(wall),
                    exchanges.spans.size(), exchangeMs, turns.size(),
                    end == lnk::kStepEnd ? "" : "  NOT TO THE END");
                g_failed = g_failed || end != lnk::kStepEnd;
                std::printf("  longest stalls outside the exchanges:");
                for (std::size_t i = 0; i < std::min<std::size_t>(6, stalls.size()); ++i)
                    std::printf("  %.1f ms (gap %.1f, step %d, at %.0f ms)", stalls[i].ms, stalls[i].gapMs,
                                stalls[i].step, double(stalls[i].atNs) / 1e6);
                std::printf("\n");
            }
        }
    }
    b.link.SetTrace(nullptr);
    b.link.SetView(nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int repetitions = 1;
    bool window = true;
    bool everyPage = false;
    bool headless = true;
    int onePage = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-window") == 0) {
            window = false;
        } else if (std::strcmp(argv[i], "--every-page") == 0) {
            everyPage = true;
        } else if (std::strcmp(argv[i], "--page") == 0 && i + 1 < argc) {
            onePage = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--window-only") == 0) {
            headless = false;
        } else if (std::strcmp(argv[i], "--smoke") == 0) {
            g_smoke = true;
            g_baud = 115200;
        } else {
            repetitions = std::max(1, std::atoi(argv[i]));
        }
    }

    if (headless) {
        Bench b;
        std::string error;
        if (!b.panel.Start(&error)) {
            std::fprintf(stderr, "emulator: %s\n", error.c_str());
            return 1;
        }
        const lnk::ExchangeTiming timing = b.link.exchange().Timing();
        std::printf(
            "LT560, every section; TIME OUT %d ms, tick %d ms, reply window %u ms; wire time at %d baud%s\n",
            b.link.Settings().Timeout(), b.link.Runner().TickInterval(), timing.replyWindowMs, g_baud,
            g_smoke ? " (smoke run: the figures mean nothing)" : "");
        const std::string paced = std::to_string(g_baud) + " baud";
        for (int r = 0; r < repetitions; ++r) {
            if (!b.Connect(b.panel.SlavePath())) return 1;
            Print("write-all, pty", Transfer(b.link, b.panel, nullptr, lnk::kCmdWriteAll, true));
            Print("read-all, pty", Transfer(b.link, b.panel, nullptr, lnk::kCmdReadAll, false));
            // The relay reads the emulator's terminal as the tool does: only one of them at a time.
            b.link.exchange().DiscardSerialPort();
            bench::PacedLine line(g_baud);
            if (!line.Start(b.panel.SlavePath(), &error)) {
                std::fprintf(stderr, "paced line: %s\n", error.c_str());
                return 1;
            }
            if (!b.Connect(line.ToolPath())) return 1;
            Print(("write-all, " + paced).c_str(), Transfer(b.link, b.panel, &line, lnk::kCmdWriteAll, true));
            Print(("read-all, " + paced).c_str(), Transfer(b.link, b.panel, &line, lnk::kCmdReadAll, false));
            b.link.exchange().DiscardSerialPort();
        }
        std::fflush(stdout);
    }
    if (window && onePage >= 0) {
        WindowStalls(repetitions, {onePage}, true);
    } else if (window && everyPage) {
        std::vector<int> pages;
        for (int p = 0; p < TForm6::kPageCount; ++p)
            if (p != TForm6::kEventsPage) pages.push_back(p); // no read-all from the event log's page
        WindowStalls(repetitions, pages, true);
    } else if (window) {
        WindowStalls(repetitions, {1}, false); // the zones page
    }
    return g_failed ? 1 : 0;
}
