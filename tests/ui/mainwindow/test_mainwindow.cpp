// The main window shell: pages, commands and their transfer codes, menus, hidden keys, styles, status
// bar, clock, "Guardar", the exit sequence and the view the link drives.
#include "ui/support/shell_fixtures.h"
#include "ui/widgets/screenfit.h"

#include "link/panellink.h"
#include "store/texttables.h"
#include "ui/catalogue/cataloguewindow.h"
#include "ui/catalogue/paneltypedialog.h"
#include "ui/grid/grid.h"
#include "ui/linkwindows/connectiondialog.h"
#include "ui/linkwindows/connectiondialoglink.h"
#include "ui/linkwindows/tracewindow.h"
#include "ui/mainwindow/images.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/mainwindow/mainwindowpages.h"
#include "ui/mainwindow/mainwindowtexts.h"
#include "ui/mainwindow/styles.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>

using platform::DialogButton;
using platform::DialogIcon;
using platform::ScriptedDialogs;

namespace {

using Command = std::pair<int, bool>;

} // namespace

// The window on its own: a real data module, a recording link, a temporary settings directory.
class MainWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Without a valid directory the window would have no place for its settings, so the test
        // stops before building it.
        ASSERT_TRUE(m_temp.isValid());
        Make();
    }
    void TearDown() override
    {
        // The style belongs to the application and outlives the window. Setting it back after the
        // window is gone gives the next test the same starting look.
        form.reset();
        ApplyStyle(QStringLiteral("Silver"));
    }
    // The PSTN tab is shown as an opened installation shows it, unless asked otherwise.
    void Make(bool showPstn = true)
    {
        // The old window goes first. Assigning the new one directly would build it while the old
        // one was still alive on the same data module, link and settings directory.
        form.reset();
        TForm6::Env env;
        env.dm = &dm;
        env.directory = m_temp.path();
        env.link = &link;
        // The exit only records its code here, so a test can go through it without ending the test
        // process.
        env.endProcess = [this](int code) { exitCodes.push_back(code); };
        form = std::make_unique<TForm6>(env);
        if (showPstn) form->PageControl()->setTabVisible(TForm6::kPstnPage, true);
    }
    // Looks an action up by its object name. Callers use the result unchecked, so the name has to
    // exist.
    QAction *A(const char *name) { return form->Action(QString::fromLatin1(name)); }
    void Page(int index) { form->PageControl()->setCurrentIndex(index); }

    QTemporaryDir m_temp;
    TDM dm;
    RecordingLink link;
    ScriptedDialogs dialogs;
    // Routes the program's dialogs to the scripted ones while the fixture lives. It refers to the
    // member above and therefore has to follow it.
    platform::DialogsOverride useDialogs{dialogs};
    std::vector<int> exitCodes;
    // Declared last so that it is destroyed first: the window holds pointers to the data module
    // and the link, and its exit callback writes to the vector above.
    std::unique_ptr<TForm6> form;
};

TEST_F(MainWindowTest, NineteenPagesWithTheirSheetsAndCaptions)
{
    // Sheet names do not follow the page order: page 0 is TabSheet4 and page 13 is TabSheet8. Both
    // lists here are in page order, and the rest of the tests rely on these indices.
    const char *sheets[] = {"TabSheet4",  "TabSheet1",  "TabSheet2",  "TabSheet5",  "TabSheet3",
                            "TabSheet6",  "TabSheet7",  "TabSheet9",  "TabSheet10", "TabSheet11",
                            "TabSheet12", "TabSheet13", "TabSheet14", "TabSheet8",  "TabSheet22",
                            "TabSheet31", "TabSheet27", "TabSheet28", "TabSheet43"};
    const QStringList captions{"USUARIOS",
                               "ZONAS",
                               "SALIDAS",
                               "PERIFERICOS",
                               "TELEFONOS",
                               "OTROS PARAMETROS",
                               "PARTICIONES",
                               "GRUPOS",
                               "INALAMBRICO",
                               "EVENTOS DEL SISTEMA",
                               "CONTACT ID",
                               "TEMPORIZADORES",
                               "BLOQUEO DEL ARMADO",
                               "TEST",
                               "PSTN",
                               "EVENTOS",
                               "CONFIGURACION DE RED",
                               "EDICION DE TEXTO",
                               "VECTORES DE PRIORIDAD"};
    QTabWidget *pages = form->findChild<QTabWidget *>(QStringLiteral("PageControl"));
    ASSERT_EQ(pages, form->PageControl());
    ASSERT_EQ(pages->count(), 19);
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(pages->widget(i)->objectName(), QString::fromLatin1(sheets[i])) << i;
        EXPECT_EQ(pages->tabText(i), captions[i]) << i;
        // A sheet without a layout would have nowhere for its page code to put its widgets.
        EXPECT_NE(pages->widget(i)->layout(), nullptr) << "page code adds its content to the sheet's layout";
    }

    struct Nested
    {
        const char *name;
        int page;
        QStringList captions;
    };
    const Nested nested[] = {
        {"PageControl_Ingressi", 1, {"DISPOSITIVOS", "Mensajes", "Funcion/Tipo", "Telefonos"}},
        {"PageControl_Uscite", 2, {"Mensajes", "Funcion/Forma de trabajo", "Enlace Telefonos", "Asociacion"}},
        {"PageControl_Periferiche", 3, {"Expansion", "Teclado/Tec RFID"}},
        {"PageControl_telefoni", 4, {"TELEFONOS", "PARAMETROS DE LLAMADA"}},
        {"PageControl_parametri_vari",
         5,
         {"TAMPER", "SIRENA", "EN50131", "DIALER", "INALÁBRICO", "FECHA/HORA"}},
        {"PageControl2", 8, {"MANDOS", "SIRENA", "Teclado"}},
        {"PageControl_FPT",
         10,
         {"PARÁMETROS LINEA TELEFONICA", "EVENTOS CID", "CODIGO 4+2", "PARAMETROS DE RED",
          "PARAMETROS DEL SISTEMA"}},
    };
    for (const Nested &n : nested) {
        QTabWidget *tabs = form->NestedPageControl(QString::fromLatin1(n.name));
        ASSERT_NE(tabs, nullptr) << n.name;
        // The lookup by name alone would also succeed for a control on the wrong sheet, so its
        // place in the widget tree is checked too.
        EXPECT_TRUE(form->TabSheet(n.page)->isAncestorOf(tabs)) << n.name;
        ASSERT_EQ(tabs->count(), n.captions.size()) << n.name;
        for (int i = 0; i < tabs->count(); ++i)
            EXPECT_EQ(tabs->tabText(i), n.captions[i]) << n.name << " " << i;
    }
    for (const char *name : {"TabSheet48", "TabSheet23", "TabSheet26", "TabSheet29", "TabSheet30",
                             "TabSheet46", "TabSheet47", "TabSheet18", "TabSheet33"})
        EXPECT_NE(form->findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;

    // Creation: page 0 and the first Contact ID sub-page highlighted, PSTN hidden until an installation
    // opens.
    Make(false);
    EXPECT_EQ(form->PageControl()->currentIndex(), 0);
    EXPECT_TRUE(TabHighlighted(form->PageControl(), 0));
    EXPECT_FALSE(TabHighlighted(form->PageControl(), 1));
    EXPECT_FALSE(form->PageControl()->isTabVisible(TForm6::kPstnPage));
    // Sub-page 1 of the Contact ID control, "EVENTOS CID", also starts hidden, apart from the PSTN
    // page.
    EXPECT_FALSE(form->NestedPageControl(QStringLiteral("PageControl_FPT"))->isTabVisible(1));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarnovelle"));
}

