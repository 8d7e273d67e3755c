/*
 * Carries user names (24), user types (27) and access codes (28) between the data module and the
 * link. Names and codes span several parts: decoding collects them in the scratch area and touches
 * the tables only when the last part arrives, so that part has to come last. Encoding builds each
 * part on its own from the user rows and the system type, over a filler chosen by step. Code
 * length is a setting shared by both directions: decoding derives it from the installer code and
 * stores it, and encoding reads it back.
 */
#include "link/sections/users.h"

#include "dataset/dataset.h"
#include "link/sections/sectioncodes.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"

#include <algorithm>
#include <memory>

namespace lnk::users {

namespace {

using Bytes = std::span<const uint8_t>;

// 16 parts of 64 bytes hold 64 names of 16 bytes, four to a part.
constexpr int kNameParts = 16;
constexpr int kNameLength = 64;
constexpr std::size_t kNameSlot = 16;
constexpr int kNamesPerPart = 4;

constexpr int kTypeLength = 64;
constexpr uint8_t kNoType = 0x20;

// 11 parts of 36 bytes make 396: 64 user codes of six bytes (384), then the installer and reset
// codes.
constexpr int kCodeParts = 11;
constexpr int kCodeLength = 36;
constexpr std::size_t kCodeSlot = 6;
constexpr int kCodesPerPart = 6;
constexpr int kMaxUsers = 64;
constexpr std::size_t kInstallerAt = 384; // installer code in the gathered section
constexpr std::size_t kResetAt = 390;     // reset code in the gathered section
// The same two codes counted from the start of their part: in part 10, the last, 10 * 36 + 24 =
// 384 and 10 * 36 + 30 = 390. These must change together with the gathered offsets.
constexpr std::size_t kPartInstallerAt = 24;
constexpr std::size_t kPartResetAt = 30;
constexpr uint8_t kDash = 0x2D;

// In this field 1 means four-digit codes and 0 means six-digit codes.
const QString Lunghezza = QStringLiteral("_Lunghezza_codici");
const QString PswInstallatore = QStringLiteral("_PswInstallatore");
const QString PswReset = QStringLiteral("_PswReset");

bool IsDigit(uint8_t b)
{
    return b >= '0' && b <= '9';
}

bool AllDigits(Bytes bytes)
{
    // The test for empty is needed because all_of is true on an empty range.
    return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), IsDigit);
}

QString DigitText(Bytes bytes)
{
    QString text;
    for (uint8_t b : bytes)
        text += QChar(char16_t(b));
    return text;
}

// Copies this part's reply, as far as the panel sent it, into its slot of the scratch area; the
// rest of the slot is cleared.
void StorePart(CodecContext &ctx, std::size_t length)
{
    ctx.StorePart(length);
}

int Id(ds::Dataset &d)
{
    return d.fieldByName(QStringLiteral("_ID")).asInteger();
}

// ---- 24: names ---------------------------------------------------------------------------------

void DecodeNames(TDM &dm, Bytes section)
{
    ds::Dataset &users = dm.CDSet_Utenti;
    EditEachRecord(users, [&](int n) {
        // Rows past the 64th have no slot in the section and keep their name.
        if (n > kMaxUsers) return;
        users.fieldByName(QStringLiteral("_Nome"))
            .setString(SlotTextSkippingZeros(section, std::size_t(n - 1) * kNameSlot, kNameSlot));
    });
}

// Models limited to 32 users send names in the first 8 parts only, 8 * 4 = 32; their other parts
// stay zero. The model lists here and in UserSlots need to agree.
bool NamesInPart(int model, int part)
{
    switch (model) {
    case 1:
    case 2:
    case 4:
    case 5:
        return part < 8;
    case 3:
    case 6:
    case 7:
    case 8:
        return true;
    default:
        return false; // no known model: every part goes out empty
    }
}

void EncodeNames(TDM &dm, int model, int part, std::span<uint8_t> out)
{
    if (!NamesInPart(model, part)) return;
    ds::Dataset &users = dm.CDSet_Utenti;
    for (int i = 0; i < kNamesPerPart; ++i) {
        // Rows are found by position: part 3 with i = 2 is row 15. A missing row leaves its slot
        // zero, and the later slots are still tried.
        if (!GoToRecord(users, part * kNamesPerPart + i + 1)) continue;
        PutSlotText(out, std::size_t(i) * kNameSlot, kNameSlot,
                    users.fieldByName(QStringLiteral("_Nome")).asString());
    }
}

