/*
 * Runs single parts of section steps against the emulated panel and checks what surrounds a
 * section's own code: building the request, judging the reply, decoding or encoding, and putting
 * the datasets back as they were. Small test sections stand in for real ones and are registered
 * with the link, which calls them for their step number. Most cases run over the serial link,
 * while the login cases also run over the cloud link because the same status byte has different
 * outcomes there. The fixture leaves the phone dataset on record 5, and many checks rely on
 * finding it there again.
 */
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/codec.h"
#include "link/converters.h"

#include <gtest/gtest.h>

using namespace lnk;
using emu::FaultKind;

namespace {

// Eight phone names of 16 bytes in two parts of 64, stored part by part in the scratch area and
// decoded when the last part is in. A name whose first byte is 0xFF cannot be converted.
class PhoneNames : public SectionCodec
{
  public:
    int PartCount() const override { return 2; }
    // A visible filler, so a write test can tell untouched bytes from zeros.
    uint8_t Filler() const override { return '-'; }
    // Names the datasets whose position and controls are restored after the step, which is why
    // Decode and Encode may move the current record freely.
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override { return {&dm.CDSet_Phone}; }

    void Decode(CodecContext &ctx) override
    {
        // Counted before anything can throw, so failed decodes are included.
        ++decodes;
        // The slot is this part's own 64 bytes in the scratch area. Part 1 starts at byte 64,
        // which lets the loop below read all eight names as one block.
        auto slot = ctx.PartSlot(64);
        const auto reply = ctx.Reply();
        // Copies no more than the slot holds, and no more than the reply has.
        std::copy_n(reply.begin(), std::min<std::size_t>(64, reply.size()), slot.begin());
        // Until the last part is in, the bytes are only stored and the dataset keeps its old
        // values.
        if (ctx.part != PartCount() - 1) return;
        ds::Dataset &d = ctx.dm.CDSet_Phone;
        for (int i = 1; i <= d.recordCount(); ++i) {
            // Record 5 is read from 16 x 4 = 64, the first byte of the second part.
            const auto bytes = ctx.Scratch(16u * (i - 1), 16);
            // Thrown before the record is opened for editing, so the failing record keeps its old
            // value and the ones before it stay posted.
            if (bytes[0] == 0xFF) throw ConversionError("not a name");
            d.setRecNo(i);
            d.edit();
            d.fieldByName("_Nome").setString(BytesToString(bytes, 16));
            d.post();
        }
    }

    void Encode(CodecContext &ctx, std::span<uint8_t> data) override
    {
        ds::Dataset &d = ctx.dm.CDSet_Phone;
        for (int k = 0; k < 4; ++k) {
            // Each part carries four names: part 1 with k = 0 gives record 5, with k = 3 record 8.
            const int rec = 4 * ctx.part + k + 1;
            // With fewer records than places, the rest of the part keeps the filler.
            if (rec > d.recordCount()) break;
            d.setRecNo(rec);
            StringToBytes(data.subspan(16u * k, 16), d.fieldByName("_Nome").asString());
        }
    }

    // Hides the first byte of part 1 in the trace, for reads and writes alike.
    TraceMask SecretData(int part, bool) const override
    {
        TraceMask m;
        if (part == 1) m.set(0);
        return m;
    }

