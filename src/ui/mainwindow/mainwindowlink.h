// What the main window and the catalogue window ask of the panel link.
//
// The program passes an adapter over the link's runner and connection dialog; tests pass a recorder.
// Command codes: a page index (0..12, 14, 16, 17, 18) reads or writes that page's sections, 100 live
// status on, 101 live status off, 102 event log, 103 read everything, 104 write everything, 105 and
// 106 the one-step tests.
#pragma once

#include <QString>

class MainWindowLink
{
  public:
    virtual ~MainWindowLink() = default;

    // Start the transfer script of a command code; rwb true writes to the panel.
    virtual bool RecicleCommand(int tabCmd, bool rwb) = 0;
    // A transfer is under way.
    virtual bool IsBusy() const = 0;
    // Stop the runner's timer (the live-status command does it before it sends 101).
    virtual void StopRunnerTimer() = 0;
    // The hidden one-step tests: `step` becomes the middle step of the test script, then 105 (read)
    // or 106 (write) starts.
    virtual bool RunTestStep(int step, bool rwb) = 0;

    // Com > "Setup": refresh the connection dialog's link list and show the dialog.
    virtual void ShowLinkSetup() {}
    // The connection dialog as it is (a transfer was asked for with no link chosen).
    virtual void ShowConnectionDialog() {}
    // The frame trace window (the hidden "Debug" entry).
    virtual void ShowTrace() {}
    // The voice-message list counts as not synchronised with the panel.
    virtual void InvalidateMessages() {}
    // Opening another installation: drop the cloud connection and reset the link choice to its
    // first entry, when a cloud client exists.
    virtual void DropCloudConnection() {}
    // The serial time-out to keep in the settings file at exit (the connection dialog's position).
    virtual int TimeoutForSettings() const { return 180; }
};
