// The user sections (24, 27, 28) over the panel emulator: names by model, types by their letters,
// and the codes with the installer and reset codes in both code-length modes.
#include "test_users_fixture.h"

#include "emulator/recordingtrace.h"
#include "link/sections/users.h"
#include "store/picklists.h"
#include "store/storehooks.h"

#include <gtest/gtest.h>

using namespace lnk;
using emu::Hex;
using emu::HexText;
using emu::Image;

namespace {

// Runs the user sections part by part through the link codec: reads take their bytes from images
// loaded into the emulated panel and end in the user records, and writes are judged by the data
// the panel received. Names are stored only after the last part, so a read test has to go through
// the parts in order. The code section also carries the installer and reset codes behind the
// users; a read sets the code-length mode from them, and a write may replace an invalid one in the
// installation. The model fixtures repeat the setup with other user counts, which changes the
// parts that carry names and codes.
class UserSections : public usertest::SectionLink
{
  protected:
    std::vector<uint8_t> WritePart(int step, int part)
    {
        // Not fatal, because the function returns a value; after a failed login the bytes returned
        // are those of the last write request the panel has seen.
        EXPECT_EQ(link.codec().LogIn(step, uint8_t(part), true), TError::LOGINADMIN) << step << " " << part;
        return LastWriteData();
    }
    // Reads every part of a section whose image is `image` (parts of `length` bytes).
    TError ReadAll(int step, const std::vector<uint8_t> &image, int length)
    {
        // The image must be a whole number of parts: 1024 bytes of 64 give 16, and 396 bytes of 36
        // give 11. All parts are in the panel before the first one is read.
        const int parts = int(image.size()) / length;
        for (int p = 0; p < parts; ++p)
            panel.SetPart(step, p,
                          std::vector<uint8_t>(image.begin() + p * length, image.begin() + (p + 1) * length));
        for (int p = 0; p < parts; ++p) {
            const TError r = link.codec().LogIn(step, uint8_t(p), false);
            if (r != TError::LOGINADMIN) return r;
        }
        return TError::LOGINADMIN;
    }
    void WriteAll(int step)
    {
        const int parts = link.Registry().Find(step)->PartCount();
        // ASSERT leaves only this helper, not the test that called it; the test goes on, marked as
        // failed.
        for (int p = 0; p < parts; ++p)
            ASSERT_EQ(link.codec().LogIn(step, uint8_t(p), true), TError::LOGINADMIN) << p;
    }
    QString Code(int n) { return Value(dm.CDSet_Utenti, n, "_Codice").toString(); }
    void SetCodes(const QString &code)
    {
        // Users are addressed by record position from 1, and their number depends on the model: 32
        // on model 1, 64 on model 3.
        for (int u = 1; u <= dm.CDSet_Utenti.recordCount(); ++u)
            SetRow(dm.CDSet_Utenti, u, {{"_Codice", code}});
    }
};

// The test framework builds a fixture without arguments, so the model is part of the type. This
// SetUp replaces the inherited one, which would start the LT560 model.
template <int Model> class UserSectionsOf : public UserSections
{
  protected:
    void SetUp() override { Start(Model); }
};
using UserSectionsModel0 = UserSectionsOf<0>;
using UserSectionsModel1 = UserSectionsOf<1>;
using UserSectionsModel3 = UserSectionsOf<3>;

// A recorder of the store's warnings, with a transfer under way.
struct BusyHooks : StoreHooks
{
    // Reporting a transfer makes the store accept the same code for two users without a warning,
    // as happens while the codes of a panel come in.
    bool transferBusy() const override { return true; }
    void warn(const QString &text) override { warnings << text; }
    QStringList warnings;
};

} // namespace

