/*
 * Runs the data module's start, save and exit against a shell that records calls instead of
 * showing windows, then checks both the calls and the files left on disk. The path goes round a
 * loop: the settings in a temporary folder name a catalogue, DataModuleCreate opens it or makes a
 * new one, DBPath holds the path in use, and DataModuleDestroy saves there and clears it. A small
 * two-level tree stands in for the real data module, which the last test uses instead. DBPath is
 * shared by the tests, so the fixture empties it around each one.
 */
#include "store/datamodulelifecycle.h"

#include "dataset/rows.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/settings.h"
#include "storetestutil.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using ds::Dataset;
using ds::FieldDef;
using ds::FieldKind;

namespace {

// A small installation tree: installations and their zones.
struct Tree
{
    // Has to stay declared before zones: members are built in declaration order, and the
    // constructor of zones takes root.
    Dataset root;
    Dataset zones;
    // The name length is part of the structure a catalogue must match. A file saved by a tree
    // built with 40 is refused by one built with the default 30, which is how a test below gets a
    // catalogue of another structure.
    explicit Tree(int nameSize = 30)
        : root("CDSet_Tarnovelle", {field("_ID", FieldKind::Integer), field("_Ingressi", FieldKind::Nested),
                                    field("_NomeCliente", FieldKind::Text, nameSize)}),
          zones("CDSet_Ingressi", {field("_ID", FieldKind::Integer), field("_Nome", FieldKind::Text, 16)},
                root, "_Ingressi")
    {
        root.open();
    }
    void addInstallation(int id, const QString &name)
    {
        root.append();
        root.fieldByName("_ID").setInteger(id);
        root.fieldByName("_NomeCliente").setString(name);
        root.post();
        // The installation is posted first, because the zone goes into the nested rows of the
        // record root stands on. The zone number is 1 for each installation, so numbers repeat
        // between installations.
        zones.append();
        zones.fieldByName("_ID").setInteger(1);
        zones.fieldByName("_Nome").setString("ZONA 1");
        zones.post();
    }
};

// Records what the data module asks of the windows, in order.
class RecordingShell : public DataModuleShell
{
  public:
    QStringList calls;
    QStringList messages;
    QStringList errors;
    // Optional hook run inside each recorded call. A test uses it to look at the state at that
    // moment, or throws from it to make a window fail.
    std::function<void(const QString &)> onCall;

    // The comma operator runs record first, so the hook sees messages without the new text, and a
    // hook that throws keeps the text out of the list.
    void ShowMessage(const QString &text) override { record("message"), messages << text; }
    void ShowError(const QString &text) override { record("error"), errors << text; }
    void CreateCatalogueWindow() override { record("create Form_Anagrafica"); }
    void CreateConnectionForm() override { record("create ComSet"); }
    void CreateFrameTraceWindow() override { record("create Form1"); }
    void CreateProgressDialog() override { record("create SendingDlg"); }
    void CreatePanelTypeDialog() override { record("create TypeCentral"); }
    void CreateMainWindow() override { record("create Form6"); }
    void HideTaskbarWindow() override { record("hide taskbar window"); }
    void SetMainWindowVisible(bool visible) override { record(visible ? "show Form6" : "hide Form6"); }
    void ShowCatalogueWindow() override { record("show Form_Anagrafica"); }
    void ShowCataloguePath(const QString &path) override { record("status " + path); }