// ---- 27: types ---------------------------------------------------------------------------------

void DecodeTypes(TDM &dm, Bytes reply)
{
    ds::Dataset &users = dm.CDSet_Utenti;
    EditEachRecord(users, [&](int) {
        // The byte is chosen by _ID, not by row position, and a row with an _ID below 1 is left
        // alone.
        const int id = Id(users);
        if (id < 1) return;
        const std::optional<uint8_t> b = ByteAt(reply, std::size_t(id - 1));
        if (!b) return;
        const std::optional<QString> item = FixedLetterText(UserPrivilegeList(), kPrivilegeLetters, *b);
        // A missing byte keeps the stored type, but a byte that matches no privilege letter sets
        // the first item of the list.
        users.fieldByName(QStringLiteral("_TipolUtenti")).setString(item.value_or(UserPrivilegeList().at(0)));
    });
}

void EncodeTypes(TDM &dm, std::span<uint8_t> out)
{
    ds::Dataset &users = dm.CDSet_Utenti;
    const int count = users.recordCount();
    for (int n = 1; n <= count; ++n) {
        users.setRecNo(n);
        PutByte(out, std::size_t(n - 1),
                FixedLetterCode(UserPrivilegeList(), kPrivilegeLetters,
                                users.fieldByName(QStringLiteral("_TipolUtenti")).asString(), kNoType));
    }
}

// ---- 28: codes ---------------------------------------------------------------------------------

// The one row of the miscellaneous parameters, or nothing when the installation has none.
ds::Dataset *ParVari(TDM &dm)
{
    ds::Dataset &d = dm.CDSet_ParVari;
    if (!d.active() || d.isEmpty()) return nullptr;
    d.first();
    return &d;
}

bool FourDigitMode(TDM &dm)
{
    ds::Dataset *p = ParVari(dm);
    // Without a parameters row the mode counts as six digits.
    return p && p->fieldByName(Lunghezza).asInteger() == 1;
}

void SetInstallationText(TDM &dm, const QString &field, const QString &value)
{
    ds::Dataset &master = dm.CDSet_Tarnovelle;
    // An unchanged value is not posted, so reading the same codes again leaves the installation
    // row untouched.
    if (master.fieldByName(field).asString() == value) return;
    master.edit();
    master.fieldByName(field).setString(value);
    master.post();
}

// The code length is not sent as such; it is worked out from bytes 388 and 389, the end of the
// installer code. 31 32 33 34 00 00 means four digits, and 31 32 33 34 35 36 means six. Missing
// bytes count as 0.
void DecodeCodes(TDM &dm, Bytes section)
{
    // Six-digit codes fill the installer code's six bytes; four-digit codes leave its last two 0.
    const bool fourDigits = ByteAt(section, kInstallerAt + 4).value_or(0) == 0 &&
                            ByteAt(section, kInstallerAt + 5).value_or(0) == 0;
    if (ds::Dataset *p = ParVari(dm)) {
        p->edit();
        p->fieldByName(Lunghezza).setInteger(fourDigits ? 1 : 0);
        p->post();
    }

    ds::Dataset &users = dm.CDSet_Utenti;
    EditEachRecord(users, [&](int n) {
        if (n > kMaxUsers) return;
        users.fieldByName(QStringLiteral("_Codice"))
            .setString(CodeText(SubArea(section, std::size_t(n - 1) * kCodeSlot, kCodeSlot)));
    });

    // The installer and reset codes are taken when they are whole codes of the mode read: six digits,
    // or four digits and two 0 bytes.
    const auto take = [&](std::size_t at, const QString &field) {
        const Bytes code = SubArea(section, at, kCodeSlot);
        if (code.size() != kCodeSlot) return;
        // Six digits are accepted without asking the mode, so a six-digit reset code is kept whole
        // in four-digit mode too. Anything that fits neither form leaves the stored code as it is.
        if (AllDigits(code))
            SetInstallationText(dm, field, DigitText(code));
        else if (fourDigits && AllDigits(code.first(4)) && code[4] == 0 && code[5] == 0)
            SetInstallationText(dm, field, DigitText(code.first(4)));
    };
    take(kInstallerAt, PswInstallatore);
    take(kResetAt, PswReset);
}