TEST_F(UserSections, RegistersEachSectionWithItsGeometry)
{
    const struct
    {
        int step, parts, length;
        // The filler stands for an empty place and differs by section: zero for names, a space for
        // types and "-" for codes. The 11 parts of 36 bytes in step 28 make 66 codes of six bytes,
        // 64 users and two more.
        uint8_t filler;
    } table[] = {{24, 16, 64, 0x00}, {27, 1, 64, 0x20}, {28, 11, 36, 0x2D}};
    for (const auto &row : table) {
        SectionCodec *codec = link.Registry().Find(row.step);
        ASSERT_NE(codec, nullptr) << row.step;
        EXPECT_EQ(codec->PartCount(), row.parts) << row.step;
        EXPECT_EQ(codec->PartLength(0), row.length) << row.step;
        EXPECT_EQ(codec->Filler(), row.filler) << row.step;
        // The emulator was set up from the registry, so this also shows that it answers with the
        // sizes the codecs expect.
        EXPECT_EQ(panel.PartLength(row.step), row.length) << row.step;
        EXPECT_EQ(panel.PartCount(row.step), row.parts) << row.step;
    }
}

TEST_F(UserSections, NamesSkipZeroBytesAndFillWholeSlots)
{
    std::vector<uint8_t> image(1024, 0x00);
    // The zero inside the slot is skipped and the "C" behind it still counts, so the name is "ABC"
    // and does not end at "AB".
    const std::vector<uint8_t> first = Hex("41 42 00 43");
    std::copy(first.begin(), first.end(), image.begin());
    const QByteArray full = "ABCDEFGHIJKLMNOP"; // a whole slot, then the next user's name
    std::copy(full.begin(), full.end(), image.begin() + 16);
    image[32] = 'Q';
    // User n starts at 16 * (n - 1), so the last one is at byte 1008. The byte is taken as
    // Latin-1, where 0xD1 is the code of the character itself.
    image[63 * 16] = 0xD1; // Ñ, user 64
    ASSERT_EQ(ReadAll(24, image, 64), TError::LOGINADMIN);
    EXPECT_EQ(Value(dm.CDSet_Utenti, 1, "_Nome").toString(), "ABC");
    EXPECT_EQ(Value(dm.CDSet_Utenti, 2, "_Nome").toString(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Value(dm.CDSet_Utenti, 3, "_Nome").toString(), "Q");
    EXPECT_EQ(Value(dm.CDSet_Utenti, 4, "_Nome").toString(), "");
    EXPECT_EQ(Value(dm.CDSet_Utenti, 64, "_Nome").toString(), QString(QChar(0xD1)));

    // A character above U+00FF goes out as the low byte of its code.
    SetRow(dm.CDSet_Utenti, 5, {{"_Nome", QString::fromUtf8("€URO")}});
    EXPECT_EQ(HexText(WritePart(24, 1)), HexText(Image("AC 55 52 4F", 64, 0x00)));
    // User 1 goes out closed up as 41 42 43, without the gap it was read with, and user 2 runs
    // straight into the "Q" of user 3.
    EXPECT_EQ(HexText(WritePart(24, 0)), HexText(Image("41 42 43 00 00 00 00 00 00 00 00 00 00 00 00 00 "
                                                       "41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50 51",
                                                       64, 0x00)));
}

TEST_F(UserSections, NamesReadBeforeTheLastPartStoreNothing)
{
    SetRow(dm.CDSet_Utenti, 1, {{"_Nome", "ANA"}});
    // 0x42 would turn the name of user 1 into "B", so a section that stored part by part would be
    // caught at once.
    panel.SetPart(24, 0, Image("42", 64, 0));
    for (int p = 0; p < 15; ++p)
        ASSERT_EQ(link.codec().LogIn(24, uint8_t(p), false), TError::LOGINADMIN);
    EXPECT_EQ(Value(dm.CDSet_Utenti, 1, "_Nome").toString(), "ANA");
    // The last part now fails. The 15 good parts before it must be dropped with it, not stored as
    // half a list.
    panel.Inject({emu::FaultKind::Status, 24, 1, 0x83});
    EXPECT_NE(link.codec().LogIn(24, 15, false), TError::LOGINADMIN);
    EXPECT_EQ(Value(dm.CDSet_Utenti, 1, "_Nome").toString(), "ANA");
}

// Which parts carry names: parts 0..7 on a 32-user model, all on a 64-user one, none on model 0.
TEST_F(UserSectionsModel1, ThirtyTwoUserModelWritesNamesInTheFirstEightParts)
{
    // Makes sure that the fixture has really installed the other model; the byte checks below
    // would say little on the default one.
    ASSERT_EQ(dm.GetSystemType(), 1);
    for (int u = 1; u <= dm.CDSet_Utenti.recordCount(); ++u)
        SetRow(dm.CDSet_Utenti, u, {{"_Nome", "U"}});
    // User 32 is the last name of part 7: 4 * 7 users come before it in the other parts and three
    // slots of 16 bytes in this one.
    EXPECT_EQ(WritePart(24, 7)[48], 'U');
    EXPECT_EQ(HexText(WritePart(24, 8)), HexText(Image("", 64, 0x00)));
    EXPECT_EQ(HexText(WritePart(24, 15)), HexText(Image("", 64, 0x00)));
}

TEST_F(UserSectionsModel3, SixtyFourUserModelWritesNamesInEveryPart)
{
    ASSERT_EQ(dm.CDSet_Utenti.recordCount(), 64);
    // User 33 opens part 8, the first part that stays empty on a 32-user model, and user 64 has
    // the last slot of part 15.
    SetRow(dm.CDSet_Utenti, 33, {{"_Nome", "X"}});
    SetRow(dm.CDSet_Utenti, 64, {{"_Nome", "Z"}});
    EXPECT_EQ(WritePart(24, 8)[0], 'X');
    EXPECT_EQ(WritePart(24, 15)[48], 'Z');
}

TEST_F(UserSectionsModel0, ModelZeroWritesEveryNamePartEmpty)
{
    // The name exists in the store, so the empty part comes from the model and not from missing
    // data.
    SetRow(dm.CDSet_Utenti, 1, {{"_Nome", "ANA"}});
    EXPECT_EQ(HexText(WritePart(24, 0)), HexText(Image("", 64, 0x00)));
}

TEST_F(UserSections, TypesTravelAsTheirLetters)
{
    const PickList &items = UserPrivilegeList();
    ASSERT_EQ(items.count(), 8);
    std::vector<uint8_t> image(64, 0x58); // "X" is no type
    // Letter i belongs to entry i of the privilege list, and the space at index 0 stands for no
    // type. A change in the order of the list would break this pairing.
    const char *letters = " IRMUPCH";
    for (int i = 0; i < 8; ++i)
        image[std::size_t(i)] = uint8_t(letters[i]);
    image[8] = 'm'; // letters are exact on read
    ASSERT_EQ(ReadAll(27, image, 64), TError::LOGINADMIN);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Value(dm.CDSet_Utenti, i + 1, "_TipolUtenti").toString(), items.at(i)) << i;
    EXPECT_EQ(Value(dm.CDSet_Utenti, 9, "_TipolUtenti").toString(), "No Configurado");
    // A byte that is no known letter is read as the unconfigured type; it does not keep the type
    // the user had.
    EXPECT_EQ(Value(dm.CDSet_Utenti, 10, "_TipolUtenti").toString(), "No Configurado");

    // The texts on the write side are matched more loosely than the letters on the read side:
    // "master" still gives 0x4D, where a lower-case "m" from the panel was refused.
    SetRow(dm.CDSet_Utenti, 1, {{"_TipolUtenti", "master"}}); // letter case ignored
    SetRow(dm.CDSet_Utenti, 2, {{"_TipolUtenti", "Jefe"}});   // in no list
    SetRow(dm.CDSet_Utenti, 3, {{"_TipolUtenti", items.at(7)}});
    const std::vector<uint8_t> out = WritePart(27, 0);
    ASSERT_EQ(out.size(), 64u);
    // The second byte is the space for the unknown "Jefe". The fourth comes from the read above,
    // where user 4 got the letter "M".
    EXPECT_EQ(HexText(std::span(out).first(4)), "4D 20 48 4D");
    EXPECT_EQ(out[63], 0x20);
}

