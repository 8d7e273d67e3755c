// The connection dialog's cloud branch against the loopback TLS service: OK connects a client made
// from the settings and the installation, transfers then run over it, refusals show their texts,
// and a serial choice or another installation lets the client go.
#include "cloud/cloudtestserver.h"
#include "cloud/testpki.h"
#include "emulator/linkfixture.h"
#include "link/cloud/cloudclient.h"
#include "link/cloud/envelope.h"
#include "link/scripts.h"
#include "link/sections/sections.h"
#include "platform/ui/scripteddialogs.h"
#include "store/factorydefaults.h"
#include "store/settings.h"
#include "ui/catalogue/cataloguewindow.h"
#include "ui/linkwindows/cloudconnector.h"
#include "ui/linkwindows/connectiondialog.h"
#include "ui/linkwindows/connectiondialoglink.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/support/shell_fixtures.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace lnk;
using cloudtest::CloudFaultKind;
using cloudtest::CloudTestServer;

namespace {

// Thirty-two characters, the length the dialog accepts. RefusalsShowTheirTextsAndKeepTheDialogOpen
// cuts it to 31 to have the ID asked for instead.
const QString kId = QStringLiteral("00112233445566778899AABBCCDDEEFF");
const QString kInstaller = QStringLiteral("305916");
// CloudConnection does not write this code to the data set, so the constant has to equal what the
// base fixture stores. CloudProgram writes it itself.
const QString kRemote = QStringLiteral("123456"); // the fixture's remote-management code
const QString kDisconnected = QStringLiteral("disconnected !!!!");

// Joins the real link, dialog and connector to the panel emulator, which answers through a
// loopback server. Host, CA file and port travel through the settings file in dir: SetUp and
// StartServer write them there, and the connector is given the same directory. A test therefore
// starts the server first, then chooses the cloud, then presses OK.
class CloudConnection : public emu::LinkFixture
{
  protected:
    // The order matters: the sections go into the link's registry before the panel configures
    // itself from that same registry, and the settings are written before the dialog and connector
    // are built on them.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(PanelModelLT560);
        emu::LinkFixture::SetUp();
        RegisterSections(link.Registry(), dm);
        panel.ConfigureFrom(link.Registry());
        SetField("_Net_IDCode", kId);
        SetField("_PswInstallatore", kInstaller);

        auto &pki = cloudtest::SharedTestPki();
        ASSERT_TRUE(pki.IsValid());
        caFile = dir.filePath(QStringLiteral("ca.pem"));
        ASSERT_TRUE(pki.WriteCaFile(caFile));
        TIni ini(dir.path());
        // Has to be the name StartServer() issues its certificate for; a certificate for another
        // name is one of the refusals tested below.
        ini.SetCloudHost(QStringLiteral("localhost"));
        ini.SetCloudCaFile(caFile);

        dlg = std::make_unique<TComSet>(link, &dm);
        // An empty lister keeps the serial ports of the machine running the test out of the combo.
        dlg->SetPortLister([] { return QStringList{}; });
        dlg->RefreshPortList();
        // The fixture keeps a plain pointer and does not delete the connector, so no test may use
        // it once dlg has been reset.
        connector = new CloudConnector(link, *dlg, &dm, dir.path());
        connector->SetTiming({std::chrono::milliseconds(20), std::chrono::milliseconds(5000)});
    }

    void TearDown() override { dlg.reset(); } // the client goes with the dialog, before the link

    // Changes one field of the current installation. The record is put in edit state first and
    // posted at once, so each call leaves it stored.
    void SetField(const char *name, const QString &value)
    {
        dm.CDSet_Tarnovelle.edit();
        dm.CDSet_Tarnovelle.fieldByName(QLatin1String(name)).setString(value);
        dm.CDSet_Tarnovelle.post();
    }