TEST_F(MainWindowTest, ActionsMenusAndToolBar)
{
    struct Hint
    {
        const char *action;
        const char *hint;
    };
    for (const Hint &h :
         {Hint{"Action1", "DATOS"}, Hint{"Action20", "Guardar"}, Hint{"Action18", "Actualizar"},
          Hint{"Action8", "Aplicar"}, Hint{"Action5", "OBTENER TODO"}, Hint{"Action6", "ENVIAR TODO"},
          Hint{"Action4", "CONECTANDO"}, Hint{"Action7", "SALIR"}})
        EXPECT_EQ(A(h.action)->toolTip(), QString::fromUtf8(h.hint)) << h.action;
    EXPECT_EQ(A("Action13")->text(), QStringLiteral("Acualizar Eventos"));
    EXPECT_EQ(A("Action22")->text(), QStringLiteral("Guardar eventos en ur arhivo csv"));
    EXPECT_EQ(A("Action11")->text(), QStringLiteral("FILTRAR POR..."));
    EXPECT_TRUE(A("Action4")->isCheckable());

    // Enabled at creation: all but the link tool bar pair, live status and the unused one.
    for (const char *name : {"Action2", "Action3", "Action4", "Action17"})
        EXPECT_FALSE(A(name)->isEnabled()) << name;
    for (const char *name :
         {"Action1", "Action5", "Action6", "Action7", "Action8", "Action13", "Action18", "Action20"})
        EXPECT_TRUE(A(name)->isEnabled()) << name;

    struct Entry
    {
        const char *name;
        const char *text;
        const char *keys;
    };
    for (const Entry &e :
         {Entry{"GetAll", "&Obtener todo", "Ctrl+Alt+S"}, Entry{"SendAll", "&Enviar todo", "Ctrl+Alt+A"},
          Entry{"GetTabs", "&Obtener Tabs", "Ctrl+Alt+W"}, Entry{"SendTabs", "&Enviar Tabs", "Ctrl+Alt+Q"},
          Entry{"Anagrafica1", "DATOS", ""}, Entry{"Exit1", "Exit", ""}}) {
        QAction *a = form->findChild<QAction *>(QString::fromLatin1(e.name));
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(e.keys))) << e.name;
    }
    // Only visible entries are collected, so a hidden menu that became visible would show up here
    // as an extra name.
    QStringList menus;
    for (QAction *m : form->menuBar()->actions())
        if (m->isVisible()) menus << m->text();
    EXPECT_EQ(menus, (QStringList{"File", "Com", "Configuracion", "Appearance"}))
        << "Edit and Debug start hidden";

    // No entry is ticked at creation, although a style is already in force by then. The tick comes
    // when an entry is triggered.
    QStringList styles;
    QMenu *appearance = form->findChild<QMenu *>(QStringLiteral("Appearance1"));
    for (QAction *a : appearance->actions()) {
        styles << a->text();
        EXPECT_FALSE(a->isChecked());
    }
    EXPECT_EQ(styles, StyleNames().items());
    // Style object names count from 1 and the menu positions from 0, so the entry at position 8 is
    // Style9.
    EXPECT_EQ(appearance->actions().at(8)->objectName(), QStringLiteral("Style9"));

    auto *bar = form->findChild<QToolBar *>(QStringLiteral("ActionToolBar1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(form->toolBarArea(bar), Qt::RightToolBarArea);
    // Object names are collected for hidden actions as well, so the two test commands at the end
    // of the bar are in the list although they do not show.
    QStringList tools;
    for (QAction *a : bar->actions())
        tools << a->objectName();
    EXPECT_EQ(tools, (QStringList{"Action1", "Action20", "Action18", "Action8", "Action5", "Action6",
                                  "Action4", "Action7", "Action24_temp_recv", "Action24_temp_send"}));
    EXPECT_FALSE(A("Action24_temp_recv")->isVisible());

    // A menu entry follows its action and starts the same command.
    Page(3);
    A("Action18")->setEnabled(false);
    EXPECT_FALSE(form->findChild<QAction *>(QStringLiteral("GetTabs"))->isEnabled());
    // A disabled action ignores trigger(), so it has to be enabled again before the menu entry can
    // start anything.
    A("Action18")->setEnabled(true);
    form->findChild<QAction *>(QStringLiteral("GetTabs"))->trigger();
    // The command takes the current page as its code: page 3 gives 3, and false marks a read.
    EXPECT_EQ(link.commands, (std::vector<Command>{{3, false}}));
}

TEST_F(MainWindowTest, PageSwitchSetsTheCommandStates)
{
    const char *six[] = {"Action4", "Action5", "Action6", "Action8", "Action17", "Action18"};
    // The order matters more than the set. Going from 13 to 15 must switch the last command off,
    // and going from 15 to 1 must switch five back on, so a handler that only ever enabled or only
    // ever disabled would fail.
    for (int page : {13, 0, 15, 1, 13, 15, 12, 14, 16, 17, 18, 13, 5}) {
        Page(page);
        for (const char *name : six) {
            // The test page allows only Action4, the event log page none of the six, and every
            // other page the five without Action4.
            bool expected;
            if (page == TForm6::kTestPage)
                expected = std::string(name) == "Action4";
            else if (page == TForm6::kEventsPage)
                expected = false;
            else
                expected = std::string(name) != "Action4";
            EXPECT_EQ(A(name)->isEnabled(), expected) << "page " << page << " " << name;
        }
        // Every tab is checked after each switch, so a highlight left behind on the previous page
        // is caught.
        for (int i = 0; i < TForm6::kPageCount; ++i)
            EXPECT_EQ(TabHighlighted(form->PageControl(), i), i == page) << page << " tab " << i;
    }
    EXPECT_TRUE(link.commands.empty()) << "switching pages starts nothing by itself";
}

TEST_F(MainWindowTest, TheLinkCommandsAreRecomputedOnEveryPageSwitch)
{
    // Enabled by a page with link grids, they do not stay on for a page without any.
    Page(2);
    // Switched on by hand, standing in for a selection in a link grid, so that the next page
    // switch has something to take back.
    A("Action2")->setEnabled(true);
    A("Action3")->setEnabled(true);
    Page(1);
    EXPECT_FALSE(A("Action2")->isEnabled());
    EXPECT_FALSE(A("Action3")->isEnabled());
    // Back on the outputs page nothing is selected in its link grids: both stay off.
    Page(2);
    EXPECT_FALSE(A("Action2")->isEnabled());
    EXPECT_FALSE(A("Action3")->isEnabled());
}

TEST_F(MainWindowTest, CommandsSendTheirTransferCodes)
{
    // Pages 13 and 15 are left out because both commands are disabled there and trigger() would do
    // nothing. On the others the transfer code equals the page index, with false for a read and
    // true for a write.
    for (int page : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 17, 18}) {
        link.commands.clear();
        Page(page);
        A("Action18")->trigger();
        A("Action8")->trigger();
        EXPECT_EQ(link.commands, (std::vector<Command>{{page, false}, {page, true}})) << page;
    }

    link.commands.clear();
    Page(0);
    // The scripted answers are used up in order, so each expected question needs its answer queued
    // beforehand.
    dialogs.buttons = {DialogButton::No};
    A("Action5")->trigger();
    EXPECT_TRUE(link.commands.empty()) << "No leaves the configuration alone";
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Desea sobreescribir la configuración existente ?"));
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Warning);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButton::Yes | DialogButton::No);
    dialogs.buttons = {DialogButton::Yes};
    A("Action5")->trigger();
    A("Action6")->trigger();
    A("Action13")->trigger();
    // The commands for the whole panel have codes of their own, outside the page range: 103 reads
    // everything, 104 writes everything and 102 reads the event log.
    EXPECT_EQ(link.commands, (std::vector<Command>{{103, false}, {104, true}, {102, false}}));

    // The event log page: the four transfers do nothing, even when reached directly.
    link.commands.clear();
    Page(TForm6::kEventsPage);
    // The handlers are called directly because the actions are disabled on this page and trigger()
    // would never reach them. It follows that the handlers have to check the page themselves.
    form->Action18Execute();
    form->Action8Execute();
    form->Action5Execute();
    form->Action6Execute();
    EXPECT_TRUE(link.commands.empty());
}

