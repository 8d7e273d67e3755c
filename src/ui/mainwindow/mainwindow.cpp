/*
 * Builds the main window in one pass and ends the program when that window closes. FormCreate
 * creates the pages, then the actions, then the menus and tool bar that look those actions up by
 * object name, and only afterwards applies texts, stored settings, the timer and the page-change
 * signal. The functions and pointers in m_env connect the window to the settings directory, the
 * catalogue, the data module, the link and the end of the process. Window place and cloud values
 * are read from TIni at start; the place is written back on exit, the cloud values as soon as they
 * are edited. closeEvent runs the save steps in order and can still be cancelled until m_exiting
 * is set.
 */
#include "ui/mainwindow/mainwindow.h"

#include "platform/localeinfo.h"
#include "platform/ui/dialogs.h"
#include "store/datamodule.h"
#include "store/datamodulelifecycle.h"
#include "store/picklists.h"
#include "store/settings.h"
#include "store/texttables.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/linkwindows/transferprogress.h"
#include "ui/mainwindow/images.h"
#include "ui/mainwindow/mainwindowlink.h"
#include "ui/mainwindow/mainwindowpages.h"
#include "ui/mainwindow/mainwindowtexts.h"
#include "ui/mainwindow/styles.h"
#include "ui/pages/page.h"
#include "ui/widgets/screenfit.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

// Points to the first TForm6 that was constructed and is null before and after its life. A second
// window neither replaces it nor takes it over when the first one goes.
TForm6 *Form6 = nullptr;

namespace {

// Used when the environment brings no endProcess of its own. _Exit runs no static destructors and
// no atexit handlers, so whatever has to be kept must be written before this is called.
void DefaultEndProcess(int code)
{
    // _Exit need not flush the C streams, so pending output is written out here first.
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Creation

TForm6::TForm6(Env env, QWidget *parent) : QMainWindow(parent), m_env(std::move(env))
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Tarnovelle"));
    // Both defaults are filled in before FormCreate, because building the pages reads the page
    // table and closeEvent calls endProcess without testing it.
    if (!m_env.endProcess) m_env.endProcess = DefaultEndProcess;
    if (!m_env.pages) m_env.pages = &MainWindowPages();
    // Set before FormCreate so that code called while the window is being built can already reach
    // it through the global pointer.
    if (!Form6) Form6 = this;
    FormCreate();
}

TForm6::~TForm6()
{
    // Only the registered window clears the pointer; destroying a second one leaves it alone.
    if (Form6 == this) Form6 = nullptr;
    // The pages and their page controls go with the widgets below: nothing of theirs reaches this
    // window any more.
    m_pageControl->disconnect(this);
    // Each nested page control has its own connection to this window, made in buildPages, which
    // the disconnect of the outer control does not cover. The child widgets are destroyed by the
    // base class after the TForm6 members are gone, and a tab widget can still emit currentChanged
    // while its pages are removed.
    for (QTabWidget *tabs : m_pageControl->findChildren<QTabWidget *>())
        tabs->disconnect(this);
}

// The order matters. The image lists come first because makeAction takes icons from them, and
// buildActions precedes the menus and tool bar because both fetch actions by name and use the
// result without a null test. The texts come after all building steps, since they reach only
// captions that exist by then.
void TForm6::FormCreate()
{
    m_imageList2 = new TImageList(QStringLiteral("ImageList2"), PageImages(), this);
    m_imageList4 = new TImageList(QStringLiteral("ImageList4"), AnimationImages(), this);
    m_actionImages = new TImageList(QStringLiteral("ImageList1"), ActionImages(), this);
    m_dispatch = new ComboChangeDispatch(this);
    m_dispatch->setRoot(this);
    // The dispatcher gets the address of the data module's own message table, not a copy, so the
    // data module has to stay alive as long as the dispatcher uses it. Without a data module no
    // vocabulary is set.
    if (m_env.dm) m_dispatch->setVocabulary(&m_env.dm->CDSet_Messaggi);

    buildPages();
    buildActions();
    buildMenus();
    buildToolBar();
    buildStatusBar();
    buildPageContents();

    // Spanish texts (menu entries, actions, pages, and every named caption that exists).
    SetMainWindowTexts(this);

    // Status panels 1 and 5 hold the busy animation and the installation picture.
    ShowAnimationFrame(0);
    m_animationFrame = 0;
    // Picture 14 is the one for no installation open, which is the state at start.
    ShowPanelImage(14);

    // Clock pickers.
    m_date->setDate(QDate::currentDate());
    m_time->setTime(QTime::currentTime());

    // Highlight and active page (the sub-sheets set their own when they are placed).
    m_pageControl->setCurrentIndex(0);
    HighlightOnly(m_pageControl, 0);

    // The PSTN page stays hidden until an installation is opened.
    m_pageControl->setTabVisible(kPstnPage, false);

    // Needs the finished widgets: it moves the window, fills the cloud fields made by
    // buildCloudGroup and may change the style of everything built so far.
    applyStoredSettings();

    setWindowIcon(ProgramIcon());
    // The application icon serves as the default for windows that set none; the loop after it
    // gives the icon directly to the named windows that already exist.
    QApplication::setWindowIcon(ProgramIcon());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form_Anagrafica") ||
            w->objectName() == QLatin1String("ComSet") || w->objectName() == QLatin1String("SendingDlg"))
            w->setWindowIcon(ProgramIcon());
    RepaintAll();

