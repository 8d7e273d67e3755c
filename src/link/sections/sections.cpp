#include "link/sections/sections.h"

#include "link/sections/zonescodec.h"

namespace lnk {

void RegisterSections(CodecRegistry &registry, const TDM &dm)
{
    zones::RegisterZoneSections(registry, dm);
}

} // namespace lnk