    int decodes = 0;
};

// A section whose last parts lie beyond the scratch area (143 parts of 64 bytes).
class FarPart : public SectionCodec
{
  public:
    int PartCount() const override { return 143; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &) const override { return {}; }
    // Asking for the slot is enough, since that is the call that fails when the part lies beyond
    // the scratch area.
    void Decode(CodecContext &ctx) override { ctx.PartSlot(64); }
    void Encode(CodecContext &, std::span<uint8_t>) override {}
};

constexpr int kPhoneStep = 36; // two parts in the step table
constexpr int kFarStep = 50;

// Adds eight phone records and the two test sections to the link, and tells the panel the shape of
// the phone section. The far section is registered with the link only.
class CodecTest : public emu::LinkFixture
{
  protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        auto names = std::make_unique<PhoneNames>();
        // The registry takes ownership in the next line. The plain pointer is kept so that tests
        // can read the decode counter.
        phone = names.get();
        link.Registry().Register(kPhoneStep, std::move(names));
        link.Registry().Register(kFarStep, std::make_unique<FarPart>());
        // The panel has to agree with the codec on two parts of 64 bytes, or its replies would not
        // have the expected length.
        panel.SetSection(kPhoneStep, 2, 64);
        ds::Dataset &d = dm.CDSet_Phone;
        for (int i = 1; i <= 8; ++i) {
            d.append();
            d.fieldByName("_ID").setInteger(i);
            d.fieldByName("_Nome").setString(QStringLiteral("old %1").arg(i));
            d.post();
        }
        // Neither the first nor the last record, so a step that fails to restore the position is
        // noticed.
        d.setRecNo(5);
    }

    // Lays out the names 16 bytes apart and cuts the 128 bytes into the panel's two parts. Names
    // left out stay zero.
    void PanelNames(const QStringList &names)
    {
        std::vector<uint8_t> image(128, 0);
        for (int i = 0; i < names.size(); ++i)
            StringToBytes(std::span<uint8_t>(image).subspan(16u * i, 16), names[i]);
        panel.SetPart(kPhoneStep, 0, {image.begin(), image.begin() + 64});
        panel.SetPart(kPhoneStep, 1, {image.begin() + 64, image.end()});
    }

    QString NameOf(int rec)
    {
        ds::Dataset &d = dm.CDSet_Phone;
        // Reads through a clone, because moving the dataset itself would spoil the later checks on
        // its position.
        auto clone = d.clone();
        clone->setRecNo(rec);
        return clone->fieldByName("_Nome").asString();
    }

    PhoneNames *phone = nullptr;
};

} // namespace

TEST_F(CodecTest, ReadDecodesOnTheLastPartAndRestoresTheDatasets)
{
    UseSerial();
    PanelNames({"Casa", "Oficina", "Mama", "Vecino", "Taller", "Bodega", "Guardia", "Central"});
    ds::Dataset &d = dm.CDSet_Phone;
    // A pending edit of the installer is posted before the step.
    d.setRecNo(5);
    d.edit();
    d.fieldByName("_Tel").setString(QStringLiteral("555"));

    // LogIn runs one part of any step, not just the login; its arguments are the step, the part
    // and whether to write. LOGINADMIN is its success value for ordinary steps too.
    EXPECT_EQ(link.codec().LogIn(kPhoneStep, 0, false), TError::LOGINADMIN);
    EXPECT_EQ(d.state(), ds::DatasetState::Browse);
    EXPECT_EQ(NameOf(1), "old 1"); // the first part only stores
    EXPECT_EQ(link.codec().LogIn(kPhoneStep, 1, false), TError::LOGINADMIN);
    EXPECT_EQ(NameOf(1), "Casa");
    EXPECT_EQ(NameOf(8), "Central");
    EXPECT_EQ(d.recNo(), 5);
    EXPECT_EQ(d.fieldByName("_Tel").asString(), "555");
    EXPECT_FALSE(d.controlsDisabled());

    const auto requests = panel.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // A read sends a single zero byte as data, and its part number goes without the write bit.
    EXPECT_EQ(emu::HexText(requests[1].raw),
              emu::HexText(BuildFrame(std::vector<uint8_t>{0}, kPhoneStep, 1, false)));
}