TEST_F(UserSections, CodesReadDigitsGapsAndRejects)
{
    // Both start with values that appear nowhere in the image, so the checks below show that the
    // read has replaced them.
    SetInstallation("_PswInstallatore", "111111");
    SetInstallation("_PswReset", "222222");
    std::vector<uint8_t> image(396, 0x2D);
    const std::vector<uint8_t> codes =
        Hex("31 32 00 34 00 00  31 32 33 34 2D 2D  39 38 37 36 35 34  31 41 32 33 34 35");
    // User 1 has zero bytes, which become gaps, so "12-4--" is kept. User 2 has digits followed by
    // 0x2D and user 4 the letter 0x41; both lose the whole code and not just the odd byte.
    std::copy(codes.begin(), codes.end(), image.begin());
    // Six-digit installer and reset codes.
    const std::vector<uint8_t> tail = Hex("35 35 35 35 35 35 36 36 36 36 36 36");
    // Behind 64 users of six bytes each: 64 * 6 = 384, the installer code first and the reset code
    // six bytes later.
    std::copy(tail.begin(), tail.end(), image.begin() + 384);
    // Set to the opposite of what the panel holds, so that the 0 below must come from the
    // six-digit codes.
    SetCodeMode(1);
    ASSERT_EQ(ReadAll(28, image, 36), TError::LOGINADMIN);
    EXPECT_EQ(Code(1), "12-4--");
    EXPECT_EQ(Code(2), "------");
    EXPECT_EQ(Code(3), "987654");
    EXPECT_EQ(Code(4), "------");
    EXPECT_EQ(Code(64), "------");
    EXPECT_EQ(CodeMode(), 0);
    EXPECT_EQ(Installation("_PswInstallatore"), "555555");
    EXPECT_EQ(Installation("_PswReset"), "666666");

    // Four-digit codes: the installer and reset codes are taken too, and the mode becomes 1.
    const std::vector<uint8_t> four = Hex("31 32 33 34 00 00 34 33 32 31 00 00");
    // Two zero bytes at the end mark a four-digit code. That length alone tells the read which
    // mode the panel uses.
    std::copy(four.begin(), four.end(), image.begin() + 384);
    ASSERT_EQ(ReadAll(28, image, 36), TError::LOGINADMIN);
    EXPECT_EQ(CodeMode(), 1);
    EXPECT_EQ(Installation("_PswInstallatore"), "1234");
    EXPECT_EQ(Installation("_PswReset"), "4321");

    // A code that is neither leaves the stored one.
    const std::vector<uint8_t> bad = Hex("31 32 2D 34 00 00 34 33 00 31 00 00");
    std::copy(bad.begin(), bad.end(), image.begin() + 384);
    ASSERT_EQ(ReadAll(28, image, 36), TError::LOGINADMIN);
    EXPECT_EQ(Installation("_PswInstallatore"), "1234");
    EXPECT_EQ(Installation("_PswReset"), "4321");
}