    // Replaces any server already running. The new one is built before the old one is destroyed,
    // so the port may differ from one call to the next and has to be written to the settings each
    // time.
    void StartServer(CloudTestServer::Mode mode, const cloudtest::TestCertificate &certificate)
    {
        CloudTestServer::Options options;
        options.mode = mode;
        options.certificate = certificate;
        server = std::make_unique<CloudTestServer>(&panel, options);
        QString error;
        // ASSERT leaves this helper only: after a failed start the port is not written, and the
        // calling test goes on with its failure recorded.
        ASSERT_TRUE(server->Start(&error)) << error.toStdString();
        // The port is asked for after Start, when the server is listening.
        TIni(dir.path()).SetCloudPort(server->Port());
    }
    // The case that must succeed: a certificate from the CA in the settings, for the host in the
    // settings.
    void StartServer()
    {
        StartServer(CloudTestServer::Mode::WebSocket,
                    cloudtest::SharedTestPki().Issue(QStringLiteral("localhost")));
    }

    // Shows the dialog again if an earlier OK hid it, then picks the cloud entry by its text, as
    // its position depends on the ports listed. If the entry is already current, Qt signals no
    // index change.
    void ChooseCloud()
    {
        dlg->show();
        auto *combo = dlg->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        combo->setCurrentIndex(combo->findText(LinkSettings::kCloudChoice));
        QCoreApplication::processEvents();
    }

    // Runs one section step and returns the end code carried by Finished, -1 if the step could not
    // be started, or -2 if it did not finish within 30 seconds. With rw true the section is
    // written, otherwise read.
    int RunStep(int step, bool rw = false)
    {
        // The spy is connected before the step starts, so the signal cannot slip by between the
        // start and the wait.
        QSignalSpy finished(&link.Runner(), &TransferRunner::Finished);
        if (!link.RunTestStep(step, rw)) return -1;
        if (!finished.wait(30000)) return -2;
        return finished.first().at(0).toInt();
    }

    // Members are destroyed in reverse order, so the directory with the settings and the CA file
    // outlasts the server and the dialog declared after it.
    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    QString caFile;
    std::unique_ptr<CloudTestServer> server;
    std::unique_ptr<TComSet> dlg;
    CloudConnector *connector = nullptr;
    // Declared before the override that refers to it, so the override ends while the script still
    // exists.
    platform::ScriptedDialogs script;
    platform::DialogsOverride use{script};
};

} // namespace

// Follows one connection from OK to the end: the upgrade request the server saw, each zone section
// in both directions, the whole read if it can run, and what the trace gives away.
TEST_F(CloudConnection, OkConnectsAndTheZoneSectionsTravelOverTheCloud)
{
    StartServer();
    ChooseCloud();
    dlg->Memo1()->show(); // the client traces into the memo only when it is shown
    dlg->ConnectClick();
    EXPECT_TRUE(script.texts().empty());
    EXPECT_FALSE(dlg->isVisible());
    ASSERT_NE(connector->Client(), nullptr);
    // The connector and the link must hold the same client, since transfers reach it through the
    // link.
    EXPECT_EQ(link.Cloud(), connector->Client());
    EXPECT_TRUE(connector->Client()->IsConnected());

    const auto upgrades = server->Upgrades();
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0].query, "centralID=" + kId.toLatin1());
    // Both codes go into the credentials, the installer's first. The expected value comes from the
    // same conversion function, so this checks which codes are used and not the conversion itself.
    const QByteArray authorization = "Basic " + ConvUserPasswor(kInstaller, kRemote);
    EXPECT_EQ(upgrades[0].authorization, authorization);
    EXPECT_EQ(upgrades[0].origin, "wss://localhost");

    // Every zone section, read then written.
    for (int step = 3; step <= 12; ++step) {
        ASSERT_EQ(RunStep(step, false), kStepEnd) << "read " << step;
        ASSERT_EQ(RunStep(step, true), kStepEnd) << "write " << step;
    }
    // Ten steps, 3 to 12, each read and written, give 10 x 2 = 20 success messages.
    EXPECT_EQ(view.messages, QStringList(20, QString::fromUtf8("Operación exitosa")));
    EXPECT_TRUE(view.warnings.isEmpty());

    // The whole read once every step it runs has a codec.
    const auto readAll = TransferScript(kCmdReadAll, link.State());
    ASSERT_TRUE(readAll);
    // Only steps 2 to 62 of the script are looked up in the registry; one without an entry there
    // makes the whole read be left out, without failing the test.
    bool complete = true;
    for (uint8_t step : *readAll)
        if (step >= 2 && step <= 62 && !link.Registry().Find(step)) complete = false;
    if (complete) {
        QSignalSpy finished(&link.Runner(), &TransferRunner::Finished);
        ASSERT_TRUE(link.RecicleCommand(kCmdReadAll, false));
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_EQ(finished.first().at(0).toInt(), kStepEnd);
    }

    const QString memo = dlg->Memo1()->toPlainText();
    // The header's name must be in the trace while its value is not. The first check also proves
    // that something was traced, without which the absence checks below would pass on an empty
    // memo.
    EXPECT_TRUE(memo.contains(QStringLiteral("Authorization: Basic")));
    EXPECT_FALSE(memo.contains(QString::fromLatin1(ConvUserPasswor(kInstaller, kRemote))));
    EXPECT_FALSE(memo.contains(kId));
    EXPECT_FALSE(memo.contains(kInstaller));
    // The login envelope is masked; the envelopes of other frames are not.
    EXPECT_TRUE(memo.contains(QString(kEnvelopeText, u'*')));
    EXPECT_TRUE(script.texts().empty());
}

