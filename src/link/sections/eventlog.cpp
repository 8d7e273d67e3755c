/*
 * Gathers the blocks of the panel's event memory in the link's event buffer and rebuilds CDSet_Log
 * from the whole buffer once the memory is seen to end. Blocks have to arrive from part 0 on,
 * because BeforeStep clears the buffer only there and Decode decides block by block whether to go
 * on. RebuildLog first takes a snapshot of the object names, then turns each nine-byte record into
 * a row until the dates run out. An event id selects both the event text and the kind of object
 * that the record's argument numbers.
 */
#include "link/sections/eventlog.h"

#include "dataset/dataset.h"
#include "link/sections/sectioncodes.h"
#include "store/datamodule.h"
#include "store/texttables.h"

#include <QDateTime>

#include <algorithm>
#include <memory>
#include <set>

namespace lnk::eventlog {

namespace {

// Offsets inside one record.
enum : std::size_t {
    kId = 0,
    kArg = 1,
    kHour = 2,
    kMinute = 3,
    kDay = 4,
    kMonth = 5,
    kYear = 6,
    kSecond = 7,
    kFlags = 8,
};

QString Text(ds::Dataset &d, const char *field)
{
    return d.fieldByName(QString::fromLatin1(field)).asString();
}

// The object text of every row of a dataset, row r at index r - 1, read through a cursor of its
// own in the dataset's order (with its filter, or without it when `unfiltered`).
template <class Fn> QStringList RowTexts(ds::Dataset &d, Fn &&text, bool unfiltered = false)
{
    // Rows are numbered by position in the cursor's order, not by a key, so a filter on the
    // dataset shifts the numbers unless it is switched off. An inactive dataset gives an empty
    // list, and every lookup in it then finds nothing.
    QStringList texts;
    if (!d.active()) return texts;
    std::unique_ptr<ds::Dataset> cursor = d.clone(!unfiltered);
    if (unfiltered) cursor->setFiltered(false);
    for (cursor->first(); !cursor->eof(); cursor->next())
        texts << text(*cursor);
    return texts;
}

QString Name(ds::Dataset &d)
{
    return Text(d, "_Nome");
}

// Name and the four messages, as zones and outputs show them.
QString NameWithMessages(ds::Dataset &d)
{
    return Text(d, "_Nome") + QStringLiteral(" (") + Text(d, "_Msg1") + QLatin1Char(' ') + Text(d, "_Msg2") +
           QLatin1Char(' ') + Text(d, "_Msg3") + QLatin1Char(' ') + Text(d, "_Msg4") + QLatin1Char(')');
}

// Row r (1-based) of a list of row texts, or nothing.
const QString *RowAt(const QStringList &rows, int r)
{
    // Record arguments come straight from the panel, so 0 and numbers past the last row are
    // ordinary input here and give a null pointer. The pointer refers into the list and is good
    // only while that list lives unchanged.
    if (r < 1 || r > rows.size()) return nullptr;
    return &rows[r - 1];
}

enum class Object {
    None,
    Partition,
    Zone,
    Output,
    User,
    Keypad,
    InputExpansion,
    KeyReader,
    OutputExpansion,
    RadioExpansion,
    RadioDevice,
    Phone,
    GprsServer,
};

// Which list the argument of an event counts in. The table is built on the first call and kept;
// each id stands in one group only, since a later put would overwrite an earlier one. An id in no
// group gives None, which Of shows as dashes.
Object ObjectOf(int id)
{
    static const std::map<int, Object> objects = [] {
        std::map<int, Object> m;
        const auto put = [&m](Object o, std::initializer_list<int> ids) {
            for (int id : ids)
                m[id] = o;
        };
        put(Object::Partition, {1, 2, 36, 81, 91});
        put(Object::Zone, {3, 10, 14, 17, 18, 20, 24, 35, 62, 74, 77, 90, 92, 119});
        put(Object::Output, {53, 54, 107, 108, 109});
        put(Object::User, {9, 12, 21, 22, 28, 29, 30, 38, 55, 56, 57, 110, 120, 121, 122});
        put(Object::Keypad, {15, 25, 75, 79, 95});
        put(Object::InputExpansion, {16, 27, 105, 106});
        put(Object::KeyReader, {19, 26, 80, 124, 125});
        put(Object::OutputExpansion, {31, 33, 103, 104});
        put(Object::RadioExpansion, {32, 34, 46, 47, 76, 96});
        put(Object::RadioDevice, {48, 49, 50, 51, 116, 117, 118});
        put(Object::Phone, {59, 60});
        put(Object::GprsServer, {113});
        return m;
    }();
    const auto it = objects.find(id);
    return it == objects.end() ? Object::None : it->second;
}

// The object texts of one installation, gathered once per rebuild.
class ObjectTexts
{
  public:
    // Reads every name list up front, so that a rebuild of up to 1001 records walks each dataset
    // once instead of once per record. The texts are copies: a name changed afterwards shows only
    // after the next rebuild.
    explicit ObjectTexts(TDM &dm)
        : partitions_(
              RowTexts(dm.CDSet_Parziali,
                       [](ds::Dataset &d) { return Text(d, "_Nome") + " (" + Text(d, "_Msg1") + ")"; })),
          zones_(RowTexts(dm.CDSet_Ingressi, NameWithMessages)),
          outputs_(RowTexts(dm.CDSet_Uscite, NameWithMessages)), users_(RowTexts(dm.CDSet_Utenti, Name)),
          keypads_(RowTexts(dm.CDSet_Tastiere, Name)), inputExpansions_(RowTexts(dm.CDSet_ExpIngressi, Name)),
          keyReaders_(RowTexts(dm.CDSet_Prese, Name)), outputExpansions_(RowTexts(dm.CDSet_ExpUscite, Name)),
          radioExpansions_(RowTexts(dm.CDSet_ExpRadio, Name)),
          radioDevices_(RowTexts(dm.CDSet_DeviceRadio, Name)),
          radioDevices560_(RowTexts(dm.CDSet_DeviceRadio560, Name, true)),
          phones_(RowTexts(dm.CDSet_Phone,
                           [](ds::Dataset &d) { return Text(d, "_Nome") + " " + Text(d, "_Tel"); }))
    {
        // These two addresses come from the dataset's current row, without a cursor. With the
        // dataset closed or empty both stay empty strings.
        if (dm.CDSet_Tarnovelle.active() && !dm.CDSet_Tarnovelle.isEmpty()) {
            gprs1_ = Text(dm.CDSet_Tarnovelle, "_Net_GPRS_RemoteAddress1");
            gprs2_ = Text(dm.CDSet_Tarnovelle, "_Net_GPRS_RemoteAddress2");
        }
    }

