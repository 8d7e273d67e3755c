// Start-up: about window, login, waiting window, data module and the windows it creates.
#include "ui/support/shell_fixtures.h"

#include "platform/version.h"
#include "store/loginword.h"
#include "ui/catalogue/cataloguewindow.h"
#include "ui/catalogue/paneltypedialog.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/startup/about.h"
#include "ui/startup/login.h"
#include "ui/widgets/waitingwindow.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using platform::ScriptedDialogs;

namespace {

// Lists the catalogues whose names follow the generated pattern. A name chosen by a test, such as
// mine.cds, does not match, so an empty list shows that the start made no catalogue of its own.
// The entries are bare file names, so a caller joins them with the directory before comparing
// paths.
QStringList CataloguesIn(const QString &directory)
{
    return QDir(directory).entryList({QStringLiteral("LT560DBTemp*.cds")}, QDir::Files);
}

} // namespace

// Drives the login window as a user would, on top of the program object, the scripted dialogs and
// the recorded exit codes that ProgramTest supplies. A test that needs a second start resets the
// program; the next Program() call then works with a new one.
class StartupTest : public ProgramTest
{
  protected:
    // A missing window is reported with EXPECT because ASSERT can only be used in a function that
    // returns void. The pointer belongs to the program and must not be deleted by the test.
    TPW *OpenLogin()
    {
        Program().ShowLogin();
        TPW *pw = Program().Login();
        EXPECT_NE(pw, nullptr);
        return pw;
    }

    // Calls the OK handler directly, then lets pending events run so that the result can be
    // checked at once. After an accepted word the login window releases itself, so pw must not be
    // used again; after a refusal it stays valid.
    void TypeAndConfirm(TPW *pw, const QString &word)
    {
        pw->Password()->setText(word);
        pw->OKBtnClick();
        Settle();
    }
};