TEST_F(MainWindowTest, LiveStatusOnAndOffAndLeavingTheTestPage)
{
    Page(TForm6::kTestPage);
    // The action is checkable, so each trigger flips it: the first press sends 100 to start, the
    // second stops the runner and sends 101.
    A("Action4")->trigger();
    EXPECT_TRUE(A("Action4")->isChecked());
    A("Action4")->trigger();
    EXPECT_FALSE(A("Action4")->isChecked());
    EXPECT_EQ(link.stops, 1) << "the runner's timer stops before 101";
    EXPECT_EQ(link.commands, (std::vector<Command>{{100, false}, {101, false}}));

    link.commands.clear();
    A("Action4")->trigger();
    // Leaving the test page with live status on has to do the same as pressing the button again:
    // untick it, stop the runner and send 101.
    Page(2);
    EXPECT_FALSE(A("Action4")->isChecked());
    EXPECT_EQ(link.stops, 2);
    EXPECT_EQ(link.commands, (std::vector<Command>{{100, false}, {101, false}}));

    // Another transfer under way goes on across a page switch.
    link.commands.clear();
    // The link is busy but Action4 is not ticked, so the transfer is not live status and leaving
    // the page must not touch it.
    link.busy = true;
    Page(TForm6::kTestPage);
    Page(4);
    EXPECT_TRUE(link.commands.empty());
    EXPECT_EQ(link.stops, 2);

    // Pressed while that transfer runs: the link refuses the start, the button stays off, and
    // neither pressing it again nor leaving the page stops the runner under the other transfer.
    link.refuse = true;
    Page(TForm6::kTestPage);
    A("Action4")->trigger();
    EXPECT_FALSE(A("Action4")->isChecked());
    // The recorder notes the refused 100 as well. What matters is that no 101 follows it, neither
    // here nor after the page switch below.
    EXPECT_EQ(link.commands, (std::vector<Command>{{100, false}}));
    Page(4);
    EXPECT_EQ(link.commands, (std::vector<Command>{{100, false}}));
    EXPECT_EQ(link.stops, 2);
    Page(TForm6::kTestPage);
    // The button was reset after the refusal, so this press is a new attempt to start and not a
    // stop. The stop count therefore stays at 2.
    A("Action4")->trigger();
    EXPECT_FALSE(A("Action4")->isChecked());
    EXPECT_EQ(link.stops, 2);
}