// The installer and reset codes to send, after putting a factory default in place of each code the
// mode cannot send (each code on its own).
struct PanelCodes
{
    QString installer;
    QString reset;
};

// Encoding can change data here: a replaced code is also written to the installation, so that what
// is stored matches what the panel receives. In four-digit mode the installer code must be exactly
// four characters, while the reset code may be longer.
PanelCodes CheckedCodes(TDM &dm, bool fourDigits)
{
    const FactoryDefaults &defaults = dm.factoryDefaults();
    ds::Dataset &master = dm.CDSet_Tarnovelle;
    QString installer = master.fieldByName(PswInstallatore).asString();
    QString reset = master.fieldByName(PswReset).asString();
    if (fourDigits) {
        if (!IsCode(installer, 4)) {
            installer = defaults.FourDigitInstallerCode();
            SetInstallationText(dm, PswInstallatore, installer);
        }
        // The first four characters of the reset code are sent.
        if (!IsCode(reset.left(4), 4)) {
            // Only a replaced reset code is stored in four characters. A stored 123456 is valid
            // here, stays whole, and goes out as 1234.
            reset = defaults.ResetCode().left(4);
            SetInstallationText(dm, PswReset, reset);
        }
    } else {
        if (!IsCode(installer, 6)) {
            installer = defaults.InstallerCode();
            SetInstallationText(dm, PswInstallatore, installer);
        }
        if (!IsCode(reset, 6)) {
            reset = defaults.ResetCode();
            SetInstallationText(dm, PswReset, reset);
        }
    }
    return {installer, reset};
}

// The code must have at least `digits` characters, since at(k) does not allow an index past the
// end; the rest of the six bytes become 0.
void PutCode(std::span<uint8_t> out, std::size_t at, const QString &code, int digits)
{
    for (int k = 0; k < 6; ++k) {
        const uint8_t b = k < digits ? uint8_t(code.at(k).unicode() & 0xFF) : 0x00;
        PutByte(out, at + std::size_t(k), b);
    }
}

void EncodeCodes(TDM &dm, int model, int part, std::span<uint8_t> out)
{
    const bool fourDigits = FourDigitMode(dm);
    const int limit = UserSlots(model);
    ds::Dataset &users = dm.CDSet_Utenti;
    bool panelCodes = false;
    for (int i = 0; i < kCodesPerPart; ++i) {
        // Slots run on across the parts: part 5 covers 31 to 36. With a limit of 32, its first two
        // places are users and the other four lie beyond the limit.
        const int slot = part * kCodesPerPart + i + 1;
        if (slot > limit) {
            panelCodes = true;
            continue;
        }
        if (!GoToRecord(users, slot)) continue; // no such user: the slot stays "-"
        const QString code = users.fieldByName(QStringLiteral("_Codice")).asString();
        // Longer text is cut at six characters so that it cannot run into the next user's slot;
        // shorter text leaves the filler behind it.
        const int length = std::min<int>(int(code.size()), int(kCodeSlot));
        const std::size_t at = std::size_t(i) * kCodeSlot;
        for (int k = 0; k < length; ++k)
            PutByte(out, at + std::size_t(k), uint8_t(code.at(k).unicode() & 0xFF));
        // Four-digit codes leave the slot's last two bytes 0, whatever the stored text's length: a
        // four-digit code sent with two "-" would read back as no code at all.
        if (fourDigits) FillRange(out, at + 4, 2, 0x00);
    }
    // Parts that hold only user slots stop here, so they never cause a default to be stored.
    if (!panelCodes) return;
    const PanelCodes codes = CheckedCodes(dm, fourDigits);
    const int digits = fourDigits ? 4 : 6;
    // With 64 users only part 10 gets this far, where slots 65 and 66 are these two positions.
    // With 32 users every part from 5 to 10 carries both codes.
    PutCode(out, kPartInstallerAt, codes.installer, digits);
    PutCode(out, kPartResetAt, codes.reset, digits);
}

} // namespace

