// The connection dialog `ComSet`: how the tool reaches the panel.
//
// The installer picks the link in `ComboBox1`: the empty first entry (no link), one entry per serial
// port of the system by its system name (ttyS0, ttyUSB0, ttyACM0; ascending), or the cloud service
// "ADMINISTRACIÓN REMOTA" as the last entry. The list is editable, so a device path that the system
// does not enumerate (a pseudo-terminal, /dev/serial/by-id/...) can be typed. The serial group
// (`GroupBox3`) holds the speed, TIME OUT and the adaptive switch; the cloud groups hold the reply
// wait (`GroupBox4`) and the installation's codes and cloud ID (`GroupBox2`).
//
// Every control is bound to the link's settings model (lnk::LinkSettings) both ways: a change of
// the model, whoever makes it (the adaptive time-out of the exchange, the catalogue window resetting
// the choice), shows at once. The codes and the cloud ID are edits on the current installation
// (`CDSet_Tarnovelle`); both codes use password echo with a show toggle.
//
// OK (`Connect`): the empty choice only hides the dialog; a serial choice drops a cloud client that
// exists, opens the port on the choice at the chosen speed (a port error is shown as a message) and
// hides the dialog; the cloud choice checks the cloud ID and runs the cloud connection hook under
// the waiting window (the dialog hides when it reports a connection). "CANC" and Escape hide the
// dialog.
//
//   TComSet *dlg = new TComSet(link, &dm, SettingsTimeoutStore(appDir));  // TIME OUT from the file
//   link.SetConnectHandler([dlg] { dlg->ConnectClick(); });  // a send without a port object
//   dlg->SetMainForm(Form6);
//   ... dlg->RefreshPortList(); dlg->show();                  // Com > "Setup"
//   delete dlg;                                               // before the link: saves TIME OUT
#pragma once

#include "link/linksettings.h"
#include "link/panellink.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class DBEdit;
class TDM;

// TIME OUT kept in the settings file of `directory` (SECT8/VALUE).
lnk::TimeoutStore SettingsTimeoutStore(const QString &directory);

// The serial ports of the system by their system names, in ascending order.
QStringList SystemSerialPortNames();

// Ascending order of port names: by the text before a trailing number, then by the number
// (ttyS2 before ttyS10).
bool PortNameLess(const QString &a, const QString &b);

class TComSet : public QDialog
{
    Q_OBJECT
  public:
    static const QString kCaption; // "QJW for (LT560) "
    static constexpr int kClientWidth = 304;
    static constexpr int kClientHeight = 311;

    // `dm` may be null (the code edits then stay unbound). TIME OUT is read from `timeoutStore` now
    // and written back to it when the dialog is destroyed. The dialog must go before `link`.
    TComSet(lnk::PanelLink &link, TDM *dm, const lnk::TimeoutStore &timeoutStore = {},
            QWidget *parent = nullptr);
    ~TComSet() override;

    lnk::LinkSettings &Settings() const { return m_link.Settings(); }

    // The window the dialog is centred on when shown (the main window).
    void SetMainForm(QWidget *form) { m_mainForm = form; }
    QWidget *MainForm() const { return m_mainForm; }

    // ---- Ports
    // Where the port names come from (SystemSerialPortNames by default).
    void SetPortLister(std::function<QStringList()> lister);
    // Refills the link list (empty entry, the ports, "ADMINISTRACIÓN REMOTA") and keeps the choice
    // when it is still listed or is a typed device path; otherwise the empty entry is chosen. Runs
    // ComboBox1Change.
    void RefreshPortList();
    // The entries of the link list, in order.
    QStringList LinkEntries() const;

    // ---- Cloud (the cloud client plugs in here)
    // Releases a cloud client that OK has disconnected and dropped from the link.
    void SetCloudRelease(std::function<void(lnk::CloudTransport *)> release)
    {
        m_cloudRelease = std::move(release);
    }
    // The cloud branch of OK: true when the client is connected (the dialog then hides). OK first
    // drops a client that exists and opens the waiting window "Connectando..."; the hook runs only
    // for a cloud ID of 32 letters and digits ("Ingrese el dato del panel" otherwise), and a hook
    // that does not connect, or none, ends with "disconnected !!!!" and the dialog open.
    void SetCloudConnect(std::function<bool()> connect)
    {
        m_cloudConnect = [connect = std::move(connect)](QString &) { return connect && connect(); };
    }
    // The same, with the reason of a failed connection (shown before "disconnected !!!!").
    void SetCloudConnect(std::function<bool(QString &why)> connect) { m_cloudConnect = std::move(connect); }
    // A cloud ID the request may carry: exactly 32 letters and digits.
    static bool ValidCloudId(const QString &id);
    // The cloud client's trace (read-only, hidden; a double click clears it).
    QPlainTextEdit *Memo1() const { return m_memo; }

    // ---- Handlers
    // Shows the settings groups that fit the choice; enables OK.
    void ComboBox1Change();
    void ConnectClick();
    void Button1Click();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void Memo1DblClick();

    // ---- Label texts
    static QString TimeoutLabel(int ms);        // "TIME OUT:  " + ms + " ms"
    static QString CloudWaitLabel(int seconds); // "INTERVAL TIME:  " + seconds + " sec."

    void reject() override; // Escape: the Cancel logic

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void FormCreate();
    void build();
    void bindModel();
    void fillPortList(const QStringList &ports, const QString &keep);
    void choiceEdited(const QString &text);
    void showChoice(const QString &choice);
    void dropCloudClient(bool traceIt);
    void connectSerial();
    void connectCloud();

    lnk::PanelLink &m_link;
    TDM *m_dm;
    lnk::TimeoutStore m_timeoutStore;
    QPointer<QWidget> m_mainForm;
    std::function<QStringList()> m_portLister;
    std::function<void(lnk::CloudTransport *)> m_cloudRelease;
    std::function<bool(QString &)> m_cloudConnect;
    bool m_filling = false;

    QLabel *m_label1 = nullptr;
    QComboBox *m_combo = nullptr;
    QGroupBox *m_serialGroup = nullptr; // GroupBox3
    QGroupBox *m_speedGroup = nullptr;  // RadioGroup1
    QButtonGroup *m_speedButtons = nullptr;
    QRadioButton *m_slow = nullptr;
    QRadioButton *m_fast = nullptr;
    QLabel *m_label2 = nullptr;
    QScrollBar *m_scroll1 = nullptr;
    QCheckBox *m_adaptive = nullptr;    // CheckBox1
    QGroupBox *m_cloudTiming = nullptr; // GroupBox4
    QLabel *m_label6 = nullptr;
    QScrollBar *m_scroll2 = nullptr;
    QGroupBox *m_credentials = nullptr; // GroupBox2
    QLabel *m_label4 = nullptr;
    DBEdit *m_installerCode = nullptr; // DBEdit2
    QLabel *m_label3 = nullptr;
    DBEdit *m_remoteCode = nullptr; // DBEdit3
    QLabel *m_label5 = nullptr;
    DBEdit *m_cloudId = nullptr;      // DBEdit1
    QPlainTextEdit *m_memo = nullptr; // Memo1
    QPushButton *m_connect = nullptr; // Connect
    QPushButton *m_cancel = nullptr;  // Button1
};

// The program's connection dialog; set when it is created.
extern TComSet *ComSet;