TEST_F(MainWindowTest, HiddenTestCommands)
{
    A("Action24_temp_recv")->setVisible(true);
    // The window has not been shown yet, so the handler has to return before it asks for a number.
    form->Action24_temp_recvExecute();
    EXPECT_TRUE(dialogs.shown.empty()) << "only while the window is visible";

    form->show();
    dialogs.inputs = {QStringLiteral("300")};
    form->Action24_temp_recvExecute();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("Test program"));
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Digita numero di comando"));
    EXPECT_EQ(dialogs.shown[0].initial, QStringLiteral("-"));
    // Only the low byte of the typed number is used: 300 - 256 = 44.
    EXPECT_EQ(link.tests, (std::vector<Command>{{44, false}})) << "the low 8 bits of 300";

    link.tests.clear();
    dialogs.shown.clear();
    // The empty answer makes the prompt come back; the "-" then ends it without starting a test.
    dialogs.inputs = {QString(), QStringLiteral("-")};
    form->Action24_temp_sendExecute();
    EXPECT_EQ(dialogs.shown.size(), 2u) << "an empty answer asks again";
    // No value at all stands for a cancelled prompt, which also ends the command.
    dialogs.inputs = {std::nullopt};
    form->Action24_temp_sendExecute();
    // One call uses all three answers: 63 and 250 are above the last step and are asked again, 62
    // is accepted. The single recorded test also proves that neither "-" nor the cancelled prompt
    // started one.
    dialogs.inputs = {QStringLiteral("63"), QStringLiteral("250"), QStringLiteral("62")};
    form->Action24_temp_sendExecute();
    EXPECT_EQ(link.tests, (std::vector<Command>{{62, true}})) << "only steps 0..62 make a test";

    link.tests.clear();
    dialogs.shown.clear();
    dialogs.inputs = {QStringLiteral("abc")};
    form->Action24_temp_recvExecute();
    EXPECT_TRUE(link.tests.empty());
    // The prompt is not among these texts, so the one entry is the conversion error.
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.texts().front(), QStringLiteral("'abc' is not a valid integer value"));
}

