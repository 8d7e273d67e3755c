#pragma once

#include <QString>

namespace lnk {

// The main window's commands that the link switches on and off while it works.
enum class LinkCommand {
    Catalogue,    // Action1
    ReadEventLog, // Action13
    EventLogArea, // Action19, the event-log area toggle
    ReadAll,      // Action5
    WriteAll,     // Action6
    Exit,         // Action7
    WritePage,    // Action8
    ReadPage,     // Action18
};

// Image indexes the runner shows.
inline constexpr int kLiveStatusBusyImage = 7; // live-status command while a transfer runs
inline constexpr int kLiveStatusIdleImage = 8; // ... after it
inline constexpr int kPanelMatchImage = 15;    // panel of the installation's model
inline constexpr int kPanelOtherImage = 16;    // panel of another model

// What the link needs of the windows: the main window's commands, status bar and pictures, the
// progress dialog and the message boxes. The main window implements it; tests record it. Every
// call comes from the user-interface thread inside a runner tick or a codec step.
class LinkView
{
  public:
    virtual ~LinkView() = default;

    // ---- Main window
    virtual void SetCommandEnabled(LinkCommand command, bool enabled) = 0;
    virtual bool LiveStatusChecked() const = 0; // Action4's Checked: monitor mode
    virtual void SetLiveStatusChecked(bool checked) = 0;
    virtual void SetLiveStatusImage(int imageIndex) = 0;             // Action4's image index
    virtual int BusyFrameCount() const = 0;                          // images of ImageList4
    virtual void ShowBusyFrame(int frame) = 0;                       // draws that image into Image1
    virtual void ShowPanelTypeImage(int imageIndex) = 0;             // ImageList2's image into Image2
    virtual void SetStatusPanel(int panel, const QString &text) = 0; // StatusBar1 panel 0..4
    virtual void RepaintToolBar() = 0;                               // ActionToolBar1
    virtual void RepaintMainWindow() = 0;                            // a plain repaint
    virtual void RepaintAll() = 0;                                   // TForm6.RepaintAll after a transfer
    virtual void EnableMainWindow() = 0;
    virtual void RunPageChange() = 0; // the page-change handler of the current page
    virtual void ShowConnectionDialog() = 0;

    // ---- Progress dialog
    virtual void ShowProgress() = 0; // a dialog that becomes visible starts with an empty memo
    virtual void HideProgress() = 0;
    virtual void AddProgressLine(const QString &line) = 0;
    virtual void SetProgressBars(int stepMax, int stepPosition, int partMax, int partPosition) = 0;

    // ---- Message boxes (texts keep their "\r\n")
    virtual void ShowMessage(const QString &text) = 0; // plain box, OK
    virtual void ShowWarning(const QString &text) = 0; // warning box, OK
    virtual bool AskYesNo(const QString &text) = 0;    // confirmation, Yes (true) or No
};

// A view that shows nothing and answers No: for a link that runs without windows.
class NullLinkView : public LinkView
{
  public:
    void SetCommandEnabled(LinkCommand, bool) override {}
    bool LiveStatusChecked() const override { return false; }
    void SetLiveStatusChecked(bool) override {}
    void SetLiveStatusImage(int) override {}
    int BusyFrameCount() const override { return 0; }
    void ShowBusyFrame(int) override {}
    void ShowPanelTypeImage(int) override {}
    void SetStatusPanel(int, const QString &) override {}
    void RepaintToolBar() override {}
    void RepaintMainWindow() override {}
    void RepaintAll() override {}
    void EnableMainWindow() override {}
    void RunPageChange() override {}
    void ShowConnectionDialog() override {}
    void ShowProgress() override {}
    void HideProgress() override {}
    void AddProgressLine(const QString &) override {}
    void SetProgressBars(int, int, int, int) override {}
    void ShowMessage(const QString &) override {}
    void ShowWarning(const QString &) override {}
    bool AskYesNo(const QString &) override { return false; }
};

} // namespace lnk
