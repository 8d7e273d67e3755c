/*
 * Fills the codec registry by handing it to each section family in turn, so one call leaves the
 * link able to look up a codec by step. No codec work happens here; each family decides which
 * steps it claims.
 */
#include "link/sections/sections.h"

#include "link/sections/contactid.h"
#include "link/sections/eventlog.h"
#include "link/sections/livestatus.h"
#include "link/sections/messages.h"
#include "link/sections/network.h"
#include "link/sections/outputs.h"
#include "link/sections/parameters.h"
#include "link/sections/partitions.h"
#include "link/sections/peripherals.h"
#include "link/sections/phones.h"
#include "link/sections/pstn.h"
#include "link/sections/radio.h"
#include "link/sections/radio560.h"
#include "link/sections/timers.h"
#include "link/sections/users.h"
#include "link/sections/zonescodec.h"

namespace lnk {

// Zones, partitions and users also receive the data module. The user codecs ask it for the system
// type whenever they encode, so the model is read at sending time and not fixed at registration.
void RegisterSections(CodecRegistry &registry, const TDM &dm)
{
    livestatus::RegisterLiveStatusSection(registry);
    peripherals::RegisterPeripheralsSection(registry);
    zones::RegisterZoneSections(registry, dm);
    partitions::RegisterPartitionSections(registry, dm);
    users::RegisterUserSections(registry, dm);
    outputs::RegisterOutputSections(registry);
    eventlog::RegisterEventLogSection(registry);
    parameters::RegisterParametersSection(registry);
    phones::RegisterPhoneSections(registry);
    contactid::RegisterContactIdSections(registry);
    pstn::RegisterPstnSections(registry);
    timers::RegisterTimerSections(registry);
    messages::RegisterMessageListSection(registry);
    radio::RegisterRadioSections(registry);
    radio::RegisterRadio560Sections(registry);
    network::RegisterNetworkSections(registry);
}

} // namespace lnk