TEST_F(MainWindowTest, HiddenKeys)
{
    QAction *debug = form->findChild<QAction *>(QStringLiteral("Debug1"));
    auto *cloud = form->findChild<QGroupBox *>(QStringLiteral("GroupBox110"));
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->title(), QStringLiteral("CLOUD MANAGEMENT"));
    EXPECT_TRUE(form->TabSheet(TForm6::kNetworkPage)->isAncestorOf(cloud));
    EXPECT_EQ(form->findChild<QLineEdit *>(QStringLiteral("Edit3"))->text(), QStringLiteral("443"));
    EXPECT_TRUE(form->findChild<QLineEdit *>(QStringLiteral("Edit2"))->text().isEmpty());

    const QKeySequence f8(QStringLiteral("Ctrl+Shift+F8")), f9(QStringLiteral("Ctrl+Shift+F9")),
        f10(QStringLiteral("Ctrl+Shift+F10"));
    EXPECT_FALSE(debug->isVisible());
    // The return value tells whether the key was taken. F8 shows the Debug menu entry, F9 switches
    // the cloud group and F10 switches the two test commands, each with Ctrl+Shift.
    EXPECT_TRUE(form->FormShortCut(f8));
    EXPECT_TRUE(debug->isVisible());
    EXPECT_TRUE(form->FormShortCut(f9));
    // The window is not shown yet, so isVisible() would be false for any child. isHidden() reports
    // the group's own state.
    EXPECT_FALSE(cloud->isHidden());
    EXPECT_TRUE(form->FormShortCut(f10));
    EXPECT_TRUE(A("Action24_temp_recv")->isVisible());
    EXPECT_TRUE(A("Action24_temp_send")->isVisible());
    EXPECT_TRUE(form->FormShortCut(f10));
    EXPECT_FALSE(A("Action24_temp_send")->isVisible());
    // The same function key without Shift must be passed on, so the result is false.
    EXPECT_FALSE(form->FormShortCut(QKeySequence(QStringLiteral("Ctrl+F8"))));

    // The keys themselves reach the window.
    form->show();
    // Key events go through the active window, so the test waits for activation before sending
    // any.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keySequence(form.get(), f9);
    // The first F9 above showed the group, so this second one hides it again.
    EXPECT_TRUE(cloud->isHidden());

    // Checking "Debug" shows the frame trace; unchecking does not hide it.
    debug->trigger();
    EXPECT_TRUE(debug->isChecked());
    EXPECT_EQ(link.traces, 1);
    debug->trigger();
    // The count stays at 1 after the second trigger: only ticking the entry asks for the trace.
    EXPECT_EQ(link.traces, 1);

    // The cloud host typed there is kept in the settings.
    auto *host = form->findChild<QLineEdit *>(QStringLiteral("Edit2"));
    host->setText(QStringLiteral("cloud.example.net"));
    // setText() does not emit editingFinished, and the host is stored on that signal, so the test
    // emits it by hand.
    Q_EMIT host->editingFinished();
    EXPECT_EQ(TIni(m_temp.path()).GetCloudHost(), QStringLiteral("cloud.example.net"));
}

TEST_F(MainWindowTest, FirstStartPlacementAndStyleThenStoredOnes)
{
    // Places are kept on the screen there is (the test screen may be smaller than the first size).
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The expected rectangle goes through the same KeepInside as the window's own, so the check
    // holds on a screen smaller than 1078 x 710 as well.
    EXPECT_EQ(QRect(form->pos(), form->size()), KeepInside(QRect(0, 0, 1078, 710), screen));
    EXPECT_EQ(CurrentStyleName(), QStringLiteral("Silver"));

    QMenu *appearance = form->findChild<QMenu *>(QStringLiteral("Appearance1"));
    QAction *luna = form->findChild<QAction *>(QStringLiteral("Style6"));
    ASSERT_EQ(luna->text(), QStringLiteral("Luna"));
    luna->trigger();
    // Exactly one entry may be ticked, so all the others are checked along with the chosen one.
    for (QAction *a : appearance->actions())
        EXPECT_EQ(a->isChecked(), a == luna) << S(a->text());
    EXPECT_EQ(CurrentStyleName(), QStringLiteral("Luna"));
    // The palette is compared as well as the name, because the name alone would not show that the
    // look was applied to the application.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window),
              StylePalette(QStringLiteral("Luna"))->color(QPalette::Window));
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(TIni(m_temp.path()).GetSkyns(), QStringLiteral("Luna"));

    {
        // The values are written in a scope of their own, so this settings object is gone before
        // the new window reads the directory.
        TIni ini(m_temp.path());
        ini.SetPlacem({10, 20, 900, 600});
        ini.SetSkyns(QStringLiteral("Obsidian"));
    }
    Make();
    EXPECT_EQ(QRect(form->pos(), form->size()), KeepInside(QRect(10, 20, 900, 600), screen));
    EXPECT_EQ(CurrentStyleName(), QStringLiteral("Obsidian"));

    // A name that is none of the nine leaves the look as it is.
    TIni(m_temp.path()).SetSkyns(QStringLiteral("Nope"));
    Make();
    // The style stays with the application when the window is rebuilt, so after the unknown name
    // the one applied by the previous window is still in force.
    EXPECT_EQ(CurrentStyleName(), QStringLiteral("Obsidian"));
}