    QString Of(int id, int a) const
    {
        switch (ObjectOf(id)) {
        case Object::None:
            return QStringLiteral("---");
        case Object::Partition:
            // Partition arguments count from 0 while the row lists count from 1: argument 0 is row
            // 1. The other row lookups take the argument as it is, so there argument 0 gives an
            // empty text.
            return Row(partitions_, a + 1);
        case Object::Zone:
            return Row(zones_, a);
        case Object::Output:
            return Row(outputs_, a);
        case Object::User:
            return Row(users_, a);
        case Object::Keypad:
            return Row(keypads_, a);
        case Object::InputExpansion:
            return Row(inputExpansions_, a);
        case Object::KeyReader:
            return Row(keyReaders_, a);
        case Object::OutputExpansion:
            return Row(outputExpansions_, a);
        case Object::RadioExpansion:
            return Row(radioExpansions_, a);
        // The same number is looked up in both radio device lists and the texts found are joined
        // with a space. A number that only one list holds still gives that list's text, and one in
        // neither gives an empty text.
        case Object::RadioDevice: {
            QString text;
            if (const QString *old = RowAt(radioDevices_, a)) text = *old;
            if (const QString *now = RowAt(radioDevices560_, a)) text += QLatin1Char(' ') + *now;
            return text;
        }
        case Object::Phone:
            return Row(phones_, a);
        case Object::GprsServer:
            return a == 1 ? gprs1_ : a == 2 ? gprs2_ : QStringLiteral("---");
        }
        return {};
    }

