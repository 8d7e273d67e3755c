// The list of pages of the main window: one entry per page (see page.h). A new page is a folder under
// src/ui/pages with its entry, and one line here.
#include "ui/pages/contactid/contactidpage.h"
#include "ui/pages/eventlog/eventlogpage.h"
#include "ui/pages/livestatus/livestatuspage.h"
#include "ui/pages/outputs/outputspage.h"
#include "ui/pages/page.h"
#include "ui/pages/parameters/parameterpages.h"
#include "ui/pages/peripherals/peripheralspage.h"
#include "ui/pages/phones/phonespage.h"
#include "ui/pages/radio/radiopage.h"
#include "ui/pages/systemevents/systemeventspage.h"
#include "ui/pages/texts/textspage.h"
#include "ui/pages/timers/timerspage.h"
#include "ui/pages/users/partitionspage.h"
#include "ui/pages/users/userspage.h"
#include "ui/pages/zones/zonespage.h"

const std::vector<PageEntry> &MainWindowPages()
{
    // One entry a line (kept so by hand, so that adding a page is a one-line change).
    // clang-format off
    static const std::vector<PageEntry> pages = {
        UsersPage::Entry(),
        ZonesPage::Entry(),
        OutputsPage::Entry(),
        PeripheralsPage::Entry(),
        PhonesPage::Entry(),
        ParameterPages::Entry(),
        PartitionsPage::Entry(),
        RadioPage::Entry(),
        SystemEventsPage::Entry(),
        ContactIdPage::Entry(),
        TimersPage::Entry(),
        LiveStatusPage::Entry(),
        EventLogPage::Entry(),
        TextsPage::Entry(),
    };
    // clang-format on
    return pages;
}