TEST_F(StartupTest, FreshDirectoryMakesSettingsAndANewCatalogueAndShowsOnlyTheCatalogue)
{
    TPW *pw = OpenLogin();
    EXPECT_EQ(pw->windowTitle(), QStringLiteral("QJW for (LT560)"));
    EXPECT_EQ(pw->findChild<QLabel *>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Ingrese contreseña"));
    EXPECT_EQ(pw->CheckBox1()->text(), QStringLiteral("Cambiar contraseña"));
    EXPECT_EQ(pw->Password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pw->Password()->maxLength(), 64);
    EXPECT_EQ(pw->SettingsFileName(), SettingsFileName());

    // The word vexon is the one a fresh directory accepts, since no settings have been stored yet.
    TypeAndConfirm(pw, QStringLiteral("vexon"));

    EXPECT_TRUE(dialogs.texts().empty()) << "a first start shows no message";
    EXPECT_TRUE(QFileInfo::exists(SettingsPath()));
    const QStringList catalogues = CataloguesIn(directory);
    // This has to be an ASSERT, because first() below needs a non-empty list.
    ASSERT_EQ(catalogues.size(), 1);
    EXPECT_EQ(DBPath, QDir(directory).filePath(catalogues.first()));
    // A separate TIni is built on the directory, so the check does not depend on the object the
    // program itself holds.
    EXPECT_EQ(TIni(directory).GetPathDatabase(), DBPath) << "the settings point to the new catalogue";

    TarnovelleProgram &p = Program();
    // The lists are compared element by element, so a window created in a different order fails
    // just as a missing one does.
    EXPECT_EQ(p.CreationOrder(),
              (QStringList{"Form_Anagrafica", "ComSet", "Form1", "SendingDlg", "TypeCentral", "Form6"}));
    ASSERT_NE(p.CatalogueWindow(), nullptr);
    ASSERT_NE(p.MainWindow(), nullptr);
    EXPECT_TRUE(p.CatalogueWindow()->isVisible());
    // With no record to work on, the main window exists but stays hidden; the next test covers the
    // case with records.
    EXPECT_FALSE(p.MainWindow()->isVisible());
    EXPECT_EQ(p.MainWindow()->StatusText(7), DBPath);
    EXPECT_EQ(TSplash::WaitForm(), nullptr) << "the waiting window is closed";
    EXPECT_EQ(Program().Login(), nullptr) << "the login window released itself";
    EXPECT_TRUE(exitCodes.empty());

    // Only "Nuevo" is enabled on an empty catalogue.
    TForm_Anagrafica *cat = p.CatalogueWindow();
    EXPECT_TRUE(cat->findChild<QWidget *>(QStringLiteral("Button_Crea"))->isEnabled());
    EXPECT_FALSE(cat->findChild<QWidget *>(QStringLiteral("Button_Elimina"))->isEnabled());
    EXPECT_FALSE(cat->findChild<QWidget *>(QStringLiteral("Button_Ok"))->isEnabled());
}

TEST_F(StartupTest, NonEmptyCatalogueShowsBothWindows)
{
    const QString path = WriteCatalogue(QDir(directory).filePath(QStringLiteral("mine.cds")), 2);
    // The settings must name the catalogue before the word is confirmed, because confirming is
    // what opens it.
    PointSettingsTo(path);
    TypeAndConfirm(OpenLogin(), QStringLiteral("vexon"));

    EXPECT_EQ(DBPath, path);
    // The file mine.cds lies in the same directory but does not match the pattern, so it cannot
    // disturb this check.
    EXPECT_TRUE(CataloguesIn(directory).isEmpty()) << "no new catalogue is made";
    EXPECT_TRUE(Program().MainWindow()->isVisible());
    EXPECT_TRUE(Program().CatalogueWindow()->isVisible());
    EXPECT_FALSE(Program().MainWindow()->isEnabled()) << "the catalogue window holds the main window";
    EXPECT_EQ(Program().DataModule()->CDSet_Tarnovelle.recordCount(), 2);
}

TEST_F(StartupTest, WrongWordIsRefusedAndTheWindowStays)
{
    TPW *pw = OpenLogin();
    pw->show();
    // The three entries differ from the right word in case, by a trailing space and by being
    // empty, so the comparison must neither fold case nor trim.
    for (const QString &word : {QStringLiteral("VEXON"), QStringLiteral("vexon "), QString()}) {
        // Cleared in each round, so that the count of one below belongs to this attempt alone.
        dialogs.shown.clear();
        TypeAndConfirm(pw, word);
        ASSERT_EQ(dialogs.texts().size(), 1u) << S(word);
        EXPECT_EQ(dialogs.texts().front(), QStringLiteral("Clave erronea"));
        EXPECT_EQ(Program().DataModule(), nullptr);
        EXPECT_EQ(Program().Login(), pw);
        EXPECT_TRUE(pw->isVisible());
    }
    // A refusal comes before any catalogue is created, so three failed attempts leave no file
    // behind.
    EXPECT_TRUE(CataloguesIn(directory).isEmpty());
    TypeAndConfirm(pw, QStringLiteral("vexon"));
    EXPECT_NE(Program().DataModule(), nullptr) << "there is no limit on tries";
}

TEST_F(StartupTest, ChangingTheWordAsksTwiceMaskedAndStoresOnlyAHash)
{
    TPW *pw = OpenLogin();
    // The box has to be checked before OK, since the OK handler decides there whether to ask for a
    // new word.
    pw->CheckBox1()->setChecked(true);
    // Cancel asks again; an empty word asks again; two different entries ask again.
    dialogs.inputs = {std::nullopt,
                      QString(),
                      QStringLiteral("nuevo1"),
                      QStringLiteral("nuevo2"),
                      QStringLiteral("ñandú9"),
                      QStringLiteral("ñandú9")};
    TypeAndConfirm(pw, QStringLiteral("vexon"));

    std::vector<ScriptedDialogs::Shown> prompts;
    // The record mixes input prompts with message boxes, so the prompts are picked out by kind.
    for (const auto &s : dialogs.shown)
        if (s.kind == ScriptedDialogs::Kind::Input) prompts.push_back(s);
    // Six prompts use up the six answers: one cancelled, one empty, the pair nuevo1 and nuevo2,
    // then the matching pair. Only the differing pair brings a message, hence the single text
    // below.
    ASSERT_EQ(prompts.size(), 6u);
    for (const auto &s : prompts) {
        EXPECT_TRUE(s.prompt.masked);
        EXPECT_EQ(s.prompt.maxLength, 64);
        EXPECT_EQ(s.title, QStringLiteral("QJW for (LT560)"));
    }
    EXPECT_EQ(prompts[0].text, QStringLiteral("Ingrese nueva contraseña"));
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts().front(), QStringLiteral("Las contraseñas no coinciden"));

    const TIni ini(directory);
    EXPECT_TRUE(ini.CheckLogin(QStringLiteral("ñandú9")));
    EXPECT_FALSE(ini.CheckLogin(QStringLiteral("vexon")));
    EXPECT_TRUE(IsLoginWordHash(ini.DBIni().Login));
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes of the file are searched, so the word would be found under whatever key it was
    // written.
    EXPECT_FALSE(file.readAll().contains("ñandú9"));
    EXPECT_NE(Program().DataModule(), nullptr) << "the login goes on after the change";
}