TEST_F(UserSections, CodeWritesByModeInstallerAndResetLength)
{
    // A code that does not fit is replaced by 528374 for the installer and 461730 for reset, cut
    // to four digits in mode 1. Mode 1 treats the two differently when they have six digits: the
    // reset code 654321 is kept and sent as 6543, while the installer code 123456 becomes 5283.
    struct Row
    {
        int mode;
        const char *installer, *reset;
        const char *sentInstaller, *sentReset; // bytes 24..35 of the parts that carry them
        const char *keptInstaller, *keptReset; // in the installation afterwards
    };
    // Each code is checked on its own: a valid one is never replaced because the other is not.
    const Row table[] = {
        {0, "123456", "654321", "31 32 33 34 35 36", "36 35 34 33 32 31", "123456", "654321"},
        {0, "12345", "654321", "35 32 38 33 37 34", "36 35 34 33 32 31", "528374", "654321"},
        {0, "1234", "65432", "35 32 38 33 37 34", "34 36 31 37 33 30", "528374", "461730"},
        {0, "123456", "6543", "31 32 33 34 35 36", "34 36 31 37 33 30", "123456", "461730"},
        {0, "12a456", "654321", "35 32 38 33 37 34", "36 35 34 33 32 31", "528374", "654321"},
        {1, "1234", "654321", "31 32 33 34 00 00", "36 35 34 33 00 00", "1234", "654321"},
        {1, "1234", "6543", "31 32 33 34 00 00", "36 35 34 33 00 00", "1234", "6543"},
        {1, "123456", "6543", "35 32 38 33 00 00", "36 35 34 33 00 00", "5283", "6543"},
        {1, "1234", "65", "31 32 33 34 00 00", "34 36 31 37 00 00", "1234", "4617"},
        {1, "", "", "35 32 38 33 00 00", "34 36 31 37 00 00", "5283", "4617"},
    };
    SetCodes("987654");
    for (const Row &row : table) {
        SCOPED_TRACE(std::string(row.installer) + " / " + row.reset + " mode " + std::to_string(row.mode));
        SetCodeMode(row.mode);
        // Set again for each row, because the write before may have put a replacement into the
        // installation.
        SetInstallation("_PswInstallatore", QString::fromLatin1(row.installer));
        SetInstallation("_PswReset", QString::fromLatin1(row.reset));
        // 64 users: the codes travel in slots 65 and 66 of part 10 only.
        const std::vector<uint8_t> part5 = WritePart(28, 5);
        const std::vector<uint8_t> part10 = WritePart(28, 10);
        // In mode 1 the users' codes are cut as well: 987654 goes out as 9876 and two zero bytes.
        const std::string user = row.mode == 1 ? "39 38 37 36 00 00" : "39 38 37 36 35 34";
        EXPECT_EQ(HexText(part5),
                  HexText(Hex(user + " " + user + " " + user + " " + user + " " + user + " " + user)));
        EXPECT_EQ(HexText(part10), HexText(Hex(user + " " + user + " " + user + " " + user + " " +
                                               row.sentInstaller + " " + row.sentReset)));
        // The write also changes the store: a replacement that was sent is kept in the
        // installation, so both sides hold the same code afterwards.
        EXPECT_EQ(Installation("_PswInstallatore"), row.keptInstaller);
        EXPECT_EQ(Installation("_PswReset"), row.keptReset);
    }
}