TEST_F(MainWindowTest, PageCaptionFlags)
{
    // These codes skip the test page: up to 12 the code is the page index, from 13 on the page is
    // code + 1. So 13 marks page 14, PSTN, and 17 marks page 18. The transfer commands, in
    // contrast, use the page index directly.
    form->TabUpDateRequest(1);
    form->TabUpDateRequest(13);
    form->TabUpDateRequest(14);
    form->TabUpDateRequest(15);
    form->TabUpDateRequest(16);
    form->TabUpDateRequest(17);
    QTabWidget *pages = form->PageControl();
    EXPECT_EQ(pages->tabText(1), QStringLiteral("ZONAS *"));
    EXPECT_EQ(pages->tabText(14), QStringLiteral("PSTN *"));
    EXPECT_EQ(pages->tabText(16), QStringLiteral("CONFIGURACION DE RED *"));
    EXPECT_EQ(pages->tabText(17), QStringLiteral("EDICION DE TEXTO *"));
    EXPECT_EQ(pages->tabText(18), QStringLiteral("VECTORES DE PRIORIDAD *"));
    EXPECT_EQ(pages->tabText(13), QStringLiteral("TEST")) << "the test page has no code";
    // Takes the same kind of code as the request, so 13 clears the mark on page 14 and leaves the
    // one on page 1.
    form->TabCancelUpdate(13);
    EXPECT_EQ(pages->tabText(14), QStringLiteral("PSTN"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("ZONAS *"));
    // Clears all marks at once; each tab must be back to its plain caption.
    A("Action24")->trigger();
    for (int i = 0; i < pages->count(); ++i)
        EXPECT_EQ(pages->tabText(i), MainPageCaptions().at(i));
}

TEST_F(MainWindowTest, StatusBarPanelsAndPictures)
{
    QStatusBar *bar = form->findChild<QStatusBar *>(QStringLiteral("StatusBar1"));
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(form->StatusPanel(i), nullptr);
    EXPECT_EQ(form->StatusText(2), QStringLiteral("Ver."));
    EXPECT_EQ(form->StatusPanel(0)->minimumWidth(), 200);
    EXPECT_EQ(form->Image1()->parentWidget(), form->StatusPanel(1));
    EXPECT_EQ(form->Image2()->parentWidget(), form->StatusPanel(5));
    EXPECT_EQ(form->Image1()->pos(), QPoint(3, 3));
    EXPECT_EQ(form->Image2()->pos(), QPoint(3, 3));
    EXPECT_EQ(form->PanelImageIndex(), 14);
    // The picture is compared through toImage(), because two pixmaps cannot be compared directly
    // by content.
    EXPECT_EQ(form->Image2()->pixmap().toImage(), form->ImageList2()->Get(14).toImage());
    EXPECT_EQ(form->Image1()->pixmap().toImage(), form->ImageList4()->Get(0).toImage());
    // Indices 14 and 15 are used for the panel picture, so a shorter list would leave the status
    // bar without one.
    EXPECT_GE(form->ImageList2()->Count(), 17);
    EXPECT_GE(form->ImageList4()->Count(), 2);
}

TEST_F(MainWindowTest, ClockChoice)
{
    auto *now = form->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    auto *date = form->findChild<QDateEdit *>(QStringLiteral("Data"));
    auto *time = form->findChild<QTimeEdit *>(QStringLiteral("ora"));
    auto *label = form->findChild<QLabel *>(QStringLiteral("Label2"));
    ASSERT_TRUE(now && date && time && label);
    EXPECT_EQ(now->text(), QStringLiteral("Hora actual"));
    EXPECT_EQ(date->date(), QDate::currentDate()) << "today at creation";

    date->setDate(QDate(2021, 3, 4));
    time->setTime(QTime(5, 6, 7));
    // With "Hora actual" off, the time for the panel is put together from the two edit fields.
    EXPECT_EQ(form->PanelClock(), QDateTime(QDate(2021, 3, 4), QTime(5, 6, 7)));

    // The clock acts only on page 5.
    now->setChecked(true);
    Page(1);
    // The timer's handler is called directly, so the test does not depend on a tick arriving while
    // it runs.
    form->Timer2Timer();
    EXPECT_EQ(date->date(), QDate(2021, 3, 4));
    EXPECT_TRUE(label->text().isEmpty());
    Page(5);
    form->Timer2Timer();
    EXPECT_EQ(date->date(), QDate::currentDate());
    // The clock is read a moment after it was set, so the comparison allows two seconds either
    // way.
    EXPECT_LE(std::abs(time->time().secsTo(QTime::currentTime())), 2);
    EXPECT_EQ(label->text().size(), 8) << S(label->text());
    EXPECT_LE(std::abs(form->PanelClock().secsTo(QDateTime::currentDateTime())), 2);
}

TEST_F(MainWindowTest, TheViewTheLinkDrives)
{
    // The calls go through the interface, the way the link makes them, so the overrides are tested
    // and not just methods of the same name.
    lnk::LinkView &view = *form;
    struct Map
    {
        lnk::LinkCommand command;
        const char *action;
    };
    for (const Map &m :
         {Map{lnk::LinkCommand::Catalogue, "Action1"}, Map{lnk::LinkCommand::ReadEventLog, "Action13"},
          Map{lnk::LinkCommand::EventLogArea, "Action19"}, Map{lnk::LinkCommand::ReadAll, "Action5"},
          Map{lnk::LinkCommand::WriteAll, "Action6"}, Map{lnk::LinkCommand::Exit, "Action7"},
          Map{lnk::LinkCommand::WritePage, "Action8"}, Map{lnk::LinkCommand::ReadPage, "Action18"}}) {
        // Disabled first and then enabled, so that an action which already had the right state
        // cannot pass by chance.
        view.SetCommandEnabled(m.command, false);
        EXPECT_FALSE(A(m.action)->isEnabled()) << m.action;
        view.SetCommandEnabled(m.command, true);
        EXPECT_TRUE(A(m.action)->isEnabled()) << m.action;
    }
    view.SetLiveStatusChecked(true);
    EXPECT_TRUE(A("Action4")->isChecked());
    EXPECT_TRUE(view.LiveStatusChecked());
    // QAction::setChecked() does not emit triggered(). The link can therefore set the tick without
    // sending 100 or 101 back to itself.
    EXPECT_TRUE(link.commands.empty()) << "setting the check state starts nothing";
    view.SetLiveStatusImage(lnk::kLiveStatusBusyImage);
    EXPECT_EQ(form->LiveCommandImage(), 7);

    // The number of animation frames is the size of the picture list, so any index below it can be
    // given to ShowBusyFrame.
    EXPECT_EQ(view.BusyFrameCount(), form->ImageList4()->Count());
    view.ShowBusyFrame(3);
    EXPECT_EQ(form->Image1()->pixmap().toImage(), form->ImageList4()->Get(3).toImage());
    view.ShowPanelTypeImage(lnk::kPanelMatchImage);
    EXPECT_EQ(form->PanelImageIndex(), 15);
    view.SetStatusPanel(0, QStringLiteral("DESCONECTADO"));
    view.SetStatusPanel(4, QStringLiteral("ID:8"));
    EXPECT_EQ(form->StatusText(0), QStringLiteral("DESCONECTADO"));
    EXPECT_EQ(form->StatusText(4), QStringLiteral("ID:8"));

    // The page-change handler re-applies the page's command states.
    Page(TForm6::kTestPage);
    // The test page does not allow this action, so enabling it by hand gives the page-change
    // handler something to correct without a real switch.
    A("Action5")->setEnabled(true);
    view.RunPageChange();
    EXPECT_FALSE(A("Action5")->isEnabled());
    form->setEnabled(false);
    view.EnableMainWindow();
    EXPECT_TRUE(form->isEnabled());

    view.ShowConnectionDialog();
    EXPECT_EQ(link.connectionDialogs, 1);

    // Two answers for two questions: the first AskYesNo has to return true and the second false.
    dialogs.buttons = {DialogButton::Yes, DialogButton::No};
    EXPECT_TRUE(
        view.AskYesNo(QStringLiteral("Adventencia usted está usando una central diferente\r\nPreviamente")));
    EXPECT_FALSE(view.AskYesNo(QStringLiteral("x")));
    view.ShowWarning(QStringLiteral("El panel no responde!!!\r\nTiempo de espera de conexión."));
    view.ShowMessage(QStringLiteral("Operación exitosa"));
    ASSERT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Question);
    EXPECT_EQ(dialogs.shown[0].buttons, DialogButton::Yes | DialogButton::No);
    EXPECT_EQ(dialogs.shown[2].icon, DialogIcon::Warning);
    // The line break inside the text has to reach the dialog unchanged.
    EXPECT_EQ(dialogs.shown[2].text,
              QStringLiteral("El panel no responde!!!\r\nTiempo de espera de conexión."));
    EXPECT_EQ(dialogs.shown[3].kind, ScriptedDialogs::Kind::Message);
}

