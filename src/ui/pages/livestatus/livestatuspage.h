// Page 13 "TEST": the live-status frame `Pannello1141` (TPannello114) filling the tab sheet
// `TabSheet8`. Shown, the frame reloads its radio device names; an installation opened refreshes its
// `PageControl1`. The program hands Frame() to the link as its live-status sink.
//
//   PageEntry e = LiveStatusPage::Entry();               // one line in the list of pages
//   link.SetLiveStatusSink(form.Page<LiveStatusPage>()->Frame());
#pragma once

#include "ui/pages/page.h"

#include <QObject>

class TPannello114;

class LiveStatusPage : public QObject, public MainWindowPage
{
    Q_OBJECT
  public:
    static constexpr int kPage = 13;

    explicit LiveStatusPage(PageHost &host);
    static PageEntry Entry();

    TPannello114 *Frame() const { return m_frame; }

    void shown(int pageIndex) override;
    void installationOpened() override;

  private:
    TPannello114 *m_frame = nullptr;
};
