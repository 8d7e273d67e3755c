// The section decoders through the codec: every registered section (so a section is fuzzed as soon
// as it is registered), any part, any reply DATA, decoded into a real LT560 installation.
//
// Input: byte 0 picks the step among the registered ones (step 0, the login, included), byte 1 the
// part (bit 7: the reply is the raw rest of the input instead of a well-formed frame around it),
// the rest is the reply's DATA.
#include "fuzzsupport.h"

#include "link/frame.h"
#include "link/panellink.h"
#include "link/sections/sections.h"
#include "store/capacities.h"
#include "store/datamodule.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class InputCloud : public lnk::CloudTransport
{
  public:
    std::vector<uint8_t> data;
    bool raw = false;
    std::vector<uint8_t> reply;

    int SendFrame(std::span<const uint8_t> frame, bool) override
    {
        if (raw || frame.size() < size_t(lnk::kFrameOverhead)) {
            reply = data;
            return 1;
        }
        // A well-formed answer to this very request, so that the section's decoder is reached.
        const uint16_t command = frame[lnk::kOffCommand2];
        const uint8_t part = frame[lnk::kOffCommand1] & 0x7F;
        const size_t n = std::min<size_t>(data.size(), lnk::kRxBufferSize - lnk::kFrameOverhead);
        reply = lnk::BuildFrame(std::span<const uint8_t>(data.data(), n), command, part, false);
        return 1;
    }
    int ReceiveData(std::span<uint8_t> buffer, int) override
    {
        const size_t n = std::min(buffer.size(), reply.size());
        std::copy_n(reply.begin(), n, buffer.begin());
        return int(n);
    }
    bool IsConnected() const override { return true; }
    void Disconnect() override {}
};

struct World
{
    TDM dm;
    std::unique_ptr<lnk::PanelLink> link;
    InputCloud cloud;
    std::vector<int> steps;

    World()
    {
        dm.AddDataSet(PanelModelLT560);
        link = std::make_unique<lnk::PanelLink>(dm);
        lnk::RegisterSections(link->Registry(), dm);
        link->Settings().SetLinkChoice(lnk::LinkSettings::kCloudChoice);
        link->SetCloud(&cloud);
        steps = link->Registry().Steps();
        steps.insert(steps.begin(), 0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Setup();
    static World *world = new World;
    if (size < 2) return 0;
    const int step = world->steps[data[0] % world->steps.size()];
    uint8_t part = data[1] & 0x7F;
    if (step != 0)
        if (lnk::SectionCodec *codec = world->link->Registry().Find(step))
            part = uint8_t(part % std::max(1, codec->PartCount()));
    world->cloud.raw = (data[1] & 0x80) != 0;
    world->cloud.data.assign(data + 2, data + size);
    world->link->codec().LogIn(step, part, false);
    return 0;
}