  private:
    // The call is listed before the hook runs, so a call that throws still appears in calls.
    void record(const QString &call)
    {
        calls << call;
        if (onCall) onCall(call);
    }
};

// The whole order of a start that succeeds, compared as one list so that a missing, extra or
// swapped call fails the test. Only two entries vary: the main window is shown when the catalogue
// has an installation and hidden when it has none, and the status carries the path in use.
QStringList windowSteps(bool mainVisible, const QString &path)
{
    return {"create Form_Anagrafica", "create ComSet",
            "create Form1",           "create SendingDlg",
            "create TypeCentral",     "create Form6",
            "hide taskbar window",    mainVisible ? "show Form6" : "hide Form6",
            "show Form_Anagrafica",   "status " + path};
}

QStringList catalogues(const QString &dir)
{
    return QDir(dir).entryList({"*.cds"}, QDir::Files, QDir::Name);
}

// Accepts LT560DBTemp, a number from 0 to 99 and .cds, directly in dir. The prefix has 11
// characters and the ending 4, hence the 15: LT560DBTemp17.cds has 17, so mid(11, 2) gives "17".
// With no digits the piece is empty, toInt fails and the name is refused.
bool isNewCatalogueName(const QString &path, const QString &dir)
{
    const QFileInfo info(path);
    if (info.absolutePath() != QFileInfo(dir).absoluteFilePath()) return false;
    const QString name = info.fileName();
    bool ok = false;
    const int n = name.mid(11, name.size() - 15).toInt(&ok);
    return name.startsWith("LT560DBTemp") && name.endsWith(".cds") && ok && n >= 0 && n <= 99;
}

class DataModuleLifecycleTest : public ::testing::Test
{
  protected:
    QTemporaryDir dir;
    RecordingShell shell;
    void SetUp() override { DBPath.clear(); }
    // Needed as well as the clearing in DataModuleDestroy, which a test that stops at a failed
    // ASSERT, or has no exit step, does not reach.
    void TearDown() override { DBPath.clear(); }
    QString path(const QString &name) const { return dir.filePath(name); }
    QString settingsPath() const { return TIni(dir.path()).GetPathDatabase(); }
    void pointSettingsTo(const QString &catalogue) { TIni(dir.path()).SetPathDatabase(catalogue); }
};

} // namespace

TEST_F(DataModuleLifecycleTest, FirstStartMakesANewCatalogueAndRemembersIt)
{
    Tree t;
    DataModuleLifecycle life(t.root, shell, dir.path());
    ASSERT_TRUE(life.DataModuleCreate()) << shell.errors.join("; ").toStdString();

    EXPECT_TRUE(isNewCatalogueName(DBPath, dir.path())) << DBPath.toStdString();
    EXPECT_TRUE(QFileInfo::exists(DBPath));
    EXPECT_EQ(modeOf(DBPath), 0600);
    EXPECT_EQ(settingsPath(), DBPath);
    EXPECT_TRUE(shell.messages.isEmpty()) << "a missing catalogue is no error";
    EXPECT_EQ(shell.calls, windowSteps(false, DBPath)) << "no installation: the main window stays hidden";
    EXPECT_TRUE(t.root.active());
    EXPECT_TRUE(t.root.isEmpty());
    // A second tree of the same structure does the loading, so the check rests on the file and not
    // on what t holds in memory.
    Tree u;
    EXPECT_TRUE(CatalogueFile(u.root).Load(DBPath).ok()) << "the new file is a catalogue";
}

TEST_F(DataModuleLifecycleTest, FirstStartNeverTakesTheNameOfAnExistingFile)
{
    // Takes 99 of the 100 possible names and leaves only 17 free, so the result is the same
    // whatever order the names are tried in. One file overwritten would show up in the second
    // loop.
    for (int n = 0; n < 100; ++n) {
        if (n != 17) {
            ASSERT_TRUE(writeAll(path(CatalogueFile::NewCatalogueFileName(n)), "older catalogue"));
        }
    }
    Tree t;
    DataModuleLifecycle life(t.root, shell, dir.path());
    ASSERT_TRUE(life.DataModuleCreate());
    EXPECT_EQ(DBPath, path("LT560DBTemp17.cds"));
    for (int n = 0; n < 100; ++n) {
        if (n != 17) {
            EXPECT_EQ(readAll(path(CatalogueFile::NewCatalogueFileName(n))), QByteArray("older catalogue"));
        }
    }
}

TEST_F(DataModuleLifecycleTest, AnExistingCatalogueIsOpenedAndBothWindowsShow)
{
    {
        Tree saved;
        saved.addInstallation(1, "Pérez");
        saved.addInstallation(2, "García");
        ASSERT_TRUE(CatalogueFile(saved.root).Save(path("mine.cds")).ok());
    }
    pointSettingsTo(path("mine.cds"));
    // Taken before the start, so that a rewrite during opening would be noticed.
    const QByteArray before = readAll(path("mine.cds"));

    Tree t;
    DataModuleLifecycle life(t.root, shell, dir.path());
    ASSERT_TRUE(life.DataModuleCreate());
    EXPECT_EQ(DBPath, path("mine.cds"));
    EXPECT_EQ(settingsPath(), path("mine.cds"));
    EXPECT_EQ(t.root.recordCount(), 2);
    // García was appended last, yet the first record is the current one after opening, and the
    // zones follow it.
    EXPECT_EQ(t.root.fieldByName("_NomeCliente").asString(), QStringLiteral("Pérez"));
    EXPECT_EQ(t.zones.fieldByName("_Nome").asString(), QStringLiteral("ZONA 1"));
    EXPECT_EQ(shell.calls, windowSteps(true, path("mine.cds")));
    EXPECT_EQ(readAll(path("mine.cds")), before) << "opening writes nothing";
    EXPECT_EQ(catalogues(dir.path()), QStringList{"mine.cds"});
}