    m_timer2 = new QTimer(this);
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer2->setInterval(1000);
    connect(m_timer2, &QTimer::timeout, this, &TForm6::Timer2Timer);
    m_timer2->start();

    // Connected only now, so that selecting page 0 and hiding the PSTN tab above do not run
    // PageControlChange on a half-prepared window.
    connect(m_pageControl, &QTabWidget::currentChanged, this, [this](int) { PageControlChange(); });

    // The hidden keys.
    for (int key : {Qt::Key_F8, Qt::Key_F9, Qt::Key_F10}) {
        const QKeySequence seq(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key(key)));
        auto *shortcut = new QShortcut(seq, this);
        shortcut->setContext(Qt::WindowShortcut);
        // The sequence is captured by value, so the one handler can tell which of the three keys
        // was pressed.
        connect(shortcut, &QShortcut::activated, this, [this, seq] { FormShortCut(seq); });
    }
}

// Creates the central page control, its sheets and the nested page controls, then places the clock
// and cloud groups on their sheets. The page contents themselves come later, in buildPageContents.
void TForm6::buildPages()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel_Main"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    m_pageControl = new QTabWidget(central);
    m_pageControl->setObjectName(QStringLiteral("PageControl"));
    m_pageControl->setUsesScrollButtons(true);
    layout->addWidget(m_pageControl);
    setCentralWidget(central);

    AddTabSheets(m_pageControl);
    // Each page's nested page controls; moving between their sub-pages tells the page.
    for (const PageEntry &entry : pageList()) {
        for (const SubSheets &spec : entry.subSheets) {
            QTabWidget *tabs = AddSubSheets(m_pageControl, spec);
            if (!tabs) continue;
            // Points into the page table, and the connection below keeps it. The table must
            // therefore outlive the connection and must not move its entries.
            const PageEntry *owner = &entry;
            // The signal is connected before the page contents are built, so the page is looked up
            // at the moment of the change; while there is no page object the change is dropped.
            connect(tabs, &QTabWidget::currentChanged, this, [this, owner, tabs](int index) {
                if (MainWindowPage *page = builtPage(owner)) page->subPageChanged(tabs, index);
            });
        }
    }

    // The clock sits on the parameter pages' date and time sub-page (on page 5 itself without it).
    QWidget *clockSheet = findChild<QWidget *>(QStringLiteral("TabSheet_ParVari_DataOra"));
    buildClock(clockSheet ? clockSheet : TabSheet(5));
    buildCloudGroup(TabSheet(kNetworkPage));
}