// The limit decides both which slots are read from user rows and which parts carry the installer
// and reset codes. A model not listed gets 64.
int UserSlots(int model)
{
    switch (model) {
    case 1:
    case 2:
    case 4:
    case 5:
        return 32;
    default:
        return 64;
    }
}

// Zero bytes become dashes, so a four-digit slot 31 32 33 34 00 00 reads as 1234--. One byte that
// is neither a digit nor 0 discards the whole slot, which is how a slot of 0x2D bytes reads as six
// dashes.
QString CodeText(std::span<const uint8_t> slot)
{
    QString code;
    for (uint8_t b : slot) {
        if (IsDigit(b))
            code += QChar(char16_t(b));
        else if (b == 0)
            code += QLatin1Char('-');
        else
            return QStringLiteral("------");
    }
    return code;
}

bool IsCode(const QString &code, int digits)
{
    if (code.size() != digits) return false;
    // Compares with the plain digits 0 to 9, because digits of other scripts would not survive the
    // cut to one byte when the code is sent.
    return std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

int UserSectionCodec::PartCount() const
{
    switch (step_) {
    case 24:
        return kNameParts;
    case 28:
        return kCodeParts;
    default:
        return 1;
    }
}

int UserSectionCodec::PartLength(int) const
{
    switch (step_) {
    case 24:
        return kNameLength;
    case 28:
        return kCodeLength;
    default:
        return kTypeLength;
    }
}

// The filler is what a slot with no user behind it sends: a blank type, dashes for a code, zeros
// for a name.
uint8_t UserSectionCodec::Filler() const
{
    switch (step_) {
    case 27:
        return kNoType;
    case 28:
        return kDash;
    default:
        return 0x00;
    }
}

std::vector<ds::Dataset *> UserSectionCodec::TouchedDatasets(TDM &dm) const
{
    // Section 28 reaches past the users: decoding writes the code length and the installation
    // codes, and encoding may store factory defaults.
    if (step_ == 28) return {&dm.CDSet_Tarnovelle, &dm.CDSet_ParVari, &dm.CDSet_Utenti};
    return {&dm.CDSet_Utenti};
}

void UserSectionCodec::Decode(CodecContext &ctx)
{
    // Checked before anything is stored, since the part number selects the place in the scratch
    // area.
    if (ctx.part < 0 || ctx.part >= PartCount()) throw CodecError("part outside the section");
    switch (step_) {
    case 24:
        StorePart(ctx, kNameLength);
        if (ctx.part == kNameParts - 1)
            DecodeNames(ctx.dm, ctx.Scratch(0, std::size_t(kNameParts * kNameLength)));
        break;
    case 27:
        DecodeTypes(ctx.dm, SubArea(ctx.Reply(), 0, kTypeLength));
        break;
    case 28:
        // The codes cannot be decoded part by part, because the installer code that tells their
        // length is in the last part.
        StorePart(ctx, kCodeLength);
        if (ctx.part == kCodeParts - 1)
            DecodeCodes(ctx.dm, ctx.Scratch(0, std::size_t(kCodeParts * kCodeLength)));
        break;
    default:
        throw CodecError("no user section");
    }
}

void UserSectionCodec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    if (ctx.part < 0 || ctx.part >= PartCount()) throw CodecError("part outside the section");
    // Must come before the encoders, which skip missing users and leave those bytes as they find
    // them.
    Fill(data, Filler());
    switch (step_) {
    case 24:
        EncodeNames(ctx.dm, dm_.GetSystemType(), ctx.part, data);
        break;
    case 27:
        EncodeTypes(ctx.dm, data);
        break;
    case 28:
        EncodeCodes(ctx.dm, dm_.GetSystemType(), ctx.part, data);
        break;
    default:
        throw CodecError("no user section");
    }
}

void RegisterUserSections(CodecRegistry &registry, const TDM &dm)
{
    for (int step : {24, 27, 28})
        registry.Register(step, std::make_unique<UserSectionCodec>(step, dm));
}

} // namespace lnk::users