TEST_F(UserSections, FourDigitModeSendsOnlyTheFirstFourDigitsOfEachCode)
{
    SetCodeMode(1);
    SetRow(dm.CDSet_Utenti, 1, {{"_Codice", "1234--"}});
    SetRow(dm.CDSet_Utenti, 2, {{"_Codice", "1234"}});
    // A code that is too short is filled with 0x2D up to four places, and the two zero bytes
    // follow after that.
    SetRow(dm.CDSet_Utenti, 3, {{"_Codice", "12"}});
    const std::vector<uint8_t> part0 = WritePart(28, 0);
    // A code of four digits ends in two 0 bytes as well, so that it reads back as itself.
    EXPECT_EQ(HexText(std::span(part0).first(18)), "31 32 33 34 00 00 31 32 33 34 00 00 31 32 2D 2D 00 00");
}

TEST_F(UserSectionsModel1, ThirtyTwoUserModelSendsTheCodesInEveryPartFromFive)
{
    ASSERT_EQ(dm.CDSet_Utenti.recordCount(), 32);
    SetCodes("987654");
    SetCodeMode(0);
    SetInstallation("_PswInstallatore", "123456");
    // Too short for mode 0, so the replacement 461730 must show up in the parts and in the
    // installation.
    SetInstallation("_PswReset", "65");
    const std::string user = "39 38 37 36 35 34";
    const std::string codes = "31 32 33 34 35 36 34 36 31 37 33 30";
    // Part 5: users 31 and 32, slots 33 and 34 stay "-", the codes in bytes 24..35.
    EXPECT_EQ(HexText(WritePart(28, 5)),
              HexText(Hex(user + " " + user + " 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D 2D " + codes)));
    // No users are left for these parts: their first 24 bytes are filler, and the same two codes
    // are repeated at the end of each.
    for (int p = 6; p <= 10; ++p)
        EXPECT_EQ(HexText(WritePart(28, p)), HexText(Image("", 24, 0x2D)) + " " + codes) << p;
    // Part 4 holds users 25 to 30 and is full, so the codes must not appear in it.
    EXPECT_EQ(HexText(WritePart(28, 4)),
              HexText(Hex(user + " " + user + " " + user + " " + user + " " + user + " " + user)));
    EXPECT_EQ(Installation("_PswInstallatore"), "123456");
    EXPECT_EQ(Installation("_PswReset"), "461730");
}