TEST_F(DataModuleLifecycleTest, ACatalogueThatCannotBeOpenedGivesTheMessageOnceAndANewCatalogue)
{
    QByteArray good;
    {
        Tree saved;
        saved.addInstallation(1, "Pérez");
        ASSERT_TRUE(CatalogueFile(saved.root).Save(path("good.cds")).ok());
        good = readAll(path("good.cds"));
        // Only the bytes are wanted; each case below writes them into a folder of its own.
        QFile::remove(path("good.cds"));
    }
    QByteArray otherStructure;
    {
        Tree other(40);
        other.addInstallation(1, "Pérez");
        ASSERT_TRUE(CatalogueFile(other.root).Save(path("other.cds")).ok());
        otherStructure = readAll(path("other.cds"));
        QFile::remove(path("other.cds"));
    }
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"a text file", QByteArray("Esto no es un catálogo.\r\n")},
        {"a truncated catalogue", good.left(good.size() / 2)},
        {"a catalogue of another structure", otherStructure},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir here;
        const QString old = here.filePath("old.cds");
        ASSERT_TRUE(writeAll(old, c.bytes));
        TIni(here.path()).SetPathDatabase(old);
        // SetUp runs once for the whole test, not once per case, so the path left by the case
        // before has to be emptied here. The shell and the tree are new in each case for the same
        // reason.
        DBPath.clear();
        RecordingShell s;
        s.onCall = [&](const QString &call) {
            if (call == "message") {
                EXPECT_TRUE(DBPath.isEmpty() || DBPath == old) << "no new catalogue before the message";
            }
        };
        Tree t;
        DataModuleLifecycle life(t.root, s, here.path());
        ASSERT_TRUE(life.DataModuleCreate()) << s.errors.join("; ").toStdString();

        EXPECT_EQ(s.messages, QStringList{IncompatibleCatalogueMessage});
        EXPECT_EQ(s.calls.count("message"), 1);
        EXPECT_TRUE(s.errors.isEmpty());
        EXPECT_EQ(readAll(old), c.bytes) << "the file that failed stays as it was";
        EXPECT_TRUE(isNewCatalogueName(DBPath, here.path())) << DBPath.toStdString();
        EXPECT_TRUE(QFileInfo::exists(DBPath));
        EXPECT_EQ(TIni(here.path()).GetPathDatabase(), DBPath) << "the settings point to the new catalogue";
        EXPECT_TRUE(t.root.isEmpty());
        // Dropping one entry and matching the rest also proves that the message was the very first
        // call, ahead of all windows.
        EXPECT_EQ(s.calls.mid(1), windowSteps(false, DBPath));
    }
}

TEST_F(DataModuleLifecycleTest, TheMessageTextIsTheSystemsOwn)
{
    EXPECT_EQ(
        IncompatibleCatalogueMessage,
        QStringLiteral("Incompatible base de datos... eliminar or cambiar el nombre del archivo *.cds"));
}

TEST_F(DataModuleLifecycleTest, ACatalogueFileThatIsGoneIsReplacedWithoutAMessage)
{
    // The settings name a file that was never written. That counts as a first start, not as a
    // catalogue that failed to open, so no message is due.
    pointSettingsTo(path("deleted.cds"));
    Tree t;
    DataModuleLifecycle life(t.root, shell, dir.path());
    ASSERT_TRUE(life.DataModuleCreate());
    EXPECT_TRUE(shell.messages.isEmpty());
    EXPECT_TRUE(isNewCatalogueName(DBPath, dir.path()));
    EXPECT_EQ(settingsPath(), DBPath);
}

