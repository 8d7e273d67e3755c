// The peripherals section as a codec of the section frame, over the panel emulator's
// pseudo-terminal: both parts out and back, and what a rejected read leaves behind.
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/frame.h"
#include "link/scripts.h"
#include "link/sections/peripherals.h"
#include "link/sections/sections.h"
#include "store/factorydefaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

using namespace lnk;
using emu::HexText;
using emu::Image;

namespace {

// Runs the section from the installation through the codec and real frames to the emulated panel
// and back. Set and Get move the current row of the dataset they are given, which matters for
// LEDs, as these belong to the current socket.
class PeripheralsLink : public emu::SectionLinkFixture
{
  protected:
    void SetUp() override
    {
        StartSections(PanelModelLT560, [this](CodecRegistry &r) { RegisterSections(r, dm); });
    }

    // Edits one field and posts at once, so no edit is left pending for the frame to post unless a
    // test opens one itself.
    void Set(ds::Dataset &d, int recNo, const char *field, const QVariant &value)
    {
        d.setRecNo(recNo);
        d.edit();
        d.fieldByName(QString::fromLatin1(field)).setValue(value);
        d.post();
    }
    QVariant Get(ds::Dataset &d, int recNo, const char *field)
    {
        d.setRecNo(recNo);
        return d.fieldByName(QString::fromLatin1(field)).value();
    }
};

} // namespace

// The number of parts is known both to the step table and to the codec. If they disagreed, a part
// would be skipped or asked for in vain.
TEST_F(PeripheralsLink, IsRegisteredWithTheRunnersGeometry)
{
    SectionCodec *codec = link.Registry().Find(peripherals::kPeripheralsStep);
    ASSERT_NE(codec, nullptr);
    // StepTable returns an optional, so it is checked with a fatal assertion before it is
    // dereferenced below.
    ASSERT_TRUE(StepTable(2).has_value());
    EXPECT_EQ(codec->PartCount(), StepTable(2)->parts);
    EXPECT_EQ(codec->PartLength(0), 64);
    EXPECT_EQ(codec->PartLength(1), 64);
}

// Writes both parts, changes the installation, then reads it back, so the values at the end can
// only have come from the panel.
TEST_F(PeripheralsLink, BothPartsGoOutAndComeBack)
{
    Set(dm.CDSet_Ingressi, 3, "_Nome", "PUERTA");
    Set(dm.CDSet_Uscite, 4, "_Nome", "LUZ");
    Set(dm.CDSet_Tastiere, 1, "_M1", "PUERTA");
    Set(dm.CDSet_Tastiere, 2, "_M2", "LUZ");
    Set(dm.CDSet_Tastiere, 2, "_Sound3", true);
    Set(dm.CDSet_ExpGSM, 1, "_GSM_NetworkType", "ZGPRS");
    Set(dm.CDSet_ExpUscite, 2, "_Enable", true);
    // Selects socket 3 so that the next line changes LED row 2 of that socket.
    dm.CDSet_Prese.setRecNo(3);
    Set(dm.CDSet_Leds, 2, "_Led4", true);
    // Moves away from the socket just edited; the check after the write expects to find socket 2
    // still current.
    dm.CDSet_Prese.setRecNo(2);

    ASSERT_EQ(link.codec().LogIn(2, 0, true), TError::LOGINADMIN);
    ASSERT_EQ(link.codec().LogIn(2, 1, true), TError::LOGINADMIN);
    const auto requests = panel.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The low bits of the command carry the part number and 0x80 is set on both writes: 0x80 for
    // part 0 and 0x81 for part 1.
    EXPECT_EQ(requests[0].command1, 0x80);
    EXPECT_EQ(requests[1].command1, 0x81);
    // Builds the frame again from the data the emulator extracted and compares it with the raw
    // bytes, which covers the header and trailer as well as the content.
    EXPECT_EQ(HexText(requests[1].raw), HexText(BuildFrame(requests[1].data, 2, 1, true)));
    // Keypad 3 is the panel's own: enabled with every beep.
    std::vector<uint8_t> part0 = Image("01 00 00 00 00 00 00 02 00 00 00 04 04 F0", 64, 0x00);
    // _Led4 of socket 3 is byte 28 + 2*4 + 3 = 39, and LED row 2 is bit 1.
    part0[39] = 0x02;
    EXPECT_EQ(HexText(panel.Part(2, 0)), HexText(part0));
    // Three keypads: only bytes 0..5 carry codes.
    EXPECT_EQ(HexText(panel.Part(2, 1)), HexText(Image("03 00 00 84", 64, 0x00)));
    EXPECT_EQ(dm.CDSet_Prese.recNo(), 2);

    // The installation loses what the panel holds, then reads it back.
    Set(dm.CDSet_Tastiere, 1, "_M1", "No configurada");
    Set(dm.CDSet_Tastiere, 2, "_M2", "No configurada");
    Set(dm.CDSet_Tastiere, 2, "_Sound3", false);
    Set(dm.CDSet_ExpGSM, 1, "_GSM_NetworkType", "OFF");
    Set(dm.CDSet_ExpUscite, 2, "_Enable", false);
    dm.CDSet_Prese.setRecNo(3);
    Set(dm.CDSet_Leds, 2, "_Led4", false);
    // A row the checked keys do not use. The read fills keypads 1 and 2 and must still return to
    // keypad 3; the sockets are already on row 3 from the LED edit above.
    dm.CDSet_Tastiere.setRecNo(3);

    ASSERT_EQ(link.codec().LogIn(2, 0, false), TError::LOGINADMIN);
    ASSERT_EQ(link.codec().LogIn(2, 1, false), TError::LOGINADMIN);
    EXPECT_EQ(dm.CDSet_Tastiere.recNo(), 3);
    EXPECT_EQ(dm.CDSet_Prese.recNo(), 3);
    EXPECT_EQ(Get(dm.CDSet_Tastiere, 1, "_M1").toString(), "PUERTA");
    EXPECT_EQ(Get(dm.CDSet_Tastiere, 1, "_M2").toString(), "No configurada"); // code 0: unchanged
    EXPECT_EQ(Get(dm.CDSet_Tastiere, 2, "_M2").toString(), "LUZ");
    EXPECT_TRUE(Get(dm.CDSet_Tastiere, 2, "_Sound3").toBool());
    EXPECT_EQ(Get(dm.CDSet_ExpGSM, 1, "_GSM_NetworkType").toString(), "ZGPRS");
    EXPECT_TRUE(Get(dm.CDSet_ExpUscite, 2, "_Enable").toBool());
    // Socket 3 must be current again before its LED rows are read. This is set here explicitly and
    // does not rely on the check above.
    dm.CDSet_Prese.setRecNo(3);
    EXPECT_TRUE(Get(dm.CDSet_Leds, 2, "_Led4").toBool());
}