TEST_F(UserSections, FourDigitWriteReadWriteKeepsThePanelCodes)
{
    emu::RecordingTrace trace;
    // Connected before the first transfer, so that the lines cover both directions of all
    // exchanges in the test.
    link.SetTrace(&trace);
    BusyHooks hooks;
    dm.setHooks(&hooks);

    SetCodeMode(1);
    SetCodes("----");
    SetRow(dm.CDSet_Utenti, 1, {{"_Codice", "4455"}});
    SetRow(dm.CDSet_Utenti, 2, {{"_Codice", "4455"}}); // the same code twice: no warning in a transfer
    SetInstallation("_PswInstallatore", "8642");
    SetInstallation("_PswReset", "1357");
    WriteAll(28);
    // A copy of what the panel holds after the first write; the bytes of the second write are
    // compared with it at the end.
    std::vector<std::vector<uint8_t>> first;
    for (int p = 0; p < 11; ++p)
        first.push_back(panel.Part(28, p));

    // The installation forgets its codes; the read brings them back from the panel.
    SetInstallation("_PswInstallatore", "999999");
    SetInstallation("_PswReset", "999999");
    SetCodes("------");
    // Mode and codes are both wrong now. The read has to recover the mode from the two zero bytes
    // of the codes before they can be taken as four digits.
    SetCodeMode(0);
    for (int p = 0; p < 11; ++p)
        ASSERT_EQ(link.codec().LogIn(28, uint8_t(p), false), TError::LOGINADMIN) << p;
    EXPECT_EQ(CodeMode(), 1);
    EXPECT_EQ(Installation("_PswInstallatore"), "8642");
    EXPECT_EQ(Installation("_PswReset"), "1357");
    // The stored form has six places, so "4455" comes back as "4455--". The second write must
    // still send it as 34 34 35 35 00 00.
    EXPECT_EQ(Code(1), "4455--");
    EXPECT_EQ(Code(2), "4455--");
    EXPECT_EQ(Code(3), "------"); // "----" went out as four "-": no code
    EXPECT_TRUE(hooks.warnings.isEmpty()) << hooks.warnings.join(u'|').toStdString();

    // The second write sends the same bytes.
    WriteAll(28);
    const std::vector<uint8_t> part0 = panel.Part(28, 0), part10 = panel.Part(28, 10);
    EXPECT_EQ(HexText(std::span(part0).first(12)), "34 34 35 35 00 00 34 34 35 35 00 00");
    EXPECT_EQ(HexText(std::span(part10).subspan(24)), "38 36 34 32 00 00 31 33 35 37 00 00");
    for (int p = 0; p < 11; ++p)
        EXPECT_EQ(HexText(panel.Part(28, p)), HexText(first[std::size_t(p)])) << p;

    // No code digit ever reached the trace: every DATA byte of step 28 is masked both ways.
    int dataLines = 0;
    for (const QString &line : trace.lines) {
        if (!line.startsWith(QStringLiteral("DATA:"))) continue;
        ++dataLines;
        EXPECT_TRUE(line.contains(QStringLiteral("Hex:  **"))) << line.toStdString();
    }
    // 36 * 22 is what two passes over 11 parts of 36 bytes give at one line for each byte. The
    // test makes three passes, so more lines than that show that the read was traced as well as
    // the writes.
    EXPECT_GT(dataLines, 36 * 22);
    EXPECT_FALSE(trace.lines.join(u'\n').contains(QStringLiteral("Hex:  38"))); // '8' of 8642
    // The hooks object is local to the test, so the data module must let go of it before it is
    // destroyed.
    dm.setHooks(nullptr);
}