TEST_F(DataModuleLifecycleTest, WhenNoCatalogueCanBeWrittenTheErrorIsShownAndNothingElseRuns)
{
    // The program directory is a plain file: neither the settings nor a catalogue can be written there.
    ASSERT_TRUE(writeAll(path("notadir"), "x"));
    Tree t;
    DataModuleLifecycle life(t.root, shell, path("notadir"));
    EXPECT_FALSE(life.DataModuleCreate());
    // The only call is the error: the catalogue is settled before the first window is created.
    EXPECT_EQ(shell.calls, QStringList{"error"});
    ASSERT_EQ(shell.errors.size(), 1);
    EXPECT_FALSE(shell.errors.front().isEmpty());
    EXPECT_EQ(DataModuleFailedExitCode, 1);
    EXPECT_EQ(readAll(path("notadir")), QByteArray("x"));
}

TEST_F(DataModuleLifecycleTest, AWindowThatFailsToBeCreatedEndsTheCreation)
{
    Tree t;
    DataModuleLifecycle life(t.root, shell, dir.path());
    // Throws for one window only, so the later error call goes through. DataModuleCreate must
    // catch the exception, hand its text to ShowError and return false, without asking for the
    // windows that come after.
    shell.onCall = [](const QString &call) {
        if (call == "create SendingDlg") throw std::runtime_error("no resources");
    };
    EXPECT_FALSE(life.DataModuleCreate());
    EXPECT_EQ(shell.calls, (QStringList{"create Form_Anagrafica", "create ComSet", "create Form1",
                                        "create SendingDlg", "error"}));
    EXPECT_EQ(shell.errors, QStringList{"no resources"});
}

TEST_F(DataModuleLifecycleTest, APendingEditAtDestructionIsInTheSavedFile)
{
    QString saved;
    {
        Tree t;
        DataModuleLifecycle life(t.root, shell, dir.path());
        ASSERT_TRUE(life.DataModuleCreate());
        // Copied because DataModuleDestroy clears DBPath, and the path is needed again for the
        // next start.
        saved = DBPath;
        t.addInstallation(1, "Pérez");
        // Leaves both levels unposted, the installation in edit and a second zone just appended.
        // The exit has to post both before it saves.
        t.root.edit();
        t.root.fieldByName("_NomeCliente").setString("being typed");
        t.zones.append();
        t.zones.fieldByName("_ID").setInteger(2);
        const CatalogueResult r = life.DataModuleDestroy();
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        EXPECT_TRUE(CatalogueReport(r).isEmpty());
        EXPECT_TRUE(DBPath.isEmpty()) << "cleared when the program ends";
        EXPECT_FALSE(t.root.active());
    }
    EXPECT_EQ(modeOf(saved), 0600);
    // The next start opens it.
    Tree t;
    RecordingShell next;
    DataModuleLifecycle life(t.root, next, dir.path());
    ASSERT_TRUE(life.DataModuleCreate());
    EXPECT_EQ(DBPath, saved);
    EXPECT_EQ(t.root.fieldByName("_NomeCliente").asString(), QStringLiteral("being typed"));
    // One zone from addInstallation and the one still pending at exit.
    EXPECT_EQ(t.zones.recordCount(), 2);
    EXPECT_EQ(next.calls, windowSteps(true, saved));
}

TEST_F(DataModuleLifecycleTest, AFailingPostAtDestructionDoesNotPreventTheSave)
{
    Tree t;
    DataModuleLifecycle life(t.root, shell, dir.path());
    ASSERT_TRUE(life.DataModuleCreate());
    const QString saved = DBPath;
    t.addInstallation(1, "Pérez");
    // Set only after addInstallation, whose own zone post would otherwise throw here in the test.
    t.zones.beforePost = [](Dataset &) { throw ds::DatasetError("zona rechazada"); };
    t.zones.edit();
    t.zones.fieldByName("_Nome").setString("ZONA X");
    t.root.edit();
    t.root.fieldByName("_NomeCliente").setString("García");
    const CatalogueResult r = life.DataModuleDestroy();
    // The result is ok because the file was written, while the report still carries the refused
    // post. A caller that looks at ok() alone would miss the lost zone change.
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(CatalogueReport(r), QStringLiteral("zona rechazada")) << "the failed post is reported";
    Tree u;
    ASSERT_TRUE(CatalogueFile(u.root).Load(saved).ok());
    EXPECT_EQ(u.root.fieldByName("_NomeCliente").asString(), QStringLiteral("García"));
}

