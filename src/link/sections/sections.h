#pragma once
// Every section codec the link knows, registered by step. The program calls this once when it builds
// the link; a section added later registers itself here.

class TDM;

namespace lnk {

class CodecRegistry;

void RegisterSections(CodecRegistry &registry, const TDM &dm);

} // namespace lnk