// The page must already have a layout, and it must be a QVBoxLayout: the cast at the end is
// unchecked, and only a box layout has addStretch.
void TForm6::buildClock(QWidget *page)
{
    auto *group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("GroupBox_DataOra"));
    auto *form = new QFormLayout(group);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_clockNow = new QCheckBox(group);
    m_clockNow->setObjectName(QStringLiteral("CheckBox1"));
    m_date = new QDateEdit(group);
    m_date->setObjectName(QStringLiteral("Data"));
    m_date->setCalendarPopup(true);
    const QString dsep = GetDateSeparator();
    // The separators come from the locale functions while the order of the parts is fixed. With
    // "." as separator the format is "dd.MM.yyyy"; with ":" the time below is "HH:mm:ss", on a
    // 24-hour clock.
    m_date->setDisplayFormat(QStringLiteral("dd") + dsep + QStringLiteral("MM") + dsep +
                             QStringLiteral("yyyy"));
    m_time = new QTimeEdit(group);
    m_time->setObjectName(QStringLiteral("ora"));
    const QString tsep = GetTimeSeparator();
    m_time->setDisplayFormat(QStringLiteral("HH") + tsep + QStringLiteral("mm") + tsep +
                             QStringLiteral("ss"));
    m_date->setMinimumWidth(140);
    m_time->setMinimumWidth(140);
    m_clockLabel = new QLabel(group);
    m_clockLabel->setObjectName(QStringLiteral("Label2"));
    m_clockLabel->setTextFormat(Qt::PlainText);
    form->addRow(m_clockNow);
    form->addRow(m_date);
    form->addRow(m_time);
    form->addRow(m_clockLabel);
    page->layout()->addWidget(group);
    // The stretch takes the spare height below the group, so the group stays at the top of the
    // page.
    static_cast<QVBoxLayout *>(page->layout())->addStretch(1);
}

// Builds the host and port fields, hidden at first, and saves each of them when its editing ends.
// Loading the stored values with setText does not emit editingFinished, so filling the fields at
// start writes nothing back.
void TForm6::buildCloudGroup(QWidget *page)
{
    m_cloudGroup = new QGroupBox(QStringLiteral("CLOUD MANAGEMENT"), page);
    m_cloudGroup->setObjectName(QStringLiteral("GroupBox110"));
    auto *row = new QHBoxLayout(m_cloudGroup);
    m_cloudHost = new QLineEdit(m_cloudGroup);
    m_cloudHost->setObjectName(QStringLiteral("Edit2"));
    // 443 is shown until applyStoredSettings puts the stored port here; without a settings
    // directory it remains.
    m_cloudPort = new QLineEdit(QStringLiteral("443"), m_cloudGroup);
    m_cloudPort->setObjectName(QStringLiteral("Edit3"));
    // With a validator set, Qt emits editingFinished only for acceptable input, so an empty field
    // or 0 does not reach the save below. The validator belongs to the field and is deleted with
    // it.
    m_cloudPort->setValidator(new QIntValidator(1, 65535, m_cloudPort));
    m_cloudPort->setMaximumWidth(80);
    row->addWidget(m_cloudHost, 1);
    row->addWidget(m_cloudPort);
    m_cloudGroup->setVisible(false);
    page->layout()->addWidget(m_cloudGroup);

    // The cloud host and port are settings: what the installer types is kept.
    connect(m_cloudHost, &QLineEdit::editingFinished, this, [this] {
        if (m_env.directory.isEmpty()) return;
        // The file is opened anew for each edit and written only if the trimmed text differs from
        // the stored host, so merely leaving the field does not rewrite the settings. A failed
        // write is shown at once.
        TIni ini(m_env.directory);
        if (ini.GetCloudHost() != m_cloudHost->text().trimmed() &&
            !ini.SetCloudHost(m_cloudHost->text().trimmed()))
            reportSettingsFailure(ini.LastError());
    });
    connect(m_cloudPort, &QLineEdit::editingFinished, this, [this] {
        if (m_env.directory.isEmpty()) return;
        bool ok = false;
        const int port = m_cloudPort->text().toInt(&ok);
        TIni ini(m_env.directory);
        // The port is compared as a number, so "0443" counts as the stored 443 and causes no
        // write.
        if (ok && ini.GetCloudPort() != port && !ini.SetCloudPort(port))
            reportSettingsFailure(ini.LastError());
    });
}

// The action becomes a direct child of the window, which is what lets Action() find it by name
// later. A negative image index leaves it without an icon.
QAction *TForm6::makeAction(const QString &name, const QString &text, int image)
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    if (image >= 0) action->setIcon(QIcon(m_actionImages->Get(image)));
    return action;
}