// Each way of failing leaves the dialog open with its own text, so the user can correct the
// settings and press OK again.
TEST_F(CloudConnection, RefusalsShowTheirTextsAndKeepTheDialogOpen)
{
    // A CA whose root is not in the settings' CA file, so its certificate is refused even though
    // the host name in it is right.
    cloudtest::TestPki other(QStringLiteral("Another CA"));
    struct Case
    {
        const char *what;
        CloudTestServer::Mode mode;
        cloudtest::TestCertificate certificate;
        // True where the first text must be exactly the failed handshake one. For the other cases
        // it must be some other text, and not empty.
        bool noMatch;
    };
    // The first two cases have a certificate that does not pass the client's check. The third has
    // a good one, so it gets as far as the server's 401 answer to the upgrade.
    const Case cases[] = {
        {"another CA", CloudTestServer::Mode::WebSocket, other.Issue(QStringLiteral("localhost")), false},
        {"another host", CloudTestServer::Mode::WebSocket,
         cloudtest::SharedTestPki().Issue(QStringLiteral("other.example")), false},
        {"401", CloudTestServer::Mode::Refuse401,
         cloudtest::SharedTestPki().Issue(QStringLiteral("localhost")), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        StartServer(c.mode, c.certificate);
        ChooseCloud();
        // The script gathers texts over the whole test; clearing it makes the counts below belong
        // to this OK alone.
        script.shown.clear();
        dlg->ConnectClick();
        const auto texts = script.texts();
        // The reason comes first, then the general disconnected text.
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0] == TWebSockets::kNoMatchHandshake, c.noMatch) << texts[0].toStdString();
        EXPECT_FALSE(texts[0].isEmpty());
        EXPECT_EQ(texts[1], kDisconnected);
        EXPECT_TRUE(dlg->isVisible());
        // A refused client stays with the connector, unlike one dropped by a serial choice, so
        // both its presence and its state are checked.
        ASSERT_NE(connector->Client(), nullptr);
        EXPECT_FALSE(connector->Client()->IsConnected());
    }

    // No host typed, or one that is no host name: no connection is tried.
    for (const QString &host : {QString(), QStringLiteral("bad host")}) {
        TIni(dir.path()).SetCloudHost(host);
        script.shown.clear();
        dlg->ConnectClick();
        EXPECT_EQ(script.texts(), (std::vector<QString>{TWebSockets::kInvalidHost, kDisconnected}));
    }
    // A cloud ID of 31 characters: asked for, nothing tried.
    TIni(dir.path()).SetCloudHost(QStringLiteral("localhost"));
    // One character short. The ID is checked before anything is tried, so a single text appears,
    // without the disconnected one after it.
    SetField("_Net_IDCode", kId.left(31));
    // Counted beforehand because the server is the one left from the last case and may already
    // have recorded a request.
    const std::size_t seen = server->Upgrades().size();
    script.shown.clear();
    dlg->ConnectClick();
    EXPECT_EQ(script.texts(), std::vector<QString>{QStringLiteral("Ingrese el dato del panel")});
    EXPECT_EQ(server->Upgrades().size(), seen);
}