TEST_F(StartupTest, EnterInTheWordLogsInOnceWithAnyModifier)
{
    for (Qt::KeyboardModifiers mods :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
          Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        // Each modifier gets a new program, because the round before ended logged in. DBPath is
        // cleared by hand so that the path of that round is not carried over.
        program.reset();
        Settle();
        DBPath.clear();
        TPW *pw = OpenLogin();
        pw->Password()->setText(QStringLiteral("x"));
        dialogs.shown.clear();
        // A wrong word comes first because its message can be counted: two messages would mean
        // that one key press reached the OK handler twice.
        QTest::keyClick(pw->Password(), Qt::Key_Return, mods);
        EXPECT_EQ(dialogs.texts().size(), 1u) << "one login attempt, one refusal";
        pw->Password()->setText(QStringLiteral("vexon"));
        // Key_Enter is the key of the numeric pad and Key_Return the main one; between them the
        // two attempts cover both.
        QTest::keyClick(pw->Password(), Qt::Key_Enter, mods);
        Settle();
        EXPECT_NE(Program().DataModule(), nullptr);
    }
}

TEST_F(StartupTest, CancelEscapeAndCloseEndTheProgramWithCodeZero)
{
    TPW *pw = OpenLogin();
    QTest::keyClick(pw, Qt::Key_Escape);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_EQ(Program().DataModule(), nullptr);

    // Each way out starts with a new program and an empty list. Without the clear, the second
    // check would compare {0, 0} with {0}.
    program.reset();
    exitCodes.clear();
    pw = OpenLogin();
    pw->findChild<QWidget *>(QStringLiteral("CancelBtn"))->setFocus();
    QTest::mouseClick(static_cast<QAbstractButton *>(pw->findChild<QWidget *>(QStringLiteral("CancelBtn"))),
                      Qt::LeftButton);
    EXPECT_EQ(exitCodes, std::vector<int>{0});

    program.reset();
    exitCodes.clear();
    pw = OpenLogin();
    pw->close();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
}

TEST_F(StartupTest, DataModuleThatCannotBeCreatedEndsWithAnError)
{
    // The program directory lies under a plain file: nothing can be written there.
    QFile blocker(QDir(m_temp.path()).filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A path below a plain file cannot be created by any user, whereas a read-only folder would
    // not stop root. It is set before the first Program() call so that the start uses it.
    directory = QDir(blocker.fileName()).filePath(QStringLiteral("sub"));

    EXPECT_FALSE(Program().LoggedIn());
    EXPECT_EQ(exitCodes, std::vector<int>{DataModuleFailedExitCode});
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().icon, platform::DialogIcon::Error);
    EXPECT_EQ(Program().MainWindow(), nullptr) << "no window is left behind";
}

