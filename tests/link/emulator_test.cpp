/*
 * Exercises the emulated panel in memory: each test builds a request frame with the link code,
 * hands it to the panel and checks the reply bytes, the stored parts or the request log. Sections,
 * parts and faults have to be set up before the request they should affect, since the panel keeps
 * them as state between calls. A reply is its data plus seven bytes of framing, which explains the
 * sizes expected throughout: 8 for a status, 43 for 36 data bytes, 71 for 64.
 */
#include "emulator/hexbytes.h"
#include "emulator/panelemulator.h"
#include "link/codec.h"
#include "link/frame.h"

#include <gtest/gtest.h>

using emu::Hex;
using emu::HexText;

namespace {

// Folds silence into an empty vector, so a size check fails cleanly where the panel gave no
// answer. A test about silence itself calls Answer directly.
std::vector<uint8_t> Ask(emu::PanelEmulator &panel, const std::vector<uint8_t> &frame)
{
    auto answer = panel.Answer(frame);
    return answer ? *answer : std::vector<uint8_t>{};
}

} // namespace

TEST(PanelEmulator, StoresWritesAndEchoesReads)
{
    emu::PanelEmulator panel;
    // Step 28 gets 11 parts of 36 bytes, so valid part numbers run from 0 to 10.
    panel.SetSection(28, 11, 36);
    std::vector<uint8_t> part(36);
    for (int i = 0; i < 36; ++i)
        part[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(part, 28, 3, true))), "02 00 01 00 00 00 10 03");
    EXPECT_EQ(panel.Part(28, 3), part);

    // A read still carries one data byte; the last argument of BuildFrame is what makes a request
    // a write.
    const uint8_t zero[] = {0};
    const auto reply = Ask(panel, lnk::BuildFrame(zero, 28, 3, false));
    ASSERT_EQ(reply.size(), 43u);
    EXPECT_TRUE(lnk::IsFrame(reply));
    EXPECT_EQ(reply[3], 0x03);
    EXPECT_EQ(reply[4], 28);
    // Data starts behind the five header bytes and ends before the checksum and the closing 03.
    EXPECT_EQ(std::vector<uint8_t>(reply.begin() + 5, reply.end() - 2), part);

    // Sections never told answer 64 zero bytes; the event log takes its block from DATA.
    EXPECT_EQ(Ask(panel, lnk::BuildFrame(zero, 40, 2, false)).size(), 71u);
    panel.SetSection(50, 143, 63);
    panel.SetPart(50, 7, std::vector<uint8_t>(63, 0x77));
    // The block number travels as data while the part in the header stays 0, and the reply echoes
    // that 0 rather than 7.
    const uint8_t block[] = {7};
    const auto log = Ask(panel, lnk::BuildFrame(block, 50, 0, false));
    ASSERT_EQ(log.size(), 70u);
    EXPECT_EQ(log[5], 0x77);
    EXPECT_EQ(log[3], 0x00);

    const auto requests = panel.Requests();
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_TRUE(requests[0].IsWrite());
    EXPECT_EQ(requests[0].Part(), 3);
    EXPECT_EQ(requests[3].Step(), 50);
}

TEST(PanelEmulator, ChecksLoginCodeAndDamagedRequests)
{
    emu::PanelEmulator panel;
    panel.SetLoginCode("1234");
    // The four-digit code is padded with zeros to the six bytes of a login request.
    EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(Hex("31 32 33 34 00 00"), 0, 0, false))),
              "02 00 01 00 00 00 10 03");
    EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(Hex("31 32 33 35 00 00"), 0, 0, false))),
              "02 00 01 00 00 80 10 03"); // bit 7 drops out of the sum
    auto damaged = lnk::BuildFrame(Hex("00"), 3, 0, false);
    // With one data byte the checksum sits at index 6, so this flip damages it and leaves the
    // length and both end markers intact.
    damaged[6] ^= 1;
    EXPECT_EQ(HexText(Ask(panel, damaged)), "02 00 01 00 00 83 16 03");
    EXPECT_FALSE(panel.Requests().back().valid);
}

TEST(PanelEmulator, FaultsApplyToTheirStepAndCount)
{
    emu::PanelEmulator panel;
    const uint8_t zero[] = {0};
    panel.Inject({emu::FaultKind::Status, 5, 2, 0x82});
    panel.Inject({emu::FaultKind::Silence, -1, 1});
    // Step 3 does not match the status fault, so this request uses up the silence and leaves both
    // status replies for step 5.
    EXPECT_FALSE(panel.Answer(lnk::BuildFrame(zero, 3, 0, false))); // the any-step silence
    EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(zero, 5, 0, false))), "02 00 01 00 00 82 14 03");
    // A request for another step in between does not consume the remaining status fault.
    EXPECT_EQ(Ask(panel, lnk::BuildFrame(zero, 3, 0, false)).size(), 71u);
    EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(zero, 5, 0, false))), "02 00 01 00 00 82 14 03");
    EXPECT_EQ(Ask(panel, lnk::BuildFrame(zero, 5, 0, false)).size(), 71u);

    panel.Inject({emu::FaultKind::WrongEcho, -1, 1});
    const auto echo = Ask(panel, lnk::BuildFrame(zero, 5, 1, false));
    // The checksum is valid for the altered header, so only comparing step and part can expose
    // this reply: 5 and 1 come back as 6 and 2.
    EXPECT_TRUE(lnk::IsFrame(echo));
    EXPECT_EQ(echo[4], 6);
    EXPECT_EQ(echo[3], 2);
    panel.Inject({emu::FaultKind::CutReply, -1, 1, 0, 0, 5});
    // Here the 5 counts bytes of the whole frame, so what is left is no longer a frame.
    EXPECT_EQ(Ask(panel, lnk::BuildFrame(zero, 5, 1, false)).size(), 5u);
}