TEST_F(CodecTest, AFailedConversionKeepsWhatWasDecodedAndReportsDataCorrupt)
{
    UseSerial();
    // The third name starts with the byte 0xFF, which Decode refuses. It lies in part 0, yet the
    // error appears only with part 1, when the conversion runs.
    PanelNames({"Uno", "Dos", QString(QChar(0xFF)), "Cuatro"});
    ASSERT_EQ(link.codec().LogIn(kPhoneStep, 0, false), TError::LOGINADMIN);
    EXPECT_EQ(link.codec().LogIn(kPhoneStep, 1, false), TError::DATACORRUPT);
    EXPECT_EQ(NameOf(1), "Uno");
    EXPECT_EQ(NameOf(2), "Dos");
    EXPECT_EQ(NameOf(3), "old 3");
    ds::Dataset &d = dm.CDSet_Phone;
    // The position, the controls and the browse state come back after a failure just as after a
    // success.
    EXPECT_EQ(d.recNo(), 5);
    EXPECT_FALSE(d.controlsDisabled());
    EXPECT_EQ(d.state(), ds::DatasetState::Browse);
}

TEST_F(CodecTest, WriteFillsThePartAndCarriesTheWriteBit)
{
    UseSerial();
    ASSERT_EQ(link.codec().LogIn(kPhoneStep, 1, true), TError::LOGINADMIN);
    const auto requests = panel.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // 0x80 marks a write and the low bits hold the part: 0x80 + 1 = 0x81.
    EXPECT_EQ(requests[0].command1, 0x81);
    EXPECT_EQ(requests[0].data.size(), 64u);
    const auto stored = panel.Part(kPhoneStep, 1);
    ASSERT_EQ(stored.size(), 64u);
    // Part 1 begins with record 5, whose text takes five bytes, so index 5 is the first filler
    // byte.
    EXPECT_EQ(BytesToString(stored, 5), "old 5");
    EXPECT_EQ(stored[5], '-'); // the filler behind the text
    // The fourth name of the part starts at 3 x 16 = 48 and belongs to record 8.
    EXPECT_EQ(BytesToString(std::span(stored).subspan(48), 16).left(5), "old 8");
    EXPECT_EQ(dm.CDSet_Phone.recNo(), 5);
}

TEST_F(CodecTest, ResultsOfTheExchange)
{
    UseSerial();
    // A status reply to a read carries no section data: nothing is decoded.
    for (uint8_t status : {0x00, 0x81}) {
        // Even 0x00, which means success for a login, is no valid answer to a read.
        panel.Inject({FaultKind::Status, kPhoneStep, 1, status});
        EXPECT_EQ(link.codec().LogIn(kPhoneStep, 1, false), TError::DATACORRUPT) << int(status);
    }
    EXPECT_EQ(phone->decodes, 0);
    panel.Inject({FaultKind::Status, kPhoneStep, 1, 0x82});
    EXPECT_EQ(link.codec().LogIn(kPhoneStep, 0, false), TError::DATACORRUPT);
    panel.Inject({FaultKind::Silence, kPhoneStep, 1});
    // One unanswered request is enough for REPLY, so LogIn makes a single attempt and leaves
    // repeating to its caller.
    EXPECT_EQ(link.codec().LogIn(kPhoneStep, 0, false), TError::REPLY);
    panel.Inject({FaultKind::Status, kPhoneStep, 1, 0x82});
    EXPECT_EQ(link.codec().LogIn(kPhoneStep, 0, true), TError::DATACORRUPT);
    EXPECT_EQ(phone->decodes, 0);

    // Steps above 62 do nothing; a step nobody codes fails; a part beyond the scratch area fails.
    const auto before = panel.Requests().size();
    EXPECT_EQ(link.codec().LogIn(63, 0, false), TError::LOGINADMIN);
    EXPECT_EQ(link.codec().LogIn(200, 0, true), TError::LOGINADMIN);
    EXPECT_EQ(link.codec().LogIn(31, 0, false), TError::DATACORRUPT);
    EXPECT_EQ(panel.Requests().size(), before);
    // Part 127 ends at byte 128 x 64 = 8192, which still fits.
    EXPECT_EQ(link.codec().LogIn(kFarStep, 127, false), TError::LOGINADMIN); // the last slot that fits
    EXPECT_EQ(link.codec().LogIn(kFarStep, 130, false), TError::DATACORRUPT);

    // The frame cannot go out: the step reports LOGOUT.
    link.exchange().DiscardSerialPort();
    // A handler that does nothing leaves the link without a port, so the request cannot be sent.
    link.SetConnectHandler([] {});
    EXPECT_EQ(link.codec().LogIn(kPhoneStep, 0, false), TError::LOGOUT);
}

