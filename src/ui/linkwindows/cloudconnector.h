// The connection dialog's cloud client: made anew by each OK on "ADMINISTRACIÓN REMOTA", plugged into
// the link, and released when the dialog drops it (the next OK, a serial choice) or goes.
//
// The client takes the host and port of the main window's cloud edits (`Edit2`, `Edit3`; the
// settings file when there is no main window), the origin and the CA file of the settings file, and
// the cloud ID and both codes of the current installation (the codes only as the derived
// authorization value). Its trace goes to the dialog's memo when the memo is shown; its messages
// are shown as boxes.
//
//   new CloudConnector(link, *dialog, &dm, directory);   // a child of the dialog
#pragma once

#include "link/cloud/cloudclient.h"
#include "link/panellink.h"

#include <QObject>
#include <QString>

#include <memory>

class TComSet;
class TDM;

class CloudConnector : public QObject
{
  public:
    CloudConnector(lnk::PanelLink &link, TComSet &dialog, TDM *dm, const QString &directory);
    ~CloudConnector() override;

    // The connect limit and the length of a second of the reply wait (tests shorten them).
    void SetTiming(const lnk::CloudTiming &timing) { m_timing = timing; }
    lnk::TWebSockets *Client() const { return m_client.get(); }

  private:
    bool Connect(QString &why);
    void Release(lnk::CloudTransport *cloud);

    lnk::PanelLink &m_link;
    TComSet &m_dialog;
    TDM *m_dm;
    QString m_directory;
    lnk::CloudTiming m_timing;
    std::unique_ptr<lnk::TWebSockets> m_client;
};
