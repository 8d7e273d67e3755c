/*
 * Converts the single row of CDSet_ParVari to and from the bytes of the parameters section. One
 * table gives each field's offset and kind, and both directions walk it, handing each entry to
 * DecodeSlot or EncodeSlot. A write also puts the current date and time into a gap the table
 * leaves free; a read does not look at those bytes. The codec keeps no state, so everything passes
 * through the row and the buffer.
 */
#include "link/sections/parameters.h"

#include "link/sections/sectioncodes.h"
#include "store/datamodule.h"
#include "store/picklists.h"

#include <algorithm>
#include <memory>

namespace lnk::parameters {

namespace {

// The kind decides how a byte and a field value correspond. A new kind needs a case in both
// DecodeSlot and EncodeSlot, and one in OptionTable if it picks from a list.
enum class Kind { Integer, Boolean, LineTamper, SquawkTime, LocalSquawk, RemoteSquawk };

struct Slot
{
    int offset;
    const char *field; // the bit groups name their field prefix
    Kind kind;
};

// The layout in offset order (a read sets the fields in this order).
constexpr Slot kLayout[] = {
    {1, "_PausaSirena", Kind::Integer},
    {2, "_TempoSirena", Kind::Integer},
    {3, "_CicliSirena", Kind::Integer},
    {4, "_TampeCentrale", Kind::Boolean},
    {5, "_TamperLinea", Kind::Boolean},
    {6, "_TipoTamperLinea", Kind::LineTamper},
    {7, "_TestInVita", Kind::Integer},
    {8, "_TimeNo220", Kind::Integer},
    {9, "_SquilliRisposta", Kind::Integer},
    {10, "_DelayEventi", Kind::Integer},
    {11, "_AccettaChiamate", Kind::Boolean},
    {12, "_SquilloPassante", Kind::Boolean},
    {13, "_CicliAutoesc", Kind::Integer},
    {14, "_VivaVoce", Kind::Boolean},
    {15, "_InserimentoRapido", Kind::Boolean},
    {16, "_TamperPeriferiche", Kind::Boolean},
    {17, "_EN50131", Kind::Boolean},
    {18, "_SaturazioneRadio", Kind::Boolean},
    {19, "_TipoApprendimento", Kind::Integer},
    {20, "_VisualizzaStatoImp", Kind::Boolean},
    {21, "_BLKNO220", Kind::Boolean},
    {22, "_BLKbatteria", Kind::Boolean},
    {23, "_BLKTamper", Kind::Boolean},
    {24, "_BLKTamperLinea", Kind::Boolean},
    {25, "_BLKTamperPeriferica", Kind::Boolean},
    {26, "_BLKGSM", Kind::Boolean},
    {27, "_Manutenzione", Kind::Boolean},
    {28, "_DisturboRadio", Kind::Boolean},
    {36, "_BLKPSTN", Kind::Boolean},
    {37, "_VisualizzaZone", Kind::Boolean},
    {38, "_BLKGuastoInterconnessione", Kind::Boolean},
    {39, "_SirenaInTastiera", Kind::Boolean},
    {40, "_RicaricaBatteria", Kind::Integer},
    {41, "_Sqk_Time", Kind::SquawkTime},
    {42, "_Sqk_Local_Pz", Kind::LocalSquawk},
    {43, "_Sqk_Remote_Pz", Kind::RemoteSquawk},
    {44, "_LifeTestHourStart", Kind::Integer},
    {45, "_LifeTestMinStart", Kind::Integer},
    {46, "_LifeTestDay", Kind::Integer},
    {47, "_LifeTestHour", Kind::Integer},
    {48, "_LifeTesMin", Kind::Integer},
    {49, "_Ora_legale", Kind::Boolean},
    {50, "_BLKNORadioActiv", Kind::Boolean},
    {51, "_InsVisivo", Kind::Boolean},
    {52, "_InsSonoro", Kind::Boolean},
    {53, "_MemVisiva", Kind::Boolean},
    {54, "_MemSonora", Kind::Boolean},
};

// The clock takes the seven bytes 29 to 35, which the table skips between _DisturboRadio at 28 and
// _BLKPSTN at 36. A field placed there would be overwritten, as the clock is written last.
constexpr std::size_t kClockAt = 29;

// Null means that the kind has no list. The callers dereference the result unchecked, which holds
// because they ask just for the two kinds answered here.
const PickList *OptionTable(Kind kind)
{
    if (kind == Kind::LineTamper) return &LineTamperTypeTexts();
    if (kind == Kind::SquawkTime) return &SquawkTimeTexts();
    return nullptr;
}

// The one row, or nothing when the installation has none.
ds::Dataset *ParVari(TDM &dm)
{
    ds::Dataset &d = dm.CDSet_ParVari;
    // An inactive dataset is treated like an empty one. Otherwise first() makes the row current,
    // so that the callers can use its fields directly.
    if (!d.active() || d.isEmpty()) return nullptr;
    d.first();
    return &d;
}

void DecodeSlot(ds::Dataset &row, const Slot &slot, uint8_t b)
{
    const QString name = QLatin1String(slot.field);
    switch (slot.kind) {
    case Kind::Integer: {
        ds::Field &field = row.fieldByName(name);
        // One refused number must not stop the rest of the read. The field lookup stands outside
        // the try, so an unknown field name still reaches the caller as an error.
        try {
            field.setInteger(b);
        } catch (const ds::DatasetError &) {
            // A value the field cannot hold leaves it as it was.
        }
        break;
    }
    case Kind::Boolean:
        row.fieldByName(name).setBoolean(b != 0);
        break;
    case Kind::LineTamper:
    case Kind::SquawkTime: {
        const auto text = IndexText(*OptionTable(slot.kind), b);
        // Unlike a refused integer, a byte beyond the option list ends the read: the exception
        // passes through DecodeParameters, and the fields at later offsets keep their values.
        if (!text) throw CodecError("option byte outside its table");
        row.fieldByName(name).setString(*text);
        break;
    }
    case Kind::LocalSquawk:
    case Kind::RemoteSquawk:
        // The name is a prefix here: the bits of one byte go to a group of fields, and FlagsByte
        // gathers them again on a write.
        SetFlagsFromByte(row, name, b);
        break;
    }
}

uint8_t EncodeSlot(ds::Dataset &row, const Slot &slot)
{
    const QString name = QLatin1String(slot.field);
    switch (slot.kind) {
    case Kind::Integer:
        return Low8(row.fieldByName(name).asInteger());
    case Kind::Boolean:
        return BoolByte(row.fieldByName(name).asBoolean());
    case Kind::LineTamper:
    case Kind::SquawkTime:
        // A text that is not in the list goes out as 0, the first option, so a write does not fail
        // where a read would.
        return IndexCode(*OptionTable(slot.kind), row.fieldByName(name).asString(), 0);
    case Kind::LocalSquawk:
    case Kind::RemoteSquawk:
        return FlagsByte(row, name);
    }
    // Each kind returns above; this line covers a value outside the enumeration.
    return 0;
}

} // namespace

void PutClock(std::span<uint8_t> out, const QDateTime &when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    // The remainder turns Qt's Sunday, 7, into 0 and leaves Monday to Saturday as 1 to 6.
    PutByte(out, kClockAt, uint8_t(date.dayOfWeek() % 7)); // Qt: Monday 1 .. Sunday 7
    PutByte(out, kClockAt + 1, uint8_t(date.day()));
    PutByte(out, kClockAt + 2, uint8_t(date.month()));
    // The year is sent as its distance from 2000 and held within one byte: 2031 gives 31, 1999
    // gives 0, and 2300 gives 255.
    PutByte(out, kClockAt + 3, uint8_t(std::clamp(date.year() - 2000, 0, 255)));
    PutByte(out, kClockAt + 4, uint8_t(time.hour()));
    PutByte(out, kClockAt + 5, uint8_t(time.minute()));
    PutByte(out, kClockAt + 6, uint8_t(time.second()));
}

void EncodeParameters(TDM &dm, const QDateTime &clock, std::span<uint8_t> out)
{
    // The buffer is not cleared here: byte 0 and the bytes after 54 keep what the caller put
    // there. Without a row the fields are left out, but the clock is still written.
    if (ds::Dataset *row = ParVari(dm)) {
        for (const Slot &slot : kLayout)
            PutByte(out, std::size_t(slot.offset), EncodeSlot(*row, slot));
    }
    PutClock(out, clock);
}

void DecodeParameters(TDM &dm, std::span<const uint8_t> in)
{
    ds::Dataset *row = ParVari(dm);
    // An installation without the row takes nothing from the reply, and that is no error.
    if (!row) return;
    row->edit();
    // The row must leave edit state on a fault too, so it is posted on both ways out and the
    // exception then goes on. With a bad option byte at offset 6, the fields from offsets 1 to 5
    // are kept.
    try {
        for (const Slot &slot : kLayout) {
            // An offset beyond a short reply is skipped, so its field keeps the old value instead
            // of becoming 0.
            if (auto b = ByteAt(in, std::size_t(slot.offset))) DecodeSlot(*row, slot, *b);
        }
    } catch (...) {
        // The fields set before the fault stay set.
        row->post();
        throw;
    }
    row->post();
}

std::vector<ds::Dataset *> ParametersCodec::TouchedDatasets(TDM &dm) const
{
    return {&dm.CDSet_ParVari};
}

void ParametersCodec::Decode(CodecContext &ctx)
{
    DecodeParameters(ctx.dm, ctx.Reply());
}

void ParametersCodec::Encode(CodecContext &ctx, std::span<uint8_t> data)
{
    // The time is taken as the part is being built, from the clock in the context, so whoever
    // supplies that clock decides what the panel is told.
    EncodeParameters(ctx.dm, ctx.clock.Now(), data);
}

void RegisterParametersSection(CodecRegistry &registry)
{
    registry.Register(kParametersStep, std::make_unique<ParametersCodec>());
}

} // namespace lnk::parameters
