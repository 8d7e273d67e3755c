// Shared pieces of the start-up, catalogue and main window tests: a link that records what it is
// asked, a program in a temporary data directory with scripted boxes, and screenshot helpers.
#pragma once

#include "platform/ui/scripteddialogs.h"
#include "store/capacities.h"
#include "store/catalogue.h"
#include "store/datamodule.h"
#include "store/datamodulelifecycle.h"
#include "store/settings.h"
#include "ui/mainwindow/mainwindowlink.h"
#include "ui/startup/program.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

class RecordingLink : public MainWindowLink
{
  public:
    std::vector<std::pair<int, bool>> commands; // RecicleCommand(code, rwb)
    std::vector<std::pair<int, bool>> tests;    // RunTestStep(step, rwb)
    int stops = 0;
    int invalidations = 0;
    int cloudDrops = 0;
    int setups = 0;
    int connectionDialogs = 0;
    int traces = 0;
    bool busy = false;
    bool refuse = false; // RecicleCommand refuses every start
    int timeout = 180;

    bool RecicleCommand(int code, bool rwb) override
    {
        commands.emplace_back(code, rwb);
        return !refuse;
    }
    bool IsBusy() const override { return busy; }
    void StopRunnerTimer() override { ++stops; }
    bool RunTestStep(int step, bool rwb) override
    {
        tests.emplace_back(step, rwb);
        return true;
    }
    void ShowLinkSetup() override { ++setups; }
    void ShowConnectionDialog() override { ++connectionDialogs; }
    void ShowTrace() override { ++traces; }
    void InvalidateMessages() override { ++invalidations; }
    void DropCloudConnection() override { ++cloudDrops; }
    int TimeoutForSettings() const override { return timeout; }
};

// Lets deferred deletions and posted events run.
inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A catalogue file with `count` installations of the LT560 (customer names "Cliente 1", ...).
inline QString WriteCatalogue(const QString &path, int count)
{
    TDM dm;
    for (int i = 1; i <= count; ++i) {
        dm.AddDataSet(PanelModelLT560);
        dm.CDSet_Tarnovelle.edit();
        dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_NomeCliente"))
            .setString(QStringLiteral("Cliente %1").arg(i));
        dm.CDSet_Tarnovelle.post();
    }
    CatalogueFile file(dm.CDSet_Tarnovelle);
    const CatalogueResult r = file.Save(path);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return path;
}

// The customer names of a catalogue file, in order; nothing when it cannot be read.
inline std::optional<QStringList> CatalogueNames(const QString &path)
{
    TDM dm;
    CatalogueFile file(dm.CDSet_Tarnovelle);
    if (!file.Load(path).ok()) return std::nullopt;
    QStringList names;
    ds::Dataset &root = dm.CDSet_Tarnovelle;
    for (root.first(); !root.eof(); root.next())
        names << root.fieldByName(QStringLiteral("_NomeCliente")).asString();
    return names;
}

inline std::string S(const QString &s)
{
    return s.toStdString();
}

// A program in a fresh temporary data directory, with scripted boxes and a recorded process end.
class ProgramTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temp.isValid());
        directory = m_temp.path();
        DBPath.clear();
        ResetCapacities();
    }

    void TearDown() override
    {
        program.reset();
        Settle();
        DBPath.clear();
        ResetCapacities();
    }

    // The program, created on first use (a test may prepare the directory first).
    // With useRealLink the program makes its own panel link instead of the recording one.
    TarnovelleProgram &Program(MainWindowLink *withLink = nullptr)
    {
        if (!program) {
            TarnovelleProgram::Options options;
            options.directory = directory;
            options.endProcess = [this](int code) { exitCodes.push_back(code); };
            options.link = useRealLink ? nullptr : withLink ? withLink : &link;
            program = std::make_unique<TarnovelleProgram>(options);
        }
        return *program;
    }

    // Straight through the login with the initial word.
    TarnovelleProgram &LoggedIn(MainWindowLink *withLink = nullptr)
    {
        TarnovelleProgram &p = Program(withLink);
        EXPECT_TRUE(p.LoggedIn());
        Settle();
        return p;
    }

    void PointSettingsTo(const QString &catalogue)
    {
        TIni ini(directory);
        ini.SetPathDatabase(catalogue);
    }

    QString SettingsPath() const { return QDir(directory).filePath(SettingsFileName()); }

    QTemporaryDir m_temp;
    QString directory;
    platform::ScriptedDialogs dialogs;
    platform::DialogsOverride useDialogs{dialogs};
    RecordingLink link;
    bool useRealLink = false;
    std::vector<int> exitCodes;
    std::unique_ptr<TarnovelleProgram> program;
};

// Screenshots go to <build>/screenshots (the test program lives in <build>/tests).
inline QString ScreenshotDirectory()
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp();
    dir.mkpath(QStringLiteral("screenshots"));
    return dir.filePath(QStringLiteral("screenshots"));
}

inline bool SaveScreenshot(QWidget *window, const QString &name, QSize size)
{
    window->resize(size);
    window->show();
    Settle();
    const QPixmap shot = window->grab();
    return !shot.isNull() && shot.save(QDir(ScreenshotDirectory()).filePath(name + QStringLiteral(".png")));
}
