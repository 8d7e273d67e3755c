// A new user's first minutes and a second copy: the defaults file before the login, one running copy
// per data folder, a damaged settings file moved aside with the catalogue still opened, Qt's own
// texts in Spanish, window places kept on the screen.
#include "fulldisk.h"
#include "testfiles.h"
#include "ui/support/shell_fixtures.h"

#include "platform/safefile.h"
#include "platform/ui/translations.h"
#include "store/datafolder.h"
#include "store/factorydefaults.h"
#include "ui/catalogue/cataloguewindow.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/startup/login.h"
#include "ui/widgets/screenfit.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

using platform::DialogButton;

// Adds nothing to ProgramTest and only gives these tests a suite of their own. They call
// PrepareFolder for the steps before the login and LoggedIn for a whole start.
class StartupTrustTest : public ProgramTest
{
};

TEST_F(StartupTrustTest, TheDefaultsFileExistsBeforeTheLoginWindowShows)
{
    const QString defaults = QDir(directory).filePath(FactoryDefaults::FileName());
    // Checked first, so that the file found afterwards must come from PrepareFolder; no login
    // window is opened in this test.
    ASSERT_FALSE(QFileInfo::exists(defaults));
    ASSERT_TRUE(Program().PrepareFolder());
    EXPECT_TRUE(QFileInfo::exists(defaults));
    EXPECT_TRUE(readAll(defaults).contains("LoginWord=vexon"));
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(StartupTrustTest, ASecondCopyOnTheSameFolderIsRefusedWithAMessage)
{
    // This object holds the folder's lock within the test process and so plays the first copy. It
    // must stay alive until the refusal has been checked.
    DataFolderStart other = PrepareDataFolder(directory); // the copy that runs already
    ASSERT_TRUE(other.ok());
    EXPECT_FALSE(Program().PrepareFolder());
    EXPECT_EQ(exitCodes, std::vector<int>{SecondCopyExitCode});
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts()[0], SecondCopyMessage(directory));
    EXPECT_EQ(Program().Login(), nullptr) << "no login window for the second copy";

    // Dropping the lock frees the folder. The refused program is replaced and its exit code
    // cleared, so the second try is judged by itself.
    other.lock.reset(); // the first copy ends
    program.reset();
    exitCodes.clear();
    EXPECT_TRUE(Program().PrepareFolder());
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(StartupTrustTest, ADamagedSettingsFileIsToldAndTheCatalogueStillOpens)
{
    const QString catalogue = WriteCatalogue(QDir(directory).filePath(QStringLiteral("obra.cds")), 2);
    PointSettingsTo(catalogue);
    // Written after PointSettingsTo, so the path can no longer be read from the settings file. The
    // length is given because the data begins with a zero byte, where a plain C string would end.
    ASSERT_TRUE(writeAll(SettingsPath(), QByteArray("\x00\x01garbage\xff", 11)));
    // Damage leads to one message but not to a refusal: PrepareFolder still returns true and the
    // start goes on.
    ASSERT_TRUE(Program().PrepareFolder());
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("se usan los valores iniciales")));
    LoggedIn();
    EXPECT_EQ(DBPath, catalogue);
    EXPECT_EQ(Program().DataModule()->CDSet_Tarnovelle.recordCount(), 2);
}