// ---------------------------------------------------------------------------------------------------
// With the whole program: "Guardar", exit, the real link.

class MainWindowProgramTest : public ProgramTest
{
  protected:
    TForm6 *Main() { return Program().MainWindow(); }
    TDM &Dm() { return *Program().DataModule(); }

    // A catalogue with one installation, opened in the main window.
    void OpenOne()
    {
        const QString path = WriteCatalogue(QDir(directory).filePath(QStringLiteral("cat.cds")), 1);
        // The settings have to name the catalogue before the login step, since the catalogue
        // window is then confirmed without choosing a file.
        PointSettingsTo(path);
        LoggedIn();
        Program().CatalogueWindow()->Button_OkClick();
        Settle();
        ASSERT_TRUE(Main()->isVisible());
    }
    void EditNameWithoutPosting(const QString &name)
    {
        // The record is left in edit mode on purpose: the tests below need a change that exists
        // only in the dataset's edit buffer.
        Dm().CDSet_Tarnovelle.edit();
        Dm().CDSet_Tarnovelle.fieldByName(QStringLiteral("_NomeCliente")).setString(name);
    }
};

TEST_F(MainWindowProgramTest, GuardarPostsAndSaves)
{
    OpenOne();
    EditNameWithoutPosting(QStringLiteral("Editado"));
    Main()->Action(QStringLiteral("Action20"))->trigger();
    // Back in Browse state means the pending edit was posted. The next check reads the name from
    // the file, so posting without saving would not be enough.
    EXPECT_EQ(Dm().CDSet_Tarnovelle.state(), ds::DatasetState::Browse);
    EXPECT_EQ(CatalogueNames(DBPath), QStringList{"Editado"});
    EXPECT_TRUE(dialogs.texts().empty());

    // A save that fails is reported.
    QTemporaryDir gone;
    // The directory exists but the folders below it do not, so the file cannot be created and the
    // save fails.
    DBPath = QDir(gone.path()).filePath(QStringLiteral("no/such/dir/x.cds"));
    Main()->Action(QStringLiteral("Action20"))->trigger();
    ASSERT_EQ(dialogs.texts().size(), 1u);
    EXPECT_EQ(dialogs.shown.back().icon, DialogIcon::Error);
}

TEST_F(MainWindowProgramTest, ExitWritesTheSettingsSavesAndEndsWithZero)
{
    OpenOne();
    // Copied now because the exit empties DBPath, and the path is still needed to read the
    // settings and the file back.
    const QString path = DBPath;
    Main()->move(30, 40);
    Main()->resize(900, 650);
    // The timeout is held by the link, so this value can reach the settings only if the exit asks
    // the link for it.
    link.timeout = 321;
    EditNameWithoutPosting(QStringLiteral("Al salir"));

    Main()->Action(QStringLiteral("Action7"))->trigger();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_TRUE(dialogs.texts().empty());
    // A new settings object reads the values back, so they must really have been written to the
    // directory.
    const TIni ini(directory);
    EXPECT_EQ(ini.GetPathDatabase(), path);
    EXPECT_EQ(ini.GetPlacem(), (t_Placement{30, 40, 900, 650}));
    EXPECT_EQ(ini.GetTimeout(), 321);
    EXPECT_EQ(CatalogueNames(path), QStringList{"Al salir"}) << "the pending edit is in the saved file";
    EXPECT_TRUE(DBPath.isEmpty()) << "the data module was released";
}