// With a main form set, the dialog's connector takes the host from Edit2 and the port from Edit3,
// found by their object names.
TEST_F(CloudConnection, TheMainWindowsHostAndPortEditsWin)
{
    StartServer();
    QWidget main;
    auto *host = new QLineEdit(QStringLiteral("localhost"), &main);
    host->setObjectName(QStringLiteral("Edit2"));
    auto *port = new QLineEdit(QString::number(server->Port()), &main);
    port->setObjectName(QStringLiteral("Edit3"));
    dlg->SetMainForm(&main);
    // The settings now name a host that the server's certificate is not for, so the connect can
    // succeed only with the text of Edit2.
    TIni(dir.path()).SetCloudHost(QStringLiteral("unused.example"));
    ChooseCloud();
    dlg->ConnectClick();
    EXPECT_TRUE(script.texts().empty());
    EXPECT_TRUE(connector->Client()->IsConnected());
    // The form is local to this test and goes before the dialog, which must not be left pointing
    // to it.
    dlg->SetMainForm(nullptr);
}

// Takes the client away in two ways while a step waits for an answer: a drop that ends the
// transfer, and a change to a serial port that lets the same transfer finish.
TEST_F(CloudConnection, ASerialChoiceOrAnotherInstallationLetsTheClientGoMidTransfer)
{
    StartServer();
    ChooseCloud();
    dlg->ConnectClick();
    ASSERT_TRUE(connector->Client() && connector->Client()->IsConnected());

    // Another installation opened while a transfer waits on a silent panel: disconnected, no box.
    server->Inject({CloudFaultKind::Silence, -1});
    ComSetLink windowLink(link);
    QSignalSpy finished(&link.Runner(), &TransferRunner::Finished);
    ASSERT_TRUE(link.RunTestStep(12, false));
    // Fires inside the event loop that finished.wait runs below, so the drop comes while step 12
    // is still waiting for its answer.
    QTimer::singleShot(60, [&] { windowLink.DropCloudConnection(); });
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished.first().at(0).toInt(), kEndNoAnswer);
    // The drop disconnects the client but leaves it with the connector; the serial choice further
    // down removes it altogether.
    EXPECT_FALSE(connector->Client()->IsConnected());
    EXPECT_TRUE(server->WaitNoConnections(3000));

    // Connected again, then a serial port chosen in the middle of a transfer: the client goes
    // before the port opens and the transfer goes on over the port.
    server->Inject({CloudFaultKind::Silence, -1});
    ChooseCloud();
    dlg->ConnectClick();
    ASSERT_TRUE(connector->Client()->IsConnected());
    // Without this, first() below would return the end code of the transfer already dropped.
    finished.clear();
    ASSERT_TRUE(link.RunTestStep(12, false));
    QTimer::singleShot(60, [&] {
        auto *combo = dlg->findChild<QComboBox *>(QStringLiteral("ComboBox1"));
        // The terminal of the same emulated panel. The silence is injected in the cloud server, so
        // the panel still answers here and the step can end normally.
        combo->setEditText(panel.SlavePath());
        dlg->ConnectClick();
    });
    ASSERT_TRUE(finished.wait(20000));
    EXPECT_EQ(finished.first().at(0).toInt(), kStepEnd);
    EXPECT_EQ(connector->Client(), nullptr);
    EXPECT_EQ(link.Cloud(), nullptr);
    EXPECT_TRUE(server->WaitNoConnections(3000));
    // Lets a box that was queued for later appear before the check that there is none.
    QCoreApplication::processEvents();
    EXPECT_TRUE(script.texts().empty()) << "the tool's own disconnects show no expiry box";
}