TEST_F(StartupTrustTest, QtsOwnButtonsReadSpanish)
{
    // Installed before the box is built, so that its standard buttons take their texts from the
    // translation.
    ASSERT_TRUE(InstallQtTranslations())
        << "Qt's Spanish translations are not installed (qt6-translations-l10n)";
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes | QDialogButtonBox::No);
    // Button texts may carry an ampersand that marks the shortcut letter; it is removed so that
    // only the word is compared.
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
              QStringLiteral("Cancelar"));
    EXPECT_EQ(box.button(QDialogButtonBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Sí"));
}

TEST_F(StartupTrustTest, WindowPlacesFromALargerScreenAreKeptOnThisOne)
{
    // As data: a place inside stays, one beyond any edge comes back, one larger shrinks.
    const QRect screen(0, 0, 1280, 800);
    struct Case
    {
        QRect wanted, kept;
    };
    // Each pair is x, y, width, height. For {1500, 900, 900, 600} the right edge gives x = 1280 -
    // 900 = 380 and the bottom edge y = 800 - 600 = 200. For {1300, 10, 400, 300} only x moves, to
    // 1280 - 400 = 880. The 1600 by 1000 window is cut to the screen and starts at 0, 0.
    const Case cases[] = {
        {{100, 50, 900, 600}, {100, 50, 900, 600}},  {{1500, 900, 900, 600}, {380, 200, 900, 600}},
        {{-400, -300, 900, 600}, {0, 0, 900, 600}},  {{200, 100, 1600, 1000}, {0, 0, 1280, 800}},
        {{1300, 10, 400, 300}, {880, 10, 400, 300}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeepInside(c.wanted, screen), c.kept) << c.wanted.x() << "," << c.wanted.y();

    // The main window placed on a 1600-pixel screen opens on this one.
    {
        // The inner block ends this TIni before PointSettingsTo works on the same settings.
        TIni ini(directory);
        ASSERT_TRUE(ini.SetPlacem({1500, 900, 1078, 710}));
    }
    WriteCatalogue(QDir(directory).filePath(QStringLiteral("obra.cds")), 1);
    PointSettingsTo(QDir(directory).filePath(QStringLiteral("obra.cds")));
    LoggedIn();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect main(Program().MainWindow()->pos(), Program().MainWindow()->size());
    // Its corner is on this screen (the test screen may be smaller than the window's least size).
    EXPECT_TRUE(available.contains(main.topLeft())) << main.x() << "," << main.y();
    const QRect cat(Program().CatalogueWindow()->pos(), Program().CatalogueWindow()->size());
    EXPECT_TRUE(available.contains(cat.topLeft())) << cat.x() << "," << cat.y();
}

TEST_F(StartupTrustTest, ExitOnAFullDiskShowsEveryFailureBeforeEndingAndKeepsTheOldFiles)
{
    // The callback reports by text: an empty string means success, anything else names the step
    // that failed. ASSERT would not compile here, because the lambda returns a value.
    const std::string verdict = OnFullDisk([this](const QString &folder, const std::function<void()> &fill) {
        // Moves the whole start into the folder that will run full, before Program() is first
        // used.
        directory = folder;
        const QString catalogue = WriteCatalogue(QDir(folder).filePath(QStringLiteral("obra.cds")), 1);
        PointSettingsTo(catalogue);
        LoggedIn();
        if (!Program().MainWindow() || !Program().MainWindow()->isVisible())
            return std::string("no main window");
        Program().MainWindow()->move(20, 30);
        // Both files are read after the login and before the disk is filled, so any later
        // difference comes from the exit.
        const QByteArray settingsBefore = readAll(SettingsPath());
        const QByteArray catalogueBefore = readAll(catalogue);
        // The disk is filled only now, because the start itself has to write its files.
        fill();
        dialogs.shown.clear();
        // The answers are used in order: Ok for each of the two failures, then No to the question,
        // which must keep the program running.
        dialogs.buttons = {DialogButton::Ok, DialogButton::Ok, DialogButton::No};
        Program().MainWindow()->close();
        // The settings failure and the catalogue failure are both shown; the installer may stay.
        const std::vector<QString> texts = dialogs.texts();
        // The count is checked before the three texts are read by index.
        if (texts.size() != 3) return "expected three boxes, got " + std::to_string(texts.size());
        // The message shows the path with the platform's separators, so the expected path is
        // converted in the same way.
        if (!texts[0].contains(QDir::toNativeSeparators(SettingsPath())))
            return "the first box does not name the settings file: " + texts[0].toStdString();
        if (!texts[1].contains(QDir::toNativeSeparators(catalogue)))
            return "the second box does not name the catalogue: " + texts[1].toStdString();
        if (texts[2] != QStringLiteral("Desea salir?"))
            return "no question to stay: " + texts[2].toStdString();
        if (!exitCodes.empty()) return std::string("the program ended");
        if (readAll(SettingsPath()) != settingsBefore) return std::string("the settings file changed");
        if (readAll(catalogue) != catalogueBefore) return std::string("the catalogue changed");
        // Leaving anyway: the old files still stand.
        dialogs.buttons = {DialogButton::Ok, DialogButton::Ok, DialogButton::Yes, DialogButton::Ok};
        // The second close meets the same two failures, but Yes now ends the program, with code 0
        // although nothing could be saved.
        Program().MainWindow()->close();
        if (exitCodes != std::vector<int>{0})
            return std::string("the program did not end after the question");
        if (readAll(SettingsPath()) != settingsBefore)
            return std::string("the settings file changed at the end");
        // Releases the program before the callback returns, so that it no longer uses the folder
        // after that.
        program.reset();
        return std::string();
    });
    EXPECT_EQ(verdict, "");
}