// Makes a second action with its own name, caption and shortcut that stands in for the target in a
// menu. State flows from target to entry, and triggering flows from entry to target: Ctrl+Alt+S
// fires "GetAll", which triggers Action5, and disabling Action5 disables "GetAll".
QAction *TForm6::mirrorEntry(const QString &name, const QString &text, QAction *target,
                             const QKeySequence &key)
{
    auto *entry = new QAction(text, this);
    entry->setObjectName(name);
    // The icon is copied once. Only the enabled and visible states are followed afterwards, so a
    // later icon change on the target does not show in the entry.
    entry->setIcon(target->icon());
    entry->setEnabled(target->isEnabled());
    entry->setVisible(target->isVisible());
    if (!key.isEmpty()) entry->setShortcut(key);
    // The changed signal reports later changes only, which is why both states are also copied
    // above. The entry is the context object, so the connection ends with it.
    connect(target, &QAction::changed, entry, [entry, target] {
        entry->setEnabled(target->isEnabled());
        entry->setVisible(target->isVisible());
    });
    connect(entry, &QAction::triggered, target, [target] {
        if (target->isEnabled()) target->trigger();
    });
    return entry;
}

// Creates the named actions, sets their starting states and connects the handlers. The other build
// steps find them by these names, so a name changed here must also change in buildMenus and
// buildToolBar.
void TForm6::buildActions()
{
    struct Spec
    {
        const char *name;
        const char *hint;
        int image;
    };
    // The live command starts with its picture at rest. The order of this table does not set the
    // button order; buildToolBar has its own list.
    const Spec tools[] = {
        {"Action1", "DATOS", ImgCatalogue},      {"Action20", "Guardar", ImgSave},
        {"Action18", "Actualizar", ImgGetPage},  {"Action8", "Aplicar", ImgSendPage},
        {"Action5", "OBTENER TODO", ImgGetAll},  {"Action6", "ENVIAR TODO", ImgSendAll},
        {"Action4", "CONECTANDO", ImgLiveIdle},  {"Action7", "SALIR", ImgExit},
        {"Action24_temp_recv", "", ImgTestRecv}, {"Action24_temp_send", "", ImgTestSend},
    };
    for (const Spec &s : tools) {
        QAction *a = makeAction(QString::fromLatin1(s.name), QString::fromUtf8(s.hint), s.image);
        a->setToolTip(QString::fromUtf8(s.hint));
    }
    // Actions without a tool bar button; their captions come with the window's texts.
    for (const char *name :
         {"Action2", "Action3", "Action9", "Action10", "Action11", "Action12", "Action13", "Action14",
          "Action15", "Action16", "Action17", "Action19", "Action22", "Action24"})
        makeAction(QString::fromLatin1(name), QString());
    // The two test commands have an empty hint in the table, and Qt shows an action's text as
    // tooltip when none is set, so these captions serve as their hints too.
    Action(QStringLiteral("Action24_temp_recv"))->setText(QStringLiteral("Test recv"));
    Action(QStringLiteral("Action24_temp_send"))->setText(QStringLiteral("Test send"));

    QAction *live = Action(QStringLiteral("Action4"));
    // Qt flips the check mark before it emits triggered, so Action4Execute starts with the new
    // state already in the action.
    live->setCheckable(true);

    for (const char *name : {"Action2", "Action3", "Action4", "Action17"})
        Action(QString::fromLatin1(name))->setEnabled(false);
    // The test commands start hidden on the tool bar (an invisible action is also disabled in Qt, so the
    // actions placed nowhere, Action17 and Action24, stay "visible" to keep their enabled state).
    for (const char *name : {"Action24_temp_recv", "Action24_temp_send"})
        Action(QString::fromLatin1(name))->setVisible(false);

    connect(Action(QStringLiteral("Action1")), &QAction::triggered, this, &TForm6::Action1Execute);
    connect(Action(QStringLiteral("Action20")), &QAction::triggered, this, &TForm6::Action20Execute);
    connect(Action(QStringLiteral("Action18")), &QAction::triggered, this, &TForm6::Action18Execute);
    connect(Action(QStringLiteral("Action8")), &QAction::triggered, this, &TForm6::Action8Execute);
    connect(Action(QStringLiteral("Action5")), &QAction::triggered, this, &TForm6::Action5Execute);
    connect(Action(QStringLiteral("Action6")), &QAction::triggered, this, &TForm6::Action6Execute);
    connect(live, &QAction::triggered, this, &TForm6::Action4Execute);
    connect(Action(QStringLiteral("Action7")), &QAction::triggered, this, &TForm6::Action7Execute);
    connect(Action(QStringLiteral("Action13")), &QAction::triggered, this, &TForm6::Action13Execute);
    connect(Action(QStringLiteral("Action24_temp_recv")), &QAction::triggered, this,
            &TForm6::Action24_temp_recvExecute);
    connect(Action(QStringLiteral("Action24_temp_send")), &QAction::triggered, this,
            &TForm6::Action24_temp_sendExecute);
    connect(Action(QStringLiteral("Action24")), &QAction::triggered, this, &TForm6::Action24Execute);
    connect(Action(QStringLiteral("Action2")), &QAction::triggered, this, &TForm6::Action2Execute);
    connect(Action(QStringLiteral("Action3")), &QAction::triggered, this, &TForm6::Action3Execute);
}