TEST_F(CodecTest, TraceHidesTheSectionsSecretBytes)
{
    // The login carries the access code, so all of its data is hidden in the trace.
    const TraceMask login = link.codec().MaskFor(0, 0, false);
    EXPECT_TRUE(login.all());
    EXPECT_TRUE(link.codec().MaskFor(kPhoneStep, 1, true).test(0));
    EXPECT_FALSE(link.codec().MaskFor(kPhoneStep, 0, true).test(0));
    EXPECT_TRUE(link.codec().MaskFor(28, 0, true).all());
}

namespace {

// What a login does to the view. Untouched means that no view event at all was recorded.
enum Display { Untouched, Connected, Disconnected };

// One status byte of the panel with the result and the display expected on each transport.
struct LoginCase
{
    uint8_t status;
    TError serial;
    Display serialDisplay;
    TError cloud;
    Display cloudDisplay;
};

} // namespace

TEST_F(CodecTest, LoginOutcomeByTransport)
{
    // The results agree on both links for 0x00, 0x81 and 0x82 only, and for 0x82 the display still
    // differs: the serial link leaves it alone, the cloud link shows the disconnection. A status
    // outside the known ones, here 0x55, is DATACORRUPT on serial and LOGOUT on the cloud.
    const LoginCase cases[] = {
        {0x00, TError::LOGINADMIN, Connected, TError::LOGINADMIN, Connected},
        {0x01, TError::DATACORRUPT, Untouched, TError::LOGINUSER, Connected},
        {0x80, TError::DATACORRUPT, Untouched, TError::LOGOUT, Disconnected},
        {0x81, TError::USER_KEYBOARD, Disconnected, TError::USER_KEYBOARD, Disconnected},
        {0x82, TError::TELENABLE, Untouched, TError::TELENABLE, Disconnected},
        {0x83, TError::DATACORRUPT, Untouched, TError::INVALID_PACKET, Disconnected},
        {0x55, TError::DATACORRUPT, Untouched, TError::LOGOUT, Disconnected},
    };
    for (const bool cloudLink : {false, true}) {
        if (cloudLink)
            UseCloud();
        else
            UseSerial();
        for (const LoginCase &c : cases) {
            SCOPED_TRACE((cloudLink ? "cloud " : "serial ") + std::to_string(c.status));
            // The view is overwritten in place, so the link keeps writing to the same object and
            // events of the case before do not count.
            view = emu::RecordingView();
            panel.Inject({FaultKind::Status, 0, 1, c.status});
            const TError want = cloudLink ? c.cloud : c.serial;
            // Compares the names rather than the values, which makes a failure readable.
            EXPECT_STREQ(TErrorName(link.codec().LogIn(0, 0, false)), TErrorName(want));
            const Display display = cloudLink ? c.cloudDisplay : c.serialDisplay;
            if (display == Connected) {
                EXPECT_EQ(view.status[0], "CONECTADO");
                EXPECT_FALSE(view.enabled.at(LinkCommand::Exit));
                EXPECT_FALSE(view.enabled.at(LinkCommand::ReadEventLog));
                EXPECT_FALSE(view.enabled.at(LinkCommand::EventLogArea));
                // This looks for the entry itself, not its value: after a user login the command
                // must not have been touched, which differs from being disabled.
                EXPECT_EQ(view.enabled.count(LinkCommand::ReadAll), want == TError::LOGINADMIN ? 1u : 0u);
                EXPECT_TRUE(link.State().LoggedIn);
            } else if (display == Disconnected) {
                EXPECT_EQ(view.status[0], "DESCONECTADO");
                EXPECT_TRUE(view.enabled.at(LinkCommand::Catalogue));
                EXPECT_TRUE(view.enabled.at(LinkCommand::Exit));
                EXPECT_TRUE(view.events.contains("repaint main"));
                EXPECT_FALSE(link.State().LoggedIn);
            } else {
                EXPECT_TRUE(view.events.isEmpty()) << view.events.join(", ").toStdString();
            }
        }
    }
    // The exchange's own failures.
    UseSerial();
    panel.Inject({FaultKind::Silence, 0, 1});
    EXPECT_EQ(link.codec().LogIn(0, 0, false), TError::REPLY);
    link.exchange().DiscardSerialPort();
    link.SetConnectHandler([] {});
    // Without a port the login reports LOGTIMEOUT, where an ordinary step reports LOGOUT.
    EXPECT_EQ(link.codec().LogIn(0, 0, false), TError::LOGTIMEOUT);
}