TEST_F(MainWindowProgramTest, ExitThatCannotSaveLetsTheInstallerStay)
{
    OpenOne();
    EditNameWithoutPosting(QStringLiteral("No perder"));
    QTemporaryDir gone;
    DBPath = QDir(gone.path()).filePath(QStringLiteral("no/such/dir/x.cds"));

    // The first answer closes the save error, the second says No to "Desea salir?".
    dialogs.buttons = {DialogButton::Ok, DialogButton::No};
    Main()->close();
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_TRUE(Main()->isVisible());
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_EQ(dialogs.shown[0].icon, DialogIcon::Error);
    EXPECT_EQ(dialogs.texts()[1], QStringLiteral("Desea salir?"));
    // The refused exit must not have released the data module or dropped the edit; the unsaved
    // name is still in the record.
    EXPECT_EQ(Dm().CDSet_Tarnovelle.fieldByName(QStringLiteral("_NomeCliente")).asString(),
              QStringLiteral("No perder"));

    // Saving elsewhere works again, then the exit goes through.
    DBPath = QDir(directory).filePath(QStringLiteral("rescate.cds"));
    dialogs.shown.clear();
    // With a path that can be written, closing the window runs the whole exit, and the name typed
    // before the failed attempt ends up in the new file.
    Main()->close();
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    EXPECT_EQ(CatalogueNames(QDir(directory).filePath(QStringLiteral("rescate.cds"))),
              QStringList{"No perder"});
}

TEST_F(MainWindowProgramTest, CommandsReachTheRealLinkAndItsWindows)
{
    // Set before anything opens the program, so that it is built with the real link and not the
    // recording one.
    useRealLink = true;
    OpenOne();
    // Makes sure the switch took effect; with a recording link the checks on real windows below
    // would mean nothing.
    ASSERT_NE(dynamic_cast<ComSetLink *>(Program().WindowLink()), nullptr);
    QWidget *connection = Program().ConnectionDialog();
    QWidget *trace = Program().TraceWindow();
    ASSERT_NE(connection, nullptr);
    ASSERT_NE(trace, nullptr);
    ASSERT_NE(Program().ProgressDialog(), nullptr);
    EXPECT_EQ(connection->objectName(), QStringLiteral("ComSet"));
    EXPECT_EQ(trace->objectName(), QStringLiteral("Form1"));

    // No link chosen: the runner asks for the connection dialog through the main window.
    Main()->PageControl()->setCurrentIndex(3);
    Main()->Action(QStringLiteral("Action18"))->trigger();
    EXPECT_TRUE(connection->isVisible());
    // Asking for the dialog must not leave the runner started, or it would go on without a link.
    EXPECT_FALSE(Program().Link()->Runner().IsRunning());
    // Hidden again so that the next check can tell whether the following command opens it.
    connection->hide();

    // A link chosen but never opened: accepted, nothing runs.
    Program().Link()->Settings().SetLinkChoice(QStringLiteral("/dev/null-not-a-port"));
    Main()->Action(QStringLiteral("Action18"))->trigger();
    EXPECT_FALSE(connection->isVisible());

    // Com > "Setup" shows the dialog; the hidden "Debug" entry shows the frame trace.
    Main()->findChild<QAction *>(QStringLiteral("SetUpCOM1"))->trigger();
    EXPECT_TRUE(connection->isVisible());
    // Checked before the Debug entry is triggered, so that its showing at the end can only come
    // from that entry.
    EXPECT_FALSE(trace->isVisible());
    Main()->FormShortCut(QKeySequence(QStringLiteral("Ctrl+Shift+F8")));
    Main()->findChild<QAction *>(QStringLiteral("Debug1"))->trigger();
    EXPECT_TRUE(trace->isVisible());
}

TEST_F(MainWindowProgramTest, Screenshot)
{
    OpenOne();
    Main()->SetStatusText(0, QStringLiteral("DESCONECTADO"));
    EXPECT_TRUE(SaveScreenshot(Main(), QStringLiteral("mainwindow"), QSize(1078, 710)));
    Main()->PageControl()->setCurrentIndex(1);
    // Page 1 is "ZONAS", and sub-page 2 of its control is "Funcion/Tipo".
    Main()->NestedPageControl(QStringLiteral("PageControl_Ingressi"))->setCurrentIndex(2);
    EXPECT_TRUE(SaveScreenshot(Main(), QStringLiteral("mainwindow_zonas"), QSize(1078, 710)));
    Main()->PageControl()->setCurrentIndex(5);
    // Sub-page 5 on page 5 is "FECHA/HORA", the one named in the picture's file name.
    Main()->NestedPageControl(QStringLiteral("PageControl_parametri_vari"))->setCurrentIndex(5);
    EXPECT_TRUE(SaveScreenshot(Main(), QStringLiteral("mainwindow_fecha_hora"), QSize(1078, 710)));
}
