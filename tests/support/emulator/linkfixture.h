#pragma once

#include "emulator/installation.h"
#include "emulator/loopbackcloud.h"
#include "emulator/panelemulator.h"
#include "emulator/recordingview.h"
#include "link/panellink.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace emu {

// A data module with one installation, the whole link over the panel emulator's pseudo-terminal
// (or its loopback cloud), and a recording view. Timing is short: the runner ticks at once and a
// silent panel is given up after 300 ms.
class LinkFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(panel.Start(&error)) << error;
        panel.SetLoginCode("123456");
        AddInstallation(PanelModelLT560, QStringLiteral("123456"));
        link.SetView(&view);
        link.Runner().SetTickInterval(0);
        link.exchange().SetTiming({300, 10});
    }

    void AddInstallation(int model, const QString &code) { SetInstallation(dm, model, code); }

    void UseSerial()
    {
        link.Settings().SetLinkChoice(panel.SlavePath());
        ASSERT_EQ(link.ConnectSerial(), QString());
    }
    void UseCloud()
    {
        link.Settings().SetLinkChoice(lnk::LinkSettings::kCloudChoice);
        link.SetCloud(&cloud);
    }

    // Runs a transfer to its end step (-1 refused, -2 no end in time).
    int Run(int code, bool rw = false, int timeoutMs = 20000)
    {
        QSignalSpy finished(&link.Runner(), &lnk::TransferRunner::Finished);
        if (!link.RecicleCommand(code, rw)) return -1;
        if (!finished.wait(timeoutMs)) return -2;
        return finished.first().at(0).toInt();
    }

    TDM dm;
    PanelEmulator panel;
    LoopbackCloud cloud{panel};
    RecordingView view;
    lnk::PanelLink link{dm};
};

// The fixture of the section tests: a new installation of a model with factory defaults of its own
// (in a temporary folder), the sections that `registerSections` puts in the link's registry, the
// panel told their geometry, and the link on the pseudo-terminal.
class SectionLinkFixture : public LinkFixture
{
  protected:
    void StartSections(int model, const std::function<void(lnk::CodecRegistry &)> &registerSections)
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(model);
        LinkFixture::SetUp();
        registerSections(link.Registry());
        panel.ConfigureFrom(link.Registry());
        UseSerial();
    }

    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
};

} // namespace emu