// Two ways for a read to fail: a reply with a code that cannot be decoded, and a reply that
// carries a status in place of data. Both end as DATACORRUPT and change no field.
TEST_F(PeripheralsLink, GsmCodePastItsListFailsTheStepWithTheDatasetsInBrowse)
{
    // 0F in byte 7 would enable all four output expansions, so finding the first still off proves
    // that decoding stopped before that group.
    panel.SetPart(2, 0, Image("03 00 00 00 00 00 00 0F", 64, 0x00));
    dm.CDSet_ExpGSM.setRecNo(1);
    dm.CDSet_ExpGSM.edit(); // a pending edit is posted by the frame first
    dm.CDSet_ExpGSM.fieldByName("_GSM_NetworkType").setString("Z3G");

    EXPECT_EQ(link.codec().LogIn(2, 0, false), TError::DATACORRUPT);
    // Covers datasets from every group the section handles, since a failure must not leave any of
    // them in edit state or with disabled controls.
    for (ds::Dataset *d : {&dm.CDSet_ExpGSM, &dm.CDSet_ExpUscite, &dm.CDSet_Tastiere, &dm.CDSet_Prese,
                           &dm.CDSet_Leds, &dm.CDSet_Ingressi}) {
        EXPECT_EQ(d->state(), ds::DatasetState::Browse) << d->name().toStdString();
        EXPECT_FALSE(d->controlsDisabled()) << d->name().toStdString();
    }
    // The value typed before the read was posted and stays; the failed decode does not undo it.
    EXPECT_EQ(Get(dm.CDSet_ExpGSM, 1, "_GSM_NetworkType").toString(), "Z3G");
    EXPECT_FALSE(Get(dm.CDSet_ExpUscite, 1, "_Enable").toBool());

    // A status reply to a read decodes nothing.
    panel.SetPart(2, 0, Image("01 00 00 00 00 00 00 0F", 64, 0x00));
    panel.Inject({emu::FaultKind::Status, 2, 1, 0x00});
    EXPECT_EQ(link.codec().LogIn(2, 0, false), TError::DATACORRUPT);
    // This image is valid and would have changed the text to ZGPRS, so Z3G shows that the stored
    // part was not decoded.
    EXPECT_EQ(Get(dm.CDSet_ExpGSM, 1, "_GSM_NetworkType").toString(), "Z3G");
}
