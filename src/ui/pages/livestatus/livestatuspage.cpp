/*
 * Puts the live-status frame into its tab sheet, binds it to the data module's three live data
 * sources, and then only forwards two host notices to it. Without a data module the frame still
 * exists, just unbound.
 */
#include "ui/pages/livestatus/livestatuspage.h"

#include "store/datamodule.h"
#include "ui/pages/livestatus/livestatusframe.h"

#include <QLayout>
#include <QTabWidget>

LiveStatusPage::LiveStatusPage(PageHost &host) : QObject(host.tabSheet(kPage))
{
    setObjectName(QStringLiteral("LiveStatusPage"));
    QWidget *sheet = host.tabSheet(kPage);
    m_frame = new TPannello114(sheet);
    // The frame is already a child of the sheet here; without a layout it is simply not stretched
    // to fill it.
    if (sheet && sheet->layout()) {
        sheet->layout()->setContentsMargins(0, 0, 0, 0);
        sheet->layout()->addWidget(m_frame); // aligned to fill the page
    }
    if (TDM *dm = host.dataModule()) {
        m_frame->SetDataSource_Ingressi(&dm->DataSource_Ingressi);
        m_frame->SetDataSource_Uscite(&dm->DataSource_Uscite);
        m_frame->SetDataSource_RadioDevice560(&dm->DataSource_RadioDevice560);
    }
}

PageEntry LiveStatusPage::Entry()
{
    PageEntry e;
    e.name = QStringLiteral("livestatus");
    e.pages = {kPage};
    e.make = [](PageHost &host) -> MainWindowPage * { return new LiveStatusPage(host); };
    return e;
}

void LiveStatusPage::shown(int pageIndex)
{
    // Notices for other page indexes are ignored, so the flag is raised only when this page
    // appears.
    if (pageIndex == kPage) m_frame->SetUpDateFlag(true);
}

void LiveStatusPage::installationOpened()
{
    m_frame->PageControl1->update();
}
