/*
 * Builds and owns the cloud client that the connection dialog asks for through two callbacks.
 * Connect drops a former client, gathers endpoint and credentials, plugs the new client into the
 * link and connects it; Release destroys it once the dialog has unplugged it. The link is given a
 * bare pointer, so the client must leave the link before it is destroyed.
 */
#include "ui/linkwindows/cloudconnector.h"

#include "platform/ui/dialogs.h"
#include "store/datamodule.h"
#include "store/settings.h"
#include "ui/linkwindows/connectiondialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

QString CurrentField(TDM *dm, const char *name)
{
    // A closed or empty dataset, or a missing field, gives an empty string, which is passed on to
    // the client like any other value.
    if (!dm || !dm->CDSet_Tarnovelle.active() || dm->CDSet_Tarnovelle.isEmpty()) return {};
    const ds::Field *f = dm->CDSet_Tarnovelle.findField(QLatin1String(name));
    return f ? f->asString() : QString();
}

} // namespace

CloudConnector::CloudConnector(lnk::PanelLink &link, TComSet &dialog, TDM *dm, const QString &directory)
    : QObject(&dialog), m_link(link), m_dialog(dialog), m_dm(dm), m_directory(directory)
{
    dialog.SetCloudConnect([this](QString &why) { return Connect(why); });
    dialog.SetCloudRelease([this](lnk::CloudTransport *cloud) { Release(cloud); });
}

CloudConnector::~CloudConnector()
{
    // The connector is the dialog's child and may be deleted by the dialog's base class, when
    // TComSet itself is already gone: use the link here, not m_dialog. The link has to outlive
    // both.
    if (m_client && m_link.Cloud() == m_client.get()) m_link.SetCloud(nullptr);
    m_client.reset(); // disconnects, stops and joins the client's thread
}

void CloudConnector::Release(lnk::CloudTransport *cloud)
{
    // A transport that this object did not make is not its to delete.
    if (cloud && cloud == m_client.get()) m_client.reset();
}

bool CloudConnector::Connect(QString &why)
{
    if (m_client) {
        if (m_link.Cloud() == m_client.get()) m_link.SetCloud(nullptr);
        m_client.reset();
    }
    QString host;
    int port = 443;
    QString origin;
    QString caFile;
    if (!m_directory.isEmpty()) {
        const TIni ini(m_directory);
        host = ini.GetCloudHost();
        port = ini.GetCloudPort();
        // An origin left to its default follows the host the client is given.
        if (ini.GetCloudOrigin() != QStringLiteral("wss://") + host) origin = ini.GetCloudOrigin();
        caFile = ini.GetCloudCaFile();
    }
    if (QWidget *main = m_dialog.MainForm()) {
        // The edits win over the settings. An empty host edit empties the host, while a port that
        // is not a number leaves the earlier port in place.
        if (auto *edit = main->findChild<QLineEdit *>(QStringLiteral("Edit2"))) host = edit->text().trimmed();
        if (auto *edit = main->findChild<QLineEdit *>(QStringLiteral("Edit3"))) {
            bool ok = false;
            const int typed = edit->text().trimmed().toInt(&ok);
            if (ok) port = typed;
        }
    }

    auto client = std::make_unique<lnk::TWebSockets>();
    client->SetEndpoint(host, port);
    client->SetID(CurrentField(m_dm, "_Net_IDCode"));
    client->SetOrigin(origin);
    client->SetCaFile(caFile);
    client->ConvUserPasswor(CurrentField(m_dm, "_PswInstallatore"), CurrentField(m_dm, "_PswTeleGestione"));
    client->SetTiming(m_timing);
    if (QPlainTextEdit *memo = m_dialog.Memo1(); memo && !memo->isHidden()) {
        // Memo and connector are both children of the dialog, so the memo can go first; the
        // QPointer then turns a late trace line into nothing.
        client->SetMemo([memo = QPointer<QPlainTextEdit>(memo)](const QString &line) {
            if (memo) memo->appendPlainText(line);
        });
    }
    client->SetMessages([](const QString &text) {
        platform::CurrentDialogs().ShowMessage(QApplication::activeWindow(), text);
    });
    m_client = std::move(client);
    // The client serves the exchange until the next OK, connected or not (a send then fails).
    m_link.SetCloud(m_client.get());
    return m_client->Connect(&why) == lnk::TConnectionStatus::hsConnected;
}