// On the cloud link an 8-byte status reply counts even when its checksum is wrong; the login then
// decides on that status byte, never on what an earlier reply left in the reply data.
TEST_F(CodecTest, CloudLoginWithADamagedStatusReplyTakesItsStatusByte)
{
    UseCloud();
    // With a damaged reply the statuses 0x01, 0x80 and 0x83 all become DATACORRUPT, unlike the
    // results of an intact reply on the same link. The other three keep their results.
    const struct
    {
        uint8_t status;
        TError result;
    } cases[] = {
        {0x00, TError::LOGINADMIN},  {0x81, TError::USER_KEYBOARD}, {0x82, TError::TELENABLE},
        {0x01, TError::DATACORRUPT}, {0x80, TError::DATACORRUPT},   {0x83, TError::DATACORRUPT},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.status));
        // Two leftovers are needed: 0x00 would pass for a successful login if it were read by
        // mistake, and 0x55 would spoil the case where the status really is 0x00.
        for (const uint8_t stale : {uint8_t(0x00), uint8_t(0x55)}) {
            link.State().ReplyData.fill(stale);
            panel.Inject({FaultKind::Status, 0, 1, c.status, 0, 4, true});
            EXPECT_STREQ(TErrorName(link.codec().LogIn(0, 0, false)), TErrorName(c.result));
        }
    }
}

TEST_F(CodecTest, LoginSendsTheCodePaddedToSixBytes)
{
    UseSerial();
    AddInstallation(PanelModelLT560, QStringLiteral("1234"));
    panel.SetLoginCode("1234");
    EXPECT_EQ(link.codec().LogIn(0, 0, false), TError::LOGINADMIN);
    const auto requests = panel.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The length byte is 06 for a code of four digits: 31 to 34 are the digits and two zeros fill
    // up the rest. With seven bytes around the data the frame has 13.
    EXPECT_EQ(emu::HexText(requests[0].raw), "02 00 06 00 00 31 32 33 34 00 00 58 03");

    // A wrong code is refused by the panel (0x80): on the serial port that is DATACORRUPT.
    AddInstallation(PanelModelLT560, QStringLiteral("9999"));
    EXPECT_EQ(link.codec().LogIn(0, 0, false), TError::DATACORRUPT);
}