// The timer handlers are called directly, so the test does not wait for the 1500 ms pause or the
// fade. Timer2 holds the full picture, then hands over to Timer1, which fades it.
TEST(AboutWindow, FadesIn51StepsThenOpensTheLogin)
{
    TAboutBox about;
    int faded = 0;
    about.OnFaded = [&] { ++faded; };
    about.show();
    EXPECT_EQ(about.size(), QSize(461, 242));
    EXPECT_EQ(about.FadeAlpha(), 254);
    EXPECT_TRUE(about.Timer2()->isActive());
    EXPECT_EQ(about.Timer2()->interval(), 1500);
    EXPECT_FALSE(about.Timer1()->isActive());
    EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("Version"))->text(), GetFileVersionText());

    about.Timer2Timer();
    EXPECT_FALSE(about.Timer2()->isActive());
    EXPECT_TRUE(about.Timer1()->isActive());

    // Fifty ticks take the value from 254 to 4, which is 5 a tick. The remaining 4 is less than
    // one step, so tick 51 ends the fade: it hides the window, stops the timer and calls OnFaded
    // once.
    for (int i = 0; i < 50; ++i)
        about.Timer1Timer();
    EXPECT_EQ(about.FadeAlpha(), 4);
    EXPECT_EQ(faded, 0);
    EXPECT_TRUE(about.isVisible());
    about.Timer1Timer();
    EXPECT_EQ(faded, 1);
    EXPECT_FALSE(about.isVisible());
    EXPECT_FALSE(about.Timer1()->isActive());
    about.show();
    EXPECT_FALSE(about.Timer2()->isActive()) << "never fades twice";
}

// The waiting window is reached through static functions, so it outlives any one caller. The test
// must close it at the end, or a later test would find it still open.
TEST(WaitingWindow, OneAtATimeSizedToItsMessage)
{
    EXPECT_TRUE(TSplash::AvvioAttesa(nullptr, nullptr, QStringLiteral("Espere por favor...")));
    QWidget *first = TSplash::WaitForm();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(first->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(TSplash::WaitLabel()->text(), QStringLiteral("Espere por favor..."));
    EXPECT_TRUE(TSplash::WaitLabel()->font().bold());

    // A second start while one is open returns false and leaves both the window and its text as
    // they were.
    EXPECT_FALSE(TSplash::AvvioAttesa(nullptr, nullptr, QStringLiteral("otro")));
    EXPECT_EQ(TSplash::WaitForm(), first);
    EXPECT_EQ(TSplash::WaitLabel()->text(), QStringLiteral("Espere por favor..."));

    const QString longText =
        QStringLiteral("Espere\rEliminación de configuración en proceso... ") + QString(60, 'x');
    TSplash::AttesaSetMsg(longText);
    EXPECT_EQ(TSplash::WaitLabel()->text(), platform::DisplayText(longText));
    const QFontMetrics fm(TSplash::WaitLabel()->font());
    // The run of 60 letters has no space to wrap at, so the window must be at least as wide as
    // that run.
    EXPECT_GE(first->width(), fm.horizontalAdvance(QString(60, 'x')));
    EXPECT_GE(first->height(), 2 * fm.height()) << "the carriage return breaks the line";

    EXPECT_TRUE(TSplash::FineAttesa(nullptr));
    EXPECT_EQ(TSplash::WaitForm(), nullptr);
    EXPECT_FALSE(TSplash::FineAttesa(nullptr));
}

TEST_F(StartupTest, ScreenshotOfTheLoginWindow)
{
    TPW *pw = OpenLogin();
    // The word is never confirmed; it only puts masked characters into the picture.
    pw->Password()->setText(QStringLiteral("secreto"));
    EXPECT_TRUE(SaveScreenshot(pw, QStringLiteral("login"), pw->size()));
}
