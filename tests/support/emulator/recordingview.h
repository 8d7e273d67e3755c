/*
 * Records the calls made through the LinkView interface in public fields, where a test can compare
 * them afterwards. Many calls append a short text to one shared list, events, which gives their
 * order across kinds; several also keep the latest value or the full text in a field of their own.
 * Setting the live image, the busy frame or the progress bars, adding a progress line and showing
 * the progress dialog change only their own fields and leave no entry in events. The queued
 * answers and the busy frame count go the other way: they are set beforehand and handed to the
 * caller.
 */
#pragma once

#include "link/linkview.h"

#include <QStringList>

#include <array>
#include <deque>
#include <map>

namespace emu {

// A LinkView that writes down everything the link asks of the windows, in order, and answers the
// confirmation boxes from a queue (No when the queue is empty).
class RecordingView : public lnk::LinkView
{
  public:
    static QString NameOf(lnk::LinkCommand c)
    {
        switch (c) {
        case lnk::LinkCommand::Catalogue:
            return QStringLiteral("Catalogue");
        case lnk::LinkCommand::ReadEventLog:
            return QStringLiteral("ReadEventLog");
        case lnk::LinkCommand::EventLogArea:
            return QStringLiteral("EventLogArea");
        case lnk::LinkCommand::ReadAll:
            return QStringLiteral("ReadAll");
        case lnk::LinkCommand::WriteAll:
            return QStringLiteral("WriteAll");
        case lnk::LinkCommand::Exit:
            return QStringLiteral("Exit");
        case lnk::LinkCommand::WritePage:
            return QStringLiteral("WritePage");
        case lnk::LinkCommand::ReadPage:
            return QStringLiteral("ReadPage");
        }
        // Reached only by a value without a case above; its event would then end after "enable "
        // or "disable ", with no name.
        return {};
    }

    void SetCommandEnabled(lnk::LinkCommand c, bool on) override
    {
        enabled[c] = on;
        events << QStringLiteral("%1 %2").arg(on ? "enable" : "disable", NameOf(c));
    }
    bool LiveStatusChecked() const override { return liveChecked; }
    void SetLiveStatusChecked(bool on) override
    {
        liveChecked = on;
        // The flag is written as a number: "live checked 1" or "live checked 0".
        events << QStringLiteral("live checked %1").arg(on);
    }
    void SetLiveStatusImage(int i) override { liveImage = i; }
    int BusyFrameCount() const override { return busyFrames; }
    void ShowBusyFrame(int f) override { lastBusyFrame = f; }
    void ShowPanelTypeImage(int i) override
    {
        panelImage = i;
        events << QStringLiteral("panel image %1").arg(i);
    }
    void SetStatusPanel(int p, const QString &text) override
    {
        status[p] = text;
        events << QStringLiteral("status %1 %2").arg(p).arg(text);
    }
    void RepaintToolBar() override { events << QStringLiteral("repaint toolbar"); }
    void RepaintMainWindow() override { events << QStringLiteral("repaint main"); }
    void RepaintAll() override { events << QStringLiteral("repaint all"); }
    void EnableMainWindow() override { events << QStringLiteral("enable main window"); }
    void RunPageChange() override { events << QStringLiteral("page change"); }
    void ShowConnectionDialog() override { events << QStringLiteral("connection dialog"); }
    void ShowProgress() override
    {
        // Showing a dialog that is already visible keeps its lines. Hiding doesn't clear them
        // either, so they can still be read until the next showing.
        if (!progressVisible) progressLines.clear(); // a dialog that becomes visible starts empty
        progressVisible = true;
    }
    void HideProgress() override
    {
        progressVisible = false;
        events << QStringLiteral("hide progress");
    }
    void AddProgressLine(const QString &line) override
    {
        progressLines << line;
        allProgressLines << line;
    }
    void SetProgressBars(int stepMax, int stepPos, int partMax, int partPos) override
    {
        bars = {stepMax, stepPos, partMax, partPos};
    }
    void ShowMessage(const QString &text) override
    {
        messages << text;
        events << QStringLiteral("message ") + text;
    }
    void ShowWarning(const QString &text) override
    {
        warnings << text;
        events << QStringLiteral("warning ") + text;
    }
    bool AskYesNo(const QString &text) override
    {
        // Recorded before the queue is looked at, so a question that gets the default No is listed
        // too.
        questions << text;
        events << QStringLiteral("question");
        if (answers.empty()) return false;
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }

    QStringList events;
    // Last state set per command; one that was never switched has no entry, and reading it with []
    // would add it as false.
    std::map<lnk::LinkCommand, bool> enabled;
    std::map<int, QString> status;
    bool liveChecked = false;
    int liveImage = -1;
    int busyFrames = 4;
    int lastBusyFrame = -1;
    int panelImage = -1;
    bool progressVisible = false;
    QStringList progressLines;    // lines of the dialog as it shows them now
    QStringList allProgressLines; // every line ever added
    std::array<int, 4> bars{};
    QStringList messages;
    QStringList warnings;
    QStringList questions;
    // Taken from the front, one per question: {true, false} answers Yes, then No, then No to all
    // later ones.
    std::deque<bool> answers;
};

} // namespace emu