namespace {

// Records where the frame calls it; fails where it is told to.
class Hooked : public SectionCodec
{
  public:
    int PartCount() const override { return 2; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &dm) const override { return {&dm.CDSet_Phone}; }
    // When this is false, a write step ends successfully without a request and without any hook
    // being called.
    bool WriteExchanges() const override { return writes; }
    void BeforeStep(CodecContext &ctx) override
    {
        // Notes whether the dataset's controls were disabled at the time of the call, which shows
        // that the hook runs inside the bracket.
        calls << QStringLiteral("before %1").arg(ctx.dm.CDSet_Phone.controlsDisabled() ? "held" : "free");
        ctx.dm.CDSet_Phone.setRecNo(1); // the frame puts it back
        // Thrown after the record was moved, so the failing path has a position to restore as
        // well.
        if (failBefore) throw CodecError("before");
    }
    void AfterStep(CodecContext &ctx) override
    {
        calls << QStringLiteral("after %1").arg(ctx.dm.CDSet_Phone.controlsDisabled() ? "held" : "free");
    }
    void Decode(CodecContext &ctx) override
    {
        // Writing down the time proves that the clock given to the link reaches the section.
        calls << QStringLiteral("decode %1").arg(ctx.clock.Now().toString(Qt::ISODate));
        if (failDecode) throw CodecError("decode");
    }
    void Encode(CodecContext &, std::span<uint8_t>) override { calls << QStringLiteral("encode"); }

    bool writes = true;
    bool failBefore = false;
    bool failDecode = false;
    QStringList calls;
};

// Returns the same moment on every call, so the recorded text can be compared exactly.
class FixedClock : public PanelClock
{
  public:
    QDateTime Now() const override { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); }
};

// Does nothing but report a part count, which can be chosen to agree or disagree with the step
// table.
class OnePart : public SectionCodec
{
  public:
    explicit OnePart(int parts = 1) : parts_(parts) {}
    int PartCount() const override { return parts_; }
    std::vector<ds::Dataset *> TouchedDatasets(TDM &) const override { return {}; }
    void Decode(CodecContext &) override {}
    void Encode(CodecContext &, std::span<uint8_t>) override {}

  private:
    int parts_;
};

} // namespace

// A section is accepted for steps 1 to 62, once per step, and only with the part count of the step
// table. A null section is refused as well.
TEST(CodecRegistryTest, RefusesWhatTheRunnerCouldNotRun)
{
    CodecRegistry registry;
    registry.Register(13, std::make_unique<OnePart>());
    registry.Register(1, std::make_unique<OnePart>(7)); // the live status has seven parts
    registry.Register(50, std::make_unique<OnePart>(143));
    EXPECT_THROW(registry.Register(13, std::make_unique<OnePart>()), std::invalid_argument); // twice
    EXPECT_THROW(registry.Register(0, std::make_unique<OnePart>()), std::invalid_argument);  // the login
    EXPECT_THROW(registry.Register(63, std::make_unique<OnePart>()), std::invalid_argument);
    EXPECT_THROW(registry.Register(-1, std::make_unique<OnePart>()), std::invalid_argument);
    EXPECT_THROW(registry.Register(24, std::make_unique<OnePart>(15)), std::invalid_argument); // table: 16
    EXPECT_THROW(registry.Register(1, std::make_unique<OnePart>(1)), std::invalid_argument);
    EXPECT_THROW(registry.Register(14, nullptr), std::invalid_argument);
    // The steps come back in ascending order, not in the order of registration, and refused ones
    // leave no entry.
    EXPECT_EQ(registry.Steps(), (std::vector<int>{1, 13, 50}));
    EXPECT_EQ(registry.Find(24), nullptr);
}

TEST_F(CodecTest, PartOutsideTheSectionIsRefusedUnsent)
{
    UseSerial();
    // The section has parts 0 and 1, so 2 is the first number outside it. The refusal comes before
    // anything is sent, for reads and writes alike.
    EXPECT_EQ(link.codec().LogIn(kPhoneStep, 2, false), TError::DATACORRUPT);
    EXPECT_EQ(link.codec().LogIn(kPhoneStep, 2, true), TError::DATACORRUPT);
    EXPECT_EQ(link.codec().LogIn(kPhoneStep, 127, true), TError::DATACORRUPT);
    EXPECT_TRUE(panel.Requests().empty());
    EXPECT_EQ(phone->decodes, 0);
}