// Some entries are the window's actions themselves, while those that need a different name,
// caption or shortcut go through mirrorEntry. Captions left empty here are filled by
// SetMainWindowTexts.
void TForm6::buildMenus()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    auto *file = new QMenu(bar);
    file->setObjectName(QStringLiteral("File1"));
    file->addAction(mirrorEntry(QStringLiteral("Anagrafica1"), QString(), Action(QStringLiteral("Action1"))));
    file->addAction(Action(QStringLiteral("Action22")));
    QAction *print = Action(QStringLiteral("Action14"));
    QAction *printSetup = Action(QStringLiteral("Action15"));
    // Hidden on the actions themselves, so they stay out of sight wherever they are placed.
    print->setVisible(false);
    printSetup->setVisible(false);
    file->addAction(print);
    file->addAction(printSetup);
    file->addSeparator();
    file->addAction(
        mirrorEntry(QStringLiteral("Exit1"), QStringLiteral("Exit"), Action(QStringLiteral("Action7"))));
    bar->addMenu(file);

    auto *edit = new QMenu(QStringLiteral("Edit"), bar);
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->addAction(Action(QStringLiteral("Action2")));
    edit->addAction(Action(QStringLiteral("Action3")));
    // addMenu returns the menu's own action in the bar; hiding that hides the whole Edit menu
    // while its two actions keep existing.
    bar->addMenu(edit)->setVisible(false);

    auto *com = new QMenu(bar);
    com->setObjectName(QStringLiteral("Connetti1"));
    QAction *setup = com->addAction(QStringLiteral("Setup"));
    setup->setObjectName(QStringLiteral("SetUpCOM1"));
    connect(setup, &QAction::triggered, this, &TForm6::SetUpCOM1Click);
    bar->addMenu(com);

    auto *program = new QMenu(bar);
    program->setObjectName(QStringLiteral("Program1"));
    program->addAction(mirrorEntry(QStringLiteral("GetAll"), QString(), Action(QStringLiteral("Action5")),
                                   QKeySequence(QStringLiteral("Ctrl+Alt+S"))));
    program->addAction(mirrorEntry(QStringLiteral("SendAll"), QString(), Action(QStringLiteral("Action6")),
                                   QKeySequence(QStringLiteral("Ctrl+Alt+A"))));
    program->addAction(mirrorEntry(QStringLiteral("GetTabs"), QString(), Action(QStringLiteral("Action18")),
                                   QKeySequence(QStringLiteral("Ctrl+Alt+W"))));
    program->addAction(mirrorEntry(QStringLiteral("SendTabs"), QString(), Action(QStringLiteral("Action8")),
                                   QKeySequence(QStringLiteral("Ctrl+Alt+Q"))));
    bar->addMenu(program);

    m_appearance = new QMenu(bar);
    m_appearance->setObjectName(QStringLiteral("Appearance1"));
    const TextList &styles = StyleNames();
    for (int i = 0; i < styles.count(); ++i) {
        QAction *entry = m_appearance->addAction(styles.at(i));
        // Object names count from 1 while the list counts from 0: the first style gets "Style1".
        entry->setObjectName(QStringLiteral("Style") + QString::number(i + 1));
        entry->setCheckable(true);
        entry->setChecked(false);
        // The entry is captured so that the one handler knows which style was chosen.
        connect(entry, &QAction::triggered, this, [this, entry] { OnclickItemRc(entry); });
    }
    bar->addMenu(m_appearance);

    m_debug = bar->addAction(QStringLiteral("Debug"));
    m_debug->setObjectName(QStringLiteral("Debug1"));
    m_debug->setCheckable(true);
    m_debug->setVisible(false);
    connect(m_debug, &QAction::triggered, this, [this] { Debug1Click(); });
}