// Destroys the dialog while a transfer runs over its client. The runner has to stop by itself and
// the link must not keep a pointer to the client.
TEST_F(CloudConnection, TheDialogGoingInTheMiddleOfATransferReleasesTheClient)
{
    StartServer();
    ChooseCloud();
    dlg->ConnectClick();
    ASSERT_TRUE(connector->Client() && connector->Client()->IsConnected());
    server->Inject({CloudFaultKind::Silence, -1});
    ASSERT_TRUE(link.RunTestStep(12, false));
    QTimer::singleShot(60, [&] { dlg.reset(); }); // as at the program's end
    // Keeps events going until the runner stops, which is also what lets the timer above fire.
    QTRY_VERIFY_WITH_TIMEOUT(!link.Runner().IsRunning(), 10000);
    EXPECT_EQ(link.Cloud(), nullptr);
    EXPECT_TRUE(server->WaitNoConnections(3000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(script.texts().empty());
}

// ---- The program's own wiring

namespace {

class CloudProgram : public ProgramTest
{
};

} // namespace

// The same connection through the program's own objects: the dialog, link and main window are the
// ones it builds, and no connector is made by hand.
TEST_F(CloudProgram, TheProgramsDialogConnectsThroughTheMainWindowsCloudEdits)
{
    useRealLink = true;
    const QString path = WriteCatalogue(QDir(directory).filePath(QStringLiteral("cat.cds")), 1);
    PointSettingsTo(path);
    LoggedIn();
    Program().CatalogueWindow()->Button_OkClick();
    Settle();
    TDM &dm = *Program().DataModule();
    // All three values are written in one edit, including the remote code that the other fixture
    // already has.
    dm.CDSet_Tarnovelle.edit();
    dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_Net_IDCode")).setString(kId);
    dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_PswInstallatore")).setString(kInstaller);
    dm.CDSet_Tarnovelle.fieldByName(QStringLiteral("_PswTeleGestione")).setString(kRemote);
    dm.CDSet_Tarnovelle.post();

    // Declared before the server, which keeps a pointer to it, so the panel is destroyed after the
    // server.
    emu::PanelEmulator panel;
    auto &pki = cloudtest::SharedTestPki();
    const QString caFile = QDir(directory).filePath(QStringLiteral("ca.pem"));
    ASSERT_TRUE(pki.WriteCaFile(caFile));
    // Only the CA file goes into the settings here; host and port are put into the main window's
    // edits below.
    TIni(directory).SetCloudCaFile(caFile);
    CloudTestServer::Options options;
    options.certificate = pki.Issue(QStringLiteral("localhost"));
    CloudTestServer server(&panel, options);
    ASSERT_TRUE(server.Start());
    Program()
        .MainWindow()
        ->findChild<QLineEdit *>(QStringLiteral("Edit2"))
        ->setText(QStringLiteral("localhost"));
    Program()
        .MainWindow()
        ->findChild<QLineEdit *>(QStringLiteral("Edit3"))
        ->setText(QString::number(server.Port()));

    // Set on the model and not on the combo: OK goes by the link's settings.
    Program().Link()->Settings().SetLinkChoice(LinkSettings::kCloudChoice);
    Program().ConnectionDialog()->ConnectClick();
    EXPECT_TRUE(dialogs.texts().empty());
    ASSERT_NE(Program().Link()->Cloud(), nullptr);
    EXPECT_TRUE(Program().Link()->Cloud()->IsConnected());
    ASSERT_EQ(server.Upgrades().size(), 1u);
    EXPECT_EQ(server.Upgrades()[0].authorization, "Basic " + ConvUserPasswor(kInstaller, kRemote));

    // The program's end releases the connected client before the link.
    program.reset();
    // The server is still running after the program has gone, so it can tell that the client
    // really closed its connection.
    EXPECT_TRUE(server.WaitNoConnections(3000));
    EXPECT_TRUE(dialogs.texts().empty());
}