TEST_F(CodecTest, HooksRunInsideThePositionBracketAlsoOnFailure)
{
    UseSerial();
    auto owned = std::make_unique<Hooked>();
    // Taken before the registry becomes the owner, so the test can still set the switches and read
    // the calls.
    Hooked &hooked = *owned;
    link.Registry().Register(59, std::move(owned));
    FixedClock clock;
    link.codec().SetPanelClock(&clock);
    ds::Dataset &d = dm.CDSet_Phone;

    EXPECT_EQ(link.codec().LogIn(59, 1, false), TError::LOGINADMIN);
    EXPECT_EQ(hooked.calls, QStringList({"before held", "decode 2026-03-04T05:06:07", "after held"}));
    EXPECT_EQ(d.recNo(), 5);

    hooked.calls.clear();
    hooked.failDecode = true;
    EXPECT_EQ(link.codec().LogIn(59, 0, false), TError::DATACORRUPT);
    // AfterStep runs although Decode threw, with the controls still disabled.
    EXPECT_EQ(hooked.calls.last(), "after held");
    hooked.calls.clear();
    hooked.failBefore = true;
    EXPECT_EQ(link.codec().LogIn(59, 0, false), TError::DATACORRUPT);
    // A failure in BeforeStep skips the decoding but not AfterStep, and the record moved to 1 goes
    // back to 5.
    EXPECT_EQ(hooked.calls, QStringList({"before held", "after held"}));
    EXPECT_EQ(d.recNo(), 5);
    EXPECT_FALSE(d.controlsDisabled());
    hooked.failBefore = hooked.failDecode = false;

    // A write that the panel takes no frame for: success, nothing sent, no read instead.
    hooked.calls.clear();
    // Forgets the reads above, so the counts below cover the writes alone.
    panel.ClearRequests();
    hooked.writes = false;
    EXPECT_EQ(link.codec().LogIn(59, 1, true), TError::LOGINADMIN);
    EXPECT_TRUE(panel.Requests().empty());
    EXPECT_TRUE(hooked.calls.isEmpty());
    hooked.writes = true;
    EXPECT_EQ(link.codec().LogIn(59, 1, true), TError::LOGINADMIN);
    EXPECT_EQ(hooked.calls, QStringList({"before held", "encode", "after held"}));
    EXPECT_EQ(panel.Requests().size(), 1u);

    // The clock is a local object, so the link has to drop its pointer before the test ends. A
    // null pointer brings back a working clock of the link's own.
    link.codec().SetPanelClock(nullptr);
    EXPECT_TRUE(link.codec().panelClock().Now().isValid());
}

TEST_F(CodecTest, AShortDataReplyIsAFailedExchangeAndDecodesNothing)
{
    UseSerial();
    PanelNames({"Casa", "Oficina", "Mama", "Vecino", "Taller", "Bodega", "Guardia", "Central"});
    // All three lengths are below the 64 bytes of a part, and 63 is the nearest miss.
    for (const int length : {0, 10, 63}) {
        SCOPED_TRACE(length);
        panel.SetSection(kPhoneStep, 2, length);
        view = emu::RecordingView();
        EXPECT_EQ(link.codec().LogIn(kPhoneStep, 0, false), TError::REPLY);
        // One call leaves exactly one retry line, the same as after a request without an answer.
        EXPECT_EQ(view.allProgressLines, QStringList{"retry to send..."});
    }
    EXPECT_EQ(phone->decodes, 0);
    // Only the first 64 bytes are stored, so the extra byte does not move the second part and the
    // eighth name is still read correctly.
    panel.SetSection(kPhoneStep, 2, 65); // bytes past the part length are ignored
    EXPECT_EQ(link.codec().LogIn(kPhoneStep, 0, false), TError::LOGINADMIN);
    EXPECT_EQ(link.codec().LogIn(kPhoneStep, 1, false), TError::LOGINADMIN);
    EXPECT_EQ(NameOf(8), "Central");
}
