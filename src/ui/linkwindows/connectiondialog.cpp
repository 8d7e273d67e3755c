/*
 * Lets the user choose a serial port, the cloud or no link, and starts what was chosen. The
 * settings model holds the choice, speed and times; the controls write to it and follow its
 * signals, so either side may change a value. The constructor needs its order: build() makes the
 * controls, bindModel() connects them, and FormCreate() fills them through those connections. OK
 * leads to connectCloud() or connectSerial(), both of which first drop an existing cloud client;
 * the new one comes from a callback given to the dialog.
 */
#include "ui/linkwindows/connectiondialog.h"

#include "link/cloud/cloudclient.h"
#include "platform/ui/dialogs.h"
#include "store/datamodule.h"
#include "store/settings.h"
#include "ui/dataaware/editors.h"
#include "ui/widgets/waitingwindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSerialPortInfo>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>

// The first dialog made registers here. A second one made meanwhile does not replace it, and its
// destructor leaves the pointer alone.
TComSet *ComSet = nullptr;

const QString TComSet::kCaption = QStringLiteral("QJW for (LT560) ");

namespace {

// The cloud ID is typed in upper case.
class UpperCaseValidator : public QValidator
{
  public:
    using QValidator::QValidator;
    // Rewrites the text in place and accepts it, so lower case is converted rather than refused.
    // Whether the ID is valid is decided only at OK, by ValidCloudId().
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// A port name split into the text before its trailing number and that number (-1 when none).
std::pair<QString, qint64> SplitPortName(const QString &name)
{
    int i = int(name.size());
    while (i > 0 && name.at(i - 1).isDigit())
        --i;
    const QString digits = name.mid(i);
    bool ok = false;
    // At most 15 digits are read, which always fit a qint64. "COM12" gives {"COM", 12}; a name
    // without trailing digits leaves an empty string, whose conversion fails and gives -1.
    const qint64 n = digits.left(15).toLongLong(&ok);
    return {name.left(i), ok ? n : -1};
}

// Re-enables a button when the scope ends, also when it ends by an exception.
struct EnableAtEnd
{
    QPushButton *button;
    ~EnableAtEnd() { button->setEnabled(true); }
};

} // namespace

lnk::TimeoutStore SettingsTimeoutStore(const QString &directory)
{
    lnk::TimeoutStore store;
    // Each call opens the settings anew, and both lambdas hold their own copy of the directory, so
    // the store does not depend on the caller's string.
    store.load = [directory] { return int(TIni(directory).GetTimeout()); };
    store.save = [directory](int ms) { TIni(directory).SetTimeout(ms); };
    return store;
}

// Text first, then number: COM2 comes before COM10, which plain text order would reverse. The full
// names decide last, so COM1 and COM01, equal in both parts, still have a fixed order, as do names
// whose digits differ only after the fifteenth.
bool PortNameLess(const QString &a, const QString &b)
{
    const auto [pa, na] = SplitPortName(a);
    const auto [pb, nb] = SplitPortName(b);
    if (pa != pb) return pa < pb;
    if (na != nb) return na < nb;
    return a < b;
}

QStringList SystemSerialPortNames()
{
    QStringList names;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        names << info.portName();
    return names;
}

// ---------------------------------------------------------------------------------------------

TComSet::TComSet(lnk::PanelLink &link, TDM *dm, const lnk::TimeoutStore &timeoutStore, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_link(link), m_dm(dm), m_timeoutStore(timeoutStore), m_portLister(SystemSerialPortNames)
{
    setObjectName(QStringLiteral("ComSet"));
    build();
    bindModel();
    FormCreate();
    if (!ComSet) ComSet = this;
}

TComSet::~TComSet()
{
    // FormDestroy: TIME OUT goes back to the settings file.
    Settings().SaveTimeout(m_timeoutStore);
    if (ComSet == this) ComSet = nullptr;
}

void TComSet::build()
{
    setFixedSize(kClientWidth, kClientHeight);

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setTextFormat(Qt::PlainText);
    m_combo = new QComboBox(this);
    m_combo->setObjectName(QStringLiteral("ComboBox1"));
    m_combo->setEditable(true);
    // Typed text is allowed, but Enter does not add it to the list; the entries come from
    // fillPortList() alone.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMaxVisibleItems(16);
    m_combo->lineEdit()->setClearButtonEnabled(false);
    m_label1->setBuddy(m_combo);

    // Serial settings.
    m_serialGroup = new QGroupBox(this);
    m_serialGroup->setObjectName(QStringLiteral("GroupBox3"));
    m_speedGroup = new QGroupBox(m_serialGroup);
    m_speedGroup->setObjectName(QStringLiteral("RadioGroup1"));
    m_slow = new QRadioButton(QStringLiteral("slow"), m_speedGroup);
    m_fast = new QRadioButton(QStringLiteral("fast"), m_speedGroup);
    m_speedButtons = new QButtonGroup(m_speedGroup);
    // The button ids are the Speed values themselves; bindModel() casts the clicked id back to a
    // Speed.
    m_speedButtons->addButton(m_slow, int(lnk::LinkSettings::Speed::Slow));
    m_speedButtons->addButton(m_fast, int(lnk::LinkSettings::Speed::Fast));
    auto *speedLayout = new QHBoxLayout(m_speedGroup); // two columns
    speedLayout->setContentsMargins(8, 4, 8, 4);
    speedLayout->addWidget(m_slow, 1);
    speedLayout->addWidget(m_fast, 1);

    m_label2 = new QLabel(m_serialGroup);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setTextFormat(Qt::PlainText);
    m_scroll1 = new QScrollBar(Qt::Horizontal, m_serialGroup);
    m_scroll1->setObjectName(QStringLiteral("ScrollBar1"));
    m_scroll1->setRange(lnk::LinkSettings::kTimeoutMin, lnk::LinkSettings::kTimeoutMax);
    m_scroll1->setSingleStep(lnk::LinkSettings::kTimeoutStep);
    m_scroll1->setPageStep(lnk::LinkSettings::kTimeoutStep);
    // Nothing is connected yet, so this start value does not reach the model; bindModel() replaces
    // it with the model's own.
    m_scroll1->setValue(lnk::LinkSettings::kTimeoutDefault);
    m_adaptive = new QCheckBox(QStringLiteral("~"), m_serialGroup);
    m_adaptive->setObjectName(QStringLiteral("CheckBox1"));
    auto *serialLayout = new QVBoxLayout(m_serialGroup);
    serialLayout->addWidget(m_speedGroup);
    serialLayout->addWidget(m_label2);
    auto *timeoutRow = new QHBoxLayout;
    timeoutRow->addWidget(m_scroll1, 1);
    timeoutRow->addWidget(m_adaptive);
    serialLayout->addLayout(timeoutRow);

    // Cloud reply wait.
    m_cloudTiming = new QGroupBox(this);
    m_cloudTiming->setObjectName(QStringLiteral("GroupBox4"));
    m_label6 = new QLabel(m_cloudTiming);
    m_label6->setObjectName(QStringLiteral("Label6"));
    m_label6->setTextFormat(Qt::PlainText);
    m_scroll2 = new QScrollBar(Qt::Horizontal, m_cloudTiming);
    m_scroll2->setObjectName(QStringLiteral("ScrollBar2"));
    m_scroll2->setRange(lnk::LinkSettings::kCloudWaitMin, lnk::LinkSettings::kCloudWaitMax);
    m_scroll2->setSingleStep(1);
    m_scroll2->setPageStep(1);
    m_scroll2->setValue(lnk::LinkSettings::kCloudWaitDefault);
    auto *timingLayout = new QVBoxLayout(m_cloudTiming);
    timingLayout->addWidget(m_label6);
    timingLayout->addWidget(m_scroll2);

    // Cloud credentials of the current installation.
    m_credentials = new QGroupBox(this);
    m_credentials->setObjectName(QStringLiteral("GroupBox2"));
    auto makeLabel = [this](const char *name) {
        auto *l = new QLabel(m_credentials);
        l->setObjectName(QLatin1String(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    // Without a data module the edit is still made but stays unbound, so the layout and the
    // members hold in both cases.
    auto makeEdit = [this](const char *name, const char *field) {
        auto *e = new DBEdit(m_credentials);
        e->setObjectName(QLatin1String(name));
        if (m_dm) {
            e->setDataSource(&m_dm->DataSource_Tarnovelle);
            e->setDataField(QLatin1String(field));
        }
        return e;
    };
    m_label4 = makeLabel("Label4");
    m_installerCode = makeEdit("DBEdit2", "_PswInstallatore");
    m_installerCode->setSecret(true, true);
    m_label3 = makeLabel("Label3");
    m_remoteCode = makeEdit("DBEdit3", "_PswTeleGestione");
    m_remoteCode->setSecret(true, true);
    m_label5 = makeLabel("Label5");
    m_label5->setText(QStringLiteral("UID:"));
    m_cloudId = makeEdit("DBEdit1", "_Net_IDCode");
    m_cloudId->setMaxChars(32);
    m_cloudId->setValidator(new UpperCaseValidator(m_cloudId));
    m_memo = new QPlainTextEdit(m_credentials);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    // Sets the memo's own hidden flag. The tracing code asks isHidden(), which, unlike
    // isVisible(), does not depend on the dialog being on screen.
    m_memo->setVisible(false);
    // A text edit's mouse events arrive at its viewport, so the filter for the double click has to
    // sit there.
    m_memo->viewport()->installEventFilter(this);
    auto *credentialsLayout = new QFormLayout(m_credentials);
    credentialsLayout->setRowWrapPolicy(QFormLayout::DontWrapRows);
    credentialsLayout->addRow(m_label4, m_installerCode);
    credentialsLayout->addRow(m_label3, m_remoteCode);
    credentialsLayout->addRow(m_label5, m_cloudId);
    credentialsLayout->addRow(m_memo);
    m_label4->setBuddy(m_installerCode);
    m_label3->setBuddy(m_remoteCode);
    m_label5->setBuddy(m_cloudId);

    m_connect = new QPushButton(QStringLiteral("OK"), this);
    m_connect->setObjectName(QStringLiteral("Connect"));
    m_connect->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("CANC"), this);
    m_cancel->setObjectName(QStringLiteral("Button1"));
    // Buttons in a dialog are auto-default and take over Enter when focused; without this, Enter
    // on CANC and the default mark would move away from OK.
    m_cancel->setAutoDefault(false);

    auto *top = new QVBoxLayout(this);
    auto *choiceRow = new QHBoxLayout;
    choiceRow->addWidget(m_label1);
    choiceRow->addWidget(m_combo, 1);
    top->addLayout(choiceRow);
    top->addWidget(m_serialGroup);
    top->addWidget(m_cloudTiming);
    top->addWidget(m_credentials);
    top->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_connect);
    buttons->addWidget(m_cancel);
    top->addLayout(buttons);

    connect(m_connect, &QPushButton::clicked, this, &TComSet::ConnectClick);
    connect(m_cancel, &QPushButton::clicked, this, &TComSet::Button1Click);
}

void TComSet::bindModel()
{
    lnk::LinkSettings &s = Settings();

    // Controls to the model.
    connect(m_combo, &QComboBox::editTextChanged, this, &TComSet::choiceEdited);
    // idClicked comes from a click and not from setChecked(), so a speed shown on the model's
    // behalf is not written back.
    connect(m_speedButtons, &QButtonGroup::idClicked, this,
            [this](int id) { Settings().SetSpeed(lnk::LinkSettings::Speed(id)); });
    // The model goes first: if it settles on another value, its signal moves the bar before the
    // label is read from it.
    connect(m_scroll1, &QScrollBar::valueChanged, this, [this](int value) {
        Settings().SetTimeout(value);
        ScrollBar1Change();
    });
    connect(m_adaptive, &QCheckBox::toggled, this, [this](bool on) { Settings().SetAdaptive(on); });
    connect(m_scroll2, &QScrollBar::valueChanged, this, [this](int value) {
        Settings().SetCloudWait(value);
        ScrollBar2Change();
    });

    // The model to the controls (the setters of both sides stop at an equal value).
    connect(&s, &lnk::LinkSettings::LinkChoiceChanged, this, &TComSet::showChoice);
    connect(&s, &lnk::LinkSettings::SpeedChanged, this, [this](lnk::LinkSettings::Speed speed) {
        (speed == lnk::LinkSettings::Speed::Fast ? m_fast : m_slow)->setChecked(true);
    });
    connect(&s, &lnk::LinkSettings::TimeoutChanged, m_scroll1, &QScrollBar::setValue);
    connect(&s, &lnk::LinkSettings::AdaptiveChanged, m_adaptive, &QCheckBox::setChecked);
    connect(&s, &lnk::LinkSettings::CloudWaitChanged, m_scroll2, &QScrollBar::setValue);

    // What the model holds now.
    (s.speed() == lnk::LinkSettings::Speed::Fast ? m_fast : m_slow)->setChecked(true);
    m_scroll1->setValue(s.Timeout());
    m_adaptive->setChecked(s.Adaptive());
    m_scroll2->setValue(s.CloudWait());
}

void TComSet::FormCreate()
{
    m_label4->setText(QStringLiteral("CODIGO TECNICO"));
    m_label3->setText(QStringLiteral("CODIGO ADMINISTRADOR"));
    m_label1->setText(QStringLiteral("Conexion"));
    setWindowTitle(kCaption);

    // The present choice is passed in so that filling the list does not lose it when the port
    // still exists.
    fillPortList(m_portLister ? m_portLister() : QStringList(), Settings().LinkChoice());

    // Called directly because a bar sends no valueChanged when the model's value equals its start
    // value; the labels would then stay empty.
    ScrollBar1Change();
    ScrollBar2Change();
    m_memo->clear();

    // The stored TIME OUT, kept within the scroll bar's range by the model.
    Settings().LoadTimeout(m_timeoutStore);
    // Needed even after the fill above: an unchanged choice sends no signal, and the groups would
    // keep the visibility they were built with.
    ComboBox1Change();
}

// ---- Ports

void TComSet::SetPortLister(std::function<QStringList()> lister)
{
    // Only stores the function. The constructor has already filled the list from the system's
    // ports, so RefreshPortList() must follow for the new lister to show. An empty function stands
    // for no ports.
    m_portLister = std::move(lister);
}

void TComSet::RefreshPortList()
{
    fillPortList(m_portLister ? m_portLister() : QStringList(), Settings().LinkChoice());
    ComboBox1Change();
}

// Includes the empty first entry and the cloud choice at the end, not just the ports.
QStringList TComSet::LinkEntries() const
{
    QStringList entries;
    for (int i = 0; i < m_combo->count(); ++i)
        entries << m_combo->itemText(i);
    return entries;
}

// Rebuilds the list as an empty entry, the sorted ports and the cloud choice, then puts the former
// choice back. If COM5 was chosen and is no longer listed, the empty entry is selected and the
// model's choice is cleared as well.
void TComSet::fillPortList(const QStringList &ports, const QString &keep)
{
    QStringList sorted;
    // Empty names, duplicates and a port named like the cloud choice are left out, so that each
    // entry is unique and findText() below has one match at most.
    for (const QString &p : ports)
        if (!p.isEmpty() && p != lnk::LinkSettings::kCloudChoice && !sorted.contains(p)) sorted << p;
    std::sort(sorted.begin(), sorted.end(), PortNameLess);

    // Clearing and filling change the edit text and so run choiceEdited(). The flag makes it
    // ignore them; otherwise the model would lose its choice before the new one is known.
    m_filling = true;
    m_combo->clear();
    m_combo->addItem(QString());
    m_combo->addItems(sorted);
    m_combo->addItem(lnk::LinkSettings::kCloudChoice);
    const int index = m_combo->findText(keep, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QString choice;
    if (index >= 0) {
        m_combo->setCurrentIndex(index);
        choice = keep;
    } else if (keep.startsWith(QLatin1Char('/'))) {
        // A typed device path is never enumerated: it stays.
        m_combo->setCurrentIndex(-1);
        m_combo->setEditText(keep);
        choice = keep;
    } else {
        m_combo->setCurrentIndex(0);
    }
    m_filling = false;
    // The combo already shows the choice, so when the model signals a change, showChoice() finds
    // nothing to rewrite and just refreshes the groups.
    Settings().SetLinkChoice(choice);
}

// Runs at each keystroke as well as on a pick from the list, so the model follows a half-typed
// name too.
void TComSet::choiceEdited(const QString &text)
{
    if (m_filling) return;
    Settings().SetLinkChoice(text.trimmed());
    ComboBox1Change();
}

void TComSet::showChoice(const QString &choice)
{
    // Both sides are compared trimmed. While the user types "COM3 " the model holds "COM3", and
    // without the trim the edit would be rewritten under the cursor.
    if (!m_filling && m_combo->currentText().trimmed() != choice) {
        m_filling = true;
        const int index = m_combo->findText(choice, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            m_combo->setCurrentIndex(index);
        } else {
            // The index goes first: setting it to -1 clears the edit, so in the other order the
            // text would be lost.
            m_combo->setCurrentIndex(-1);
            m_combo->setEditText(choice);
        }
        m_filling = false;
    }
    ComboBox1Change();
}

// ---- Handlers

void TComSet::ComboBox1Change()
{
    const QString choice = Settings().LinkChoice();
    const bool cloud = Settings().IsCloud();
    // Cloud and serial exclude each other, and with no choice both are false, which hides all
    // three groups. OK stays enabled even then, since it still closes the dialog.
    const bool serial = !choice.isEmpty() && !cloud;
    m_credentials->setVisible(cloud);
    m_cloudTiming->setVisible(cloud);
    m_serialGroup->setVisible(serial);
    m_connect->setEnabled(true);
}

void TComSet::ConnectClick()
{
    // With no choice the dialog just closes; a cloud client plugged into the link is left as it
    // is.
    if (!Settings().HasLinkChoice()) {
        hide();
        return;
    }
    // A second click cannot start another connection while this one runs. The guard below enables
    // the button again on both ways out, the cloud return included.
    m_connect->setEnabled(false);
    EnableAtEnd enableOk{m_connect};
    if (Settings().IsCloud()) {
        m_link.State().RetryCount = lnk::kCloudRetryBudget;
        connectCloud();
        return;
    }
    connectSerial();
}

bool TComSet::ValidCloudId(const QString &id)
{
    return lnk::TWebSockets::ValidCloudId(id);
}

// Drops the old client, checks the ID, connects behind a waiting window and reports after that
// window has closed. The dialog hides on success only, so after a failure the user can correct the
// data and press OK again.
void TComSet::connectCloud()
{
    // A client that exists goes first, connected or not.
    dropCloudClient(false);
    QString id;
    // The ID is taken from the dataset, not from the edit. With no data module, a closed or empty
    // dataset or no such field it stays empty and goes to the check like that.
    if (m_dm && m_dm->CDSet_Tarnovelle.active() && !m_dm->CDSet_Tarnovelle.isEmpty())
        if (ds::Field *f = m_dm->CDSet_Tarnovelle.findField(QStringLiteral("_Net_IDCode")))
            id = f->asString();
    const bool valid = ValidCloudId(id);
    bool connected = false;
    QString why;
    {
        // The waiting window stays on top: it goes before any message.
        struct CloseWait
        {
            QWidget *form;
            bool opened;
            ~CloseWait()
            {
                // Runs at the end of the block, also when the connect callback throws, and only if
                // AvvioAttesa() returned true.
                if (opened) TSplash::FineAttesa(form);
            }
        } closeWait{this, TSplash::AvvioAttesa(this, this, QStringLiteral("Connectando..."))};
        // An invalid ID never reaches the callback. A dialog without a callback counts as not
        // connected, with an empty reason, so the user sees just the general message.
        if (valid) connected = m_cloudConnect && m_cloudConnect(why);
    }
    if (!valid) {
        platform::CurrentDialogs().ShowMessage(this, QStringLiteral("Ingrese el dato del panel"));
    } else if (connected) {
        hide();
    } else {
        // The client's own reason first (the library's text, a refused upgrade), then the dialog's.
        if (!why.isEmpty()) platform::CurrentDialogs().ShowMessage(this, why);
        platform::CurrentDialogs().ShowMessage(this, QStringLiteral("disconnected !!!!"));
    }
}

void TComSet::connectSerial()
{
    dropCloudClient(true);
    // The retry budget of the serial port, then the port object on the choice at the chosen speed.
    const QString error = m_link.ConnectSerial();
    if (!error.isEmpty()) platform::CurrentDialogs().ShowMessage(this, error);
    // Unlike the cloud path, the dialog hides after an error too, once the message has been shown.
    hide();
}

// The order matters: disconnect, unplug from the link, then release. The release callback may
// destroy the client, so by then the link must not point to it, and the pointer must not be used
// afterwards. traceIt is set on the way to a serial link and not when a new cloud client follows.
void TComSet::dropCloudClient(bool traceIt)
{
    lnk::CloudTransport *cloud = m_link.Cloud();
    if (!cloud) return;
    if (cloud->IsConnected()) cloud->Disconnect();
    // The client traces into Memo1 only when the memo is shown.
    if (traceIt && !m_memo->isHidden()) m_memo->appendPlainText(QStringLiteral("Disconnect TCP/IP"));
    m_link.SetCloud(nullptr);
    if (m_cloudRelease) m_cloudRelease(cloud);
}

void TComSet::Button1Click()
{
    hide();
}

// Esc and the window's close button end here. The dialog is hidden without calling
// QDialog::reject(), so the result is set by hand.
void TComSet::reject()
{
    Button1Click();
    setResult(QDialog::Rejected);
}

void TComSet::ScrollBar1Change()
{
    m_label2->setText(TimeoutLabel(m_scroll1->value()));
}

void TComSet::ScrollBar2Change()
{
    m_label6->setText(CloudWaitLabel(m_scroll2->value()));
}

void TComSet::Memo1DblClick()
{
    m_memo->clear();
}

QString TComSet::TimeoutLabel(int ms)
{
    return QStringLiteral("TIME OUT:  ") + QString::number(ms) + QStringLiteral(" ms");
}

QString TComSet::CloudWaitLabel(int seconds)
{
    return QStringLiteral("INTERVAL TIME:  ") + QString::number(seconds) + QStringLiteral(" sec.");
}

// Centres the dialog again at each show, over the main window if that is visible, else in the free
// area of the primary screen. A 400 x 300 dialog over an area centred on (960, 540) moves to (760,
// 390). With neither area the position is left alone.
void TComSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QRect area;
    if (m_mainForm && m_mainForm->isVisible())
        area = m_mainForm->frameGeometry();
    else if (const QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) move(area.center() - QPoint(width() / 2, height() / 2));
}

bool TComSet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_memo->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Memo1DblClick();
        // Swallows the double click, so the memo does not also select a word with it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