void TForm6::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ActionToolBar1"));
    m_toolBar->setOrientation(Qt::Vertical);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Together with NoContextMenu below, this keeps the installer from hiding the tool bar through
    // the standard pop-up menu of a main window.
    m_toolBar->toggleViewAction()->setVisible(false);
    for (const char *name : {"Action1", "Action20", "Action18", "Action8", "Action5", "Action6", "Action4",
                             "Action7", "Action24_temp_recv", "Action24_temp_send"})
        m_toolBar->addAction(Action(QString::fromLatin1(name)));
    addToolBar(Qt::RightToolBarArea, m_toolBar);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Hints show only while the window itself is enabled.
    for (QWidget *button : m_toolBar->findChildren<QWidget *>())
        button->installEventFilter(this);
}

// Builds eight labels as status panels, kept in m_statusPanels by index. Panels 0 to 6 have equal
// minimum and maximum widths and so stay fixed; panel 7 has only a minimum of 50 and takes the
// rest of the bar.
void TForm6::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    const int widths[8] = {200, 25, 150, 150, 50, 25, 25, 50};
    for (int i = 0; i < 8; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel") + QString::number(i));
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(widths[i]);
        if (i != 7) panel->setMaximumWidth(widths[i]);
        panel->setMinimumHeight(22);
        if (i == 1 || i == 5) panel->setAlignment(Qt::AlignCenter);
        bar->addWidget(panel, i == 7 ? 1 : 0);
        m_statusPanels.push_back(panel);
    }
    m_statusPanels[2]->setText(QStringLiteral("Ver."));
    // The pictures sit in their panels 3 pixels right and 3 pixels down of the panel's corner.
    m_image1 = new QLabel(m_statusPanels[1]);
    m_image1->setObjectName(QStringLiteral("Image1"));
    // The label is a child of the panel but in no layout, so this geometry holds when the bar is
    // resized.
    m_image1->setGeometry(3, 3, widths[1], 22);
    m_image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_image2 = new QLabel(m_statusPanels[5]);
    m_image2->setObjectName(QStringLiteral("Image2"));
    m_image2->setGeometry(3, 3, widths[5], 22);
    m_image2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Without a settings directory nothing is read, and the window keeps its default place, cloud
// values and look.
void TForm6::applyStoredSettings()
{
    if (m_env.directory.isEmpty()) return;
    TIni ini(m_env.directory);
    const t_Placement p = ini.GetPlacem();
    // A place kept on a larger or another screen is brought onto the screen that is there now.
    const QRect place = KeepOnScreen(QRect(p.left, p.top, std::max(p.Widh, 1), std::max(p.Height, 1)));
    move(place.topLeft());
    // The size was raised to at least 1 only to give KeepOnScreen a valid rectangle. A stored
    // width of 0 with a height of 600 is fitted as 1 by 600, but resize then gets the stored 0 and
    // the fitted height.
    resize(p.Widh > 0 ? place.width() : p.Widh, p.Height > 0 ? place.height() : p.Height);
    m_cloudHost->setText(ini.GetCloudHost());
    m_cloudPort->setText(QString::number(ini.GetCloudPort()));
    const QString style = ini.GetSkyns();
    // A name that is none of the nine styles leaves the look as it is.
    if (!style.isEmpty() && ApplyStyle(style)) RefreshTabHighlights(this);
}

// ---------------------------------------------------------------------------------------------------
// Components

QWidget *TForm6::TabSheet(int pageIndex) const
{
    // An index outside the page control, such as -1, gives null, so callers with an unsure index
    // must test the result.
    return pageIndex >= 0 && pageIndex < m_pageControl->count() ? m_pageControl->widget(pageIndex) : nullptr;
}