TEST_F(DataModuleLifecycleTest, AFailedSaveIsReported)
{
    Tree t;
    DataModuleLifecycle life(t.root, shell, dir.path());
    ASSERT_TRUE(life.DataModuleCreate());
    t.addInstallation(1, "Pérez");
    const QString saved = DBPath;
    const QByteArray before = readAll(saved);

    // Returning false stops the save before the new file takes the place of the old one. The hook
    // stays set, so the save at exit fails in the same way.
    life.catalogue().beforeReplace = [](const QString &) { return false; };
    const CatalogueResult guardar = life.SaveCatalogue();
    EXPECT_FALSE(guardar.ok());
    EXPECT_FALSE(CatalogueReport(guardar).isEmpty());
    const CatalogueResult atExit = life.DataModuleDestroy();
    EXPECT_FALSE(atExit.ok());
    // With no refused post to add, the report is just the save error.
    EXPECT_EQ(CatalogueReport(atExit), atExit.error);
    EXPECT_EQ(readAll(saved), before) << "the previous catalogue is intact";
    EXPECT_TRUE(shell.errors.isEmpty()) << "the caller shows the report";
}

TEST_F(DataModuleLifecycleTest, GuardarWritesTheCatalogueToDBPath)
{
    Tree t;
    DataModuleLifecycle life(t.root, shell, dir.path());
    ASSERT_TRUE(life.DataModuleCreate());
    t.addInstallation(1, "Pérez");
    t.root.edit();
    t.root.fieldByName("_NomeCliente").setString("Pérez e hijos");
    ASSERT_TRUE(life.SaveCatalogue().ok());
    // Saving posts the pending edit first, which is why the new name is in the file. Unlike the
    // exit, it leaves the dataset open and DBPath set.
    EXPECT_EQ(t.root.state(), ds::DatasetState::Browse);
    Tree u;
    ASSERT_TRUE(CatalogueFile(u.root).Load(DBPath).ok());
    EXPECT_EQ(u.root.fieldByName("_NomeCliente").asString(), QStringLiteral("Pérez e hijos"));
}

TEST_F(DataModuleLifecycleTest, SettingsLinkReadsAndWritesTheCataloguePath)
{
    Tree t;
    DataModuleLifecycle life(t.root, shell, dir.path());
    // Neither path exists: the link only carries the text between the settings and DBPath, so
    // DataModuleCreate is not needed here.
    pointSettingsTo("/somewhere/else.cds");
    life.RegDatabase_load();
    EXPECT_EQ(DBPath, QStringLiteral("/somewhere/else.cds"));
    DBPath = QStringLiteral("/another/one.cds");
    life.RegDatabase_save();
    EXPECT_EQ(settingsPath(), QStringLiteral("/another/one.cds"));
}

TEST_F(DataModuleLifecycleTest, TheDataModuleStartsEmptyThenOpensWhatItSavedAtExit)
{
    // Declared outside the inner block so that it outlives the data module, which is given its
    // address.
    FactoryDefaults defaults(dir.path());
    QString saved;
    {
        TDM dm;
        dm.setFactoryDefaults(&defaults);
        DataModuleLifecycle life(dm, shell, dir.path());
        ASSERT_TRUE(life.DataModuleCreate()) << shell.errors.join("; ").toStdString();
        EXPECT_EQ(shell.calls, windowSteps(false, DBPath));
        EXPECT_TRUE(dm.CDSet_Tarnovelle.isEmpty());
        saved = DBPath;
        dm.AddDataSet(PanelModelLT560);
        // Left unposted on purpose, so the real data module also goes through the posting at exit.
        dm.CDSet_Tarnovelle.edit();
        dm.CDSet_Tarnovelle.fieldByName("_NomeCliente").setString("Pérez");
        const CatalogueResult r = life.DataModuleDestroy();
        ASSERT_TRUE(r.ok()) << CatalogueReport(r).toStdString();
    }
    // A new data module that is given no factory defaults and no AddDataSet call; the installation
    // and its messages checked below are there once the saved catalogue is opened.
    TDM dm;
    RecordingShell next;
    DataModuleLifecycle life(dm, next, dir.path());
    ASSERT_TRUE(life.DataModuleCreate());
    EXPECT_EQ(DBPath, saved);
    EXPECT_TRUE(next.messages.isEmpty());
    EXPECT_EQ(next.calls, windowSteps(true, saved));
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName("_NomeCliente").asString(), QStringLiteral("Pérez"));
    EXPECT_EQ(dm.CDSet_Messaggi.recordCount(), 187);
}
