// A fake LT560 panel on a pseudo-terminal, for trying the tool without a panel: prints the path to
// open as the serial port, answers until it is stopped (Ctrl+C or a termination signal).
//
//   panel_emulator [--code DIGITS] [--section STEP:PARTS:LENGTH]... [--quiet]

#include "emulator/hexbytes.h"
#include "emulator/panelemulator.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    emu::PanelEmulator panel;
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--code" && i + 1 < argc) {
            panel.SetLoginCode(QByteArray(argv[++i]));
        } else if (arg == "--section" && i + 1 < argc) {
            int step = 0, parts = 0, length = 0;
            if (std::sscanf(argv[++i], "%d:%d:%d", &step, &parts, &length) != 3) {
                std::cerr << "--section wants STEP:PARTS:LENGTH\n";
                return 2;
            }
            panel.SetSection(step, parts, length);
        } else if (arg == "--quiet") {
            quiet = true;
        } else {
            std::cerr << "usage: panel_emulator [--code DIGITS] [--section STEP:PARTS:LENGTH]... [--quiet]\n";
            return 2;
        }
    }

    // Block the stop signals before the panel's thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    if (!quiet)
        panel.SetRequestLog([](const emu::Request &req) {
            std::cerr << (req.IsWrite() ? "write" : "read ") << " step " << req.Step() << " part "
                      << req.Part() << (req.valid ? "" : " (damaged)") << ": " << emu::HexText(req.raw)
                      << std::endl;
        });
    std::string error;
    if (!panel.Start(&error)) {
        std::cerr << "panel_emulator: " << error << "\n";
        return 1;
    }
    std::cout << panel.SlavePath().toStdString() << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    panel.Stop();
    return 0;
}
