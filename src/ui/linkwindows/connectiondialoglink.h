// MainWindowLink over the panel link object (lnk::PanelLink): what the main window and the catalogue
// window ask of the link. The link's own windows (connection dialog, frame trace) are reached through
// the hooks, set by whoever creates them.
#pragma once

#include "link/panellink.h"
#include "ui/mainwindow/mainwindowlink.h"

#include <functional>

class ComSetLink : public MainWindowLink
{
  public:
    explicit ComSetLink(lnk::PanelLink &link) : m_link(link) {}

    bool RecicleCommand(int tabCmd, bool rwb) override { return m_link.RecicleCommand(tabCmd, rwb); }
    bool IsBusy() const override { return m_link.IsBusy(); }
    void StopRunnerTimer() override { m_link.StopRunnerTimer(); }
    bool RunTestStep(int step, bool rwb) override { return m_link.RunTestStep(step, rwb); }
    void InvalidateMessages() override { m_link.InvalidateMessages(); }
    void DropCloudConnection() override
    {
        if (!m_link.Cloud()) return;
        m_link.DisconnectCloud();
        m_link.Settings().SetLinkChoice(QString()); // entry 0 of the link list: no link chosen
    }
    int TimeoutForSettings() const override { return m_link.Settings().Timeout(); }

    void ShowLinkSetup() override
    {
        if (onShowLinkSetup) onShowLinkSetup();
    }
    void ShowConnectionDialog() override
    {
        if (onShowConnectionDialog)
            onShowConnectionDialog();
        else
            ShowLinkSetup();
    }
    void ShowTrace() override
    {
        if (onShowTrace) onShowTrace();
    }

    std::function<void()> onShowLinkSetup;
    std::function<void()> onShowConnectionDialog;
    std::function<void()> onShowTrace;

  private:
    lnk::PanelLink &m_link;
};