QTabWidget *TForm6::NestedPageControl(const QString &name) const
{
    // Searches all levels, because nested page controls sit deep inside the sheets.
    return findChild<QTabWidget *>(name);
}

QAction *TForm6::Action(const QString &name) const
{
    // Looks only at direct children: actions made by makeAction and mirrorEntry are found, while
    // the style entries and "SetUpCOM1" belong to their menus and are not. An unknown name gives
    // null.
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

// Reads the caption from the fixed list rather than from the tab, and gives an empty string for an
// index outside it.
QString TForm6::PageCaption(int pageIndex)
{
    const QStringList &captions = MainPageCaptions();
    return pageIndex >= 0 && pageIndex < captions.size() ? captions.at(pageIndex) : QString();
}

// ---------------------------------------------------------------------------------------------------
// Exit

bool TForm6::ExitProgramma()
{
    // Done before the directory test, so the vocabulary list is reset even when there are no
    // settings to write.
    ResetVocabularyList();
    // Cleared on each attempt, so a second close after a cancelled one cannot show the earlier
    // error.
    m_exitError.clear();
    // Having nowhere to write counts as success, and closeEvent then shows no error.
    if (m_env.directory.isEmpty()) return true;
    TIni ini(m_env.directory);
    const QString path = m_env.dbPath ? m_env.dbPath() : QString();
    t_Placement placement;
    // x() and y() include the window frame while width() and height() do not. move() and resize()
    // in applyStoredSettings use the same measures, so the window does not creep from one start to
    // the next.
    placement.left = x();
    placement.top = y();
    placement.Widh = width();
    placement.Height = height();
    // One replacement of the file: on a full disk the old settings stay whole.
    if (!ini.SetExitValues(path, placement, m_env.link ? m_env.link->TimeoutForSettings() : 180)) {
        m_exitError = ini.LastError();
        return false;
    }
    return true;
}

void TForm6::reportSettingsFailure(const QString &text)
{
    platform::CurrentDialogs().Ask(this, text, platform::DialogIcon::Error, platform::DialogButton::Ok);
}

// Saves the settings, then the catalogue, then closes the data module, and ends the process. A
// settings failure is only reported; a failed catalogue save also asks whether to leave, and any
// answer but Yes keeps the window open.
void TForm6::closeEvent(QCloseEvent *event)
{
    // A close that arrives after the decision to leave is accepted at once, without saving or
    // asking again.
    if (m_exiting) {
        event->accept();
        return;
    }
    platform::Dialogs &dialogs = platform::CurrentDialogs();
    bool failureSeen = false;
    if (!ExitProgramma()) {
        // The installer sees that the settings were not kept before the program may end.
        dialogs.Ask(this, m_exitError, platform::DialogIcon::Error, platform::DialogButton::Ok);
    }
    if (m_env.saveCatalogue) {
        const CatalogueResult saved = m_env.saveCatalogue();
        const QString problem = CatalogueReport(saved);
        if (!problem.isEmpty()) {
            // The installer sees the failure before the program may end, and may stay.
            dialogs.Ask(this, problem, platform::DialogIcon::Error, platform::DialogButton::Ok);
            // Records only a catalogue report, so a settings error shown earlier does not suppress
            // the data module's report below.
            failureSeen = true;
            if (!saved.ok() && dialogs.Ask(this, QStringLiteral("Desea salir?"), platform::DialogIcon::None,
                                           platform::DialogButton::Yes | platform::DialogButton::No) !=
                                   platform::DialogButton::Yes) {
                // m_exiting is still false here, so the next attempt to close goes through all the
                // save steps again.
                event->ignore();
                return;
            }
        }
    }
    // Set before the data module closes and before its dialog can run an event loop, so a further
    // close request meanwhile does not start the sequence anew.
    m_exiting = true;
    if (m_env.closeDataModule) {
        const QString problem = CatalogueReport(m_env.closeDataModule());
        // If a catalogue problem was already shown, a second report from closing the data module
        // is left out.
        if (!problem.isEmpty() && !failureSeen)
            dialogs.Ask(this, problem, platform::DialogIcon::Error, platform::DialogButton::Ok);
    }
    // The event is accepted first because the default endProcess does not return. A replacement
    // that does return leaves a closed window whose m_exiting stays set.
    event->accept();
    m_env.endProcess(0);
}