namespace {

// Supplies just the geometry, with a shorter last part to show that lengths are taken part by
// part. Decoding and encoding stay empty because these tests move no dataset contents.
class Geometry : public lnk::SectionCodec
{
  public:
    int PartCount() const override { return 3; }
    int PartLength(int part) const override { return part == 2 ? 10 : 36; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &) const override { return {}; }
    void Decode(lnk::CodecContext &) override {}
    void Encode(lnk::CodecContext &, std::span<uint8_t>) override {}
};

} // namespace

TEST(PanelEmulator, TakesPartLengthsFromTheCodecs)
{
    lnk::CodecRegistry registry;
    registry.Register(30, std::make_unique<Geometry>());
    emu::PanelEmulator panel;
    panel.ConfigureFrom(registry);
    EXPECT_EQ(panel.PartCount(30), 3);
    EXPECT_EQ(panel.PartLength(30, 0), 36);
    EXPECT_EQ(panel.PartLength(30, 2), 10);
    const uint8_t zero[] = {0};
    EXPECT_EQ(Ask(panel, lnk::BuildFrame(zero, 30, 1, false)).size(), 43u);
    EXPECT_EQ(Ask(panel, lnk::BuildFrame(zero, 30, 2, false)).size(), 17u);
}

TEST(PanelEmulator, RefusesWritesThePanelWouldNotTake)
{
    emu::PanelEmulator panel;
    panel.SetSection(28, 11, 36);
    const std::string refused = "02 00 01 00 00 83 16 03";
    const std::string accepted = "02 00 01 00 00 00 10 03";
    const std::vector<uint8_t> part(36, 0x11);
    // One byte too few and one too many: the length must match exactly.
    EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(std::vector<uint8_t>(35, 0x11), 28, 0, true))), refused);
    EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(std::vector<uint8_t>(37, 0x11), 28, 0, true))), refused);
    EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(part, 28, 11, true))), refused); // no part 11
    // A refused write must leave nothing behind in the store.
    EXPECT_TRUE(panel.Part(28, 0).empty());
    // No section was set for these steps, so the refusal comes from the step itself and not from
    // the length.
    for (int step : {1, 38, 50, 58})
        EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(part, uint16_t(step), 0, true))), refused) << step;
    // A section never told takes any length.
    EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(std::vector<uint8_t>(32, 0x11), 11, 0, true))), accepted);
    EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(part, 28, 0, true))), accepted);
    const auto log = panel.Refused();
    // Two wrong lengths, one wrong part and four read-only steps; accepted writes are not listed.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0].refused, "step 28 part 0 takes 36 bytes, not 35");
    EXPECT_EQ(log[2].refused, "part 11 is outside step 28");
    EXPECT_EQ(log[3].refused, "step 1 is only ever read");

    // A panel-owned step keeps its image when the tool writes zeros.
    panel.SetSection(39, 1, 4);
    panel.SetPanelOwned(39);
    panel.SetPart(39, 0, Hex("01 02 03 04"));
    EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(Hex("00 00 00 00"), 39, 0, true))), accepted);
    EXPECT_EQ(HexText(panel.Part(39, 0)), "01 02 03 04");
    // A single nonzero byte is enough for the whole write to replace the image, zeros included.
    EXPECT_EQ(HexText(Ask(panel, lnk::BuildFrame(Hex("00 05 00 00"), 39, 0, true))), accepted);
    EXPECT_EQ(HexText(panel.Part(39, 0)), "00 05 00 00");
}

TEST(PanelEmulator, FaultsOfShortStrayAndSplitReplies)
{
    emu::PanelEmulator panel;
    const uint8_t zero[] = {0};
    panel.SetPart(3, 1, std::vector<uint8_t>(64, 0x33));
    panel.SetPart(9, 1, std::vector<uint8_t>(64, 0x99));
    panel.Inject({emu::FaultKind::ShortReply, 9, 1, 0, 0, 10});
    const auto shortReply = Ask(panel, lnk::BuildFrame(zero, 9, 1, false));
    // Ten data bytes plus framing: unlike a cut reply, the shortened one is rebuilt as a valid
    // frame.
    ASSERT_EQ(shortReply.size(), 17u);
    EXPECT_TRUE(lnk::IsFrame(shortReply));
    EXPECT_EQ(shortReply[3], 0x01);
    EXPECT_EQ(shortReply[5], 0x99);

    // Carried one message each, a stray frame comes in place of the answer.
    panel.Inject({emu::FaultKind::StrayFirst, 9, 1, 0, 0, 4, false, 3, -1});
    const auto stray = Ask(panel, lnk::BuildFrame(zero, 9, 1, false));
    ASSERT_EQ(stray.size(), 71u);
    EXPECT_TRUE(lnk::IsFrame(stray));
    // The stray names step 3 but keeps the requested part 1, which is why step 3 was given data in
    // that part.
    EXPECT_EQ(stray[4], 3);
    EXPECT_EQ(stray[5], 0x33);

    // A fault bound to a part waits for a request of that part.
    panel.Inject({emu::FaultKind::Status, 9, 1, 0x82, 0, 4, false, -1, -1, 2});
    // Part 1 gets its normal answer and leaves the fault in place for part 2.
    EXPECT_EQ(Ask(panel, lnk::BuildFrame(zero, 9, 1, false)).size(), 71u);
    EXPECT_EQ(Ask(panel, lnk::BuildFrame(zero, 9, 2, false)).size(), 8u);
}