  private:
    static QString Row(const QStringList &rows, int r)
    {
        const QString *text = RowAt(rows, r);
        return text ? *text : QString();
    }

    QStringList partitions_, zones_, outputs_, users_, keypads_, inputExpansions_, keyReaders_,
        outputExpansions_, radioExpansions_, radioDevices_, radioDevices560_, phones_;
    QString gprs1_, gprs2_;
};

// The date and time of a record; invalid when the bytes name none. A record at 00:00:00 is taken
// as 00:00:01 (the record itself keeps its second).
QDateTime RecordDateTime(std::span<const uint8_t> r)
{
    // The bytes are plain binary numbers, with the year counted from 2000: 24, 3, 5 for year,
    // month and day is 5 March 2024. An all-zero record has month 0 and day 0, which is no date,
    // so cleared buffer space comes out invalid and ends the log.
    int second = r[kSecond];
    if (r[kHour] == 0 && r[kMinute] == 0 && second == 0) second = 1;
    const QDate date(2000 + r[kYear], r[kMonth], r[kDay]);
    if (!date.isValid() || !QTime::isValid(r[kHour], r[kMinute], second)) return {};
    return QDateTime(date, QTime(r[kHour], r[kMinute], second));
}

void Set(ds::Dataset &d, const char *field, const QVariant &value)
{
    d.fieldByName(QString::fromLatin1(field)).setValue(value);
}

} // namespace

QString CategoryText(int category)
{
    // Category 0 shares the end-of-memory text, which is why RebuildLog sets the category to 0 for
    // records without a usable id. Values from 5 up get the unknown-category text.
    switch (category) {
    case 0:
        return kEndOfMemoryText;
    case 1:
        return QStringLiteral("ARMDO / DESARMADO");
    case 2:
        return QStringLiteral("ALARMAS");
    case 3:
        return QStringLiteral("FALLAS");
    case 4:
        return QStringLiteral("IDENTIFICACION");
    default:
        return QStringLiteral("CATEGORIA NO CONOCIDA");
    }
}

QString EventText(int id)
{
    // The event texts start at position 4 of the table: id 1 reads entry 4 and id 127 entry 130.
    // The range check has to come first, because at() requires an index inside the list.
    if (id < 1 || id > 127) return {};
    return LogEventTexts().at(id + 3);
}

void RebuildLog(TDM &dm, std::span<const uint8_t> buffer)
{
    ds::Dataset &log = dm.CDSet_Log;
    const ObjectTexts objects(dm);
    // Range and filter go off before the log is emptied, so no hidden row is left behind and
    // isEmpty() below really means that this rebuild has not added a row yet.
    log.checkBrowseMode();
    log.cancelRange();
    log.setFiltered(false);
    log.emptyDataSet();

    bool band = false;
    int previousDay = 0;
    // Only whole records count: a buffer of 100 bytes gives 11 records and its last byte is
    // ignored. A longer buffer is cut at kRecords.
    const std::size_t records = std::min<std::size_t>(kRecords, buffer.size() / kRecordLength);
    for (std::size_t i = 0; i < records; ++i) {
        const auto r = buffer.subspan(i * kRecordLength, kRecordLength);
        const QDateTime when = RecordDateTime(r);
        // The first record without a date ends the log; it is kept only as the log's one row.
        if (!when.isValid() && !log.isEmpty()) break;

        int id = r[kId];
        // The flag byte holds the category in its low seven bits and the unread mark in the top
        // bit: 0x82 is an unread record of category 2.
        int category = r[kFlags] & 0x7F;
        const bool unread = (r[kFlags] & 0x80) != 0;
        log.append();
        Set(log, "_ID", int(i));
        Set(log, "_IDEvento", id);
        Set(log, "_Arg", int(r[kArg]));
        Set(log, "_Ora", int(r[kHour]));
        Set(log, "_Min", int(r[kMinute]));
        Set(log, "_Giorno", int(r[kDay]));
        Set(log, "_Mese", int(r[kMonth]));
        Set(log, "_Anno", int(r[kYear]));
        Set(log, "_Sec", int(r[kSecond]));
        Set(log, "_Reading", unread);
        // A record with a valid date but no usable id still becomes a row, marked as end of
        // memory, and the loop goes on. Only a missing date stops it.
        if (id == 0 || id > 127) {
            category = 0;
            Set(log, "_Categoria", 0);
            Set(log, "_IDEvento1", kEndOfMemoryText);
            Set(log, "_Arg1", kEndOfMemoryText);
        } else {
            Set(log, "_Categoria", category);
            Set(log, "_IDEvento1", EventText(id));
            Set(log, "_Arg1", objects.Of(id, r[kArg]));
        }
        Set(log, "_Reading1", unread ? QStringLiteral("NO LEIDO") : QStringLiteral("---"));
        Set(log, "_Categoria1", CategoryText(category));
        if (when.isValid()) Set(log, "_DataOra1", when);
        // The row colour flips whenever the day differs from the row before: days 5, 5, 4 give
        // true, true, false. Starting from 0, which no dated record has, makes the first dated row
        // true.
        if (r[kDay] != previousDay) band = !band;
        previousDay = r[kDay];
        Set(log, "_Log_ColorRowDate", band);
        log.post();
        // Reached without a date only for the very first record, whose row is now posted; nothing
        // after it is read.
        if (!when.isValid()) break;
    }
    log.checkBrowseMode();
    log.first();
}

std::vector<ds::Dataset *> EventLogCodec::TouchedDatasets(TDM &dm) const
{
    // The log is the one dataset written here; the others are those whose rows RowTexts reads for
    // the object texts.
    return {&dm.CDSet_Log,           &dm.CDSet_Parziali,  &dm.CDSet_Utenti,   &dm.CDSet_Ingressi,
            &dm.CDSet_Uscite,        &dm.CDSet_Tastiere,  &dm.CDSet_Prese,    &dm.CDSet_DeviceRadio,
            &dm.CDSet_ExpIngressi,   &dm.CDSet_ExpUscite, &dm.CDSet_ExpRadio, &dm.CDSet_Phone,
            &dm.CDSet_DeviceRadio560};
}

void EventLogCodec::BeforeStep(CodecContext &ctx)
{
    // A new read: nothing an earlier read (perhaps of another panel) left in the buffer may survive.
    if (ctx.part == 0) ctx.state.EventLog.fill(0);
}

std::vector<uint8_t> EventLogCodec::ReadRequest(const CodecContext &ctx) const
{
    // The block number travels as one byte, which is enough for the highest block, 142.
    return {static_cast<uint8_t>(ctx.part)};
}

void EventLogCodec::Decode(CodecContext &ctx)
{
    const std::span<uint8_t> block = ctx.state.EventLogBlock(ctx.part);
    const auto reply = ctx.Reply();
    // Checked before the copy, so a short reply leaves the buffer as it was. A longer reply is
    // accepted and only its first block-length bytes are used.
    if (block.empty() || reply.size() < block.size()) throw CodecError("event-log block out of place");
    std::copy_n(reply.begin(), block.size(), block.begin());

    // A record counts as empty when its id byte is 0, whatever its other bytes hold. One empty
    // record among the seven does not end the read; two do, even if they are not adjacent.
    int empty = 0;
    for (std::size_t at = 0; at + kRecordLength <= block.size(); at += kRecordLength)
        if (block[at + kId] == 0) ++empty;
    if (ctx.part < kBlocks - 1 && empty < 2) return;

    // The memory ends here: the runner takes this block as the last.
    ctx.state.PartIndex = kBlocks - 1;
    // The whole buffer is passed, not just this block, since the earlier blocks have only been
    // stored so far. Blocks never asked for are still zero from BeforeStep and end the log by
    // their missing date.
    RebuildLog(ctx.dm, ctx.state.EventLog);
}

void EventLogCodec::Encode(CodecContext &, std::span<uint8_t>)
{
    // Throwing keeps a write from ever sending a block that nothing has filled in.
    throw CodecError("the event log has no write");
}

void RegisterEventLogSection(CodecRegistry &registry)
{
    registry.Register(kStep, std::make_unique<EventLogCodec>());
}

} // namespace lnk::eventlog
