/*
 * Sorts radio slots into kinds by their `_ID`, narrows the dataset to one kind and applies a
 * device type to the current slot. One table holds the numeric ranges beside the filter text, so
 * the lookup by id, the row predicate and the text draw on the same entry and must be changed
 * together. Choosing a type turns its text into a position, writes the slot's fields in one edit
 * and posts it. Only after that post succeeds is the zone of a sensor written.
 */
#include "ui/pages/radio/radioslots.h"

#include "store/datamodule.h"
#include "store/picklists.h"
#include "store/texttables.h"
#include "ui/dataaware/posting.h"

#include <utility>

namespace {

struct KindRanges
{
    RadioKind kind;
    // Both ends belong to a range, and the second range carries on the numbering of the first: for
    // sensors 25..56 are numbers 1..32 and 85..116 are 33..64.
    int from1, to1, from2, to2;
    const char *filter;
};

// Two blanks before "or" in the remotes' text, as the pages have always set it.
const KindRanges kKinds[] = {
    {RadioKind::Remote, 1, 20, 61, 80, "_ID >= 1 and _ID <= 20  or _ID >= 61 and _ID <= 80"},
    {RadioKind::Siren, 21, 24, 81, 84, "_ID >= 21 and _ID <= 24 or _ID >= 81 and _ID <= 84"},
    {RadioKind::Sensor, 25, 56, 85, 116, "_ID >= 25 and _ID <= 56 or _ID >= 85 and _ID <= 116"},
    {RadioKind::Keypad, 57, 60, 117, 120, "_ID >= 57 and _ID <= 60 or _ID >= 117 and _ID <= 120"},
};

const KindRanges *rangesOf(RadioKind kind)
{
    for (const KindRanges &k : kKinds)
        if (k.kind == kind) return &k;
    // RadioKind::None has no entry, so callers must expect a null pointer.
    return nullptr;
}

bool inRanges(const KindRanges &k, int id)
{
    return (id >= k.from1 && id <= k.to1) || (id >= k.from2 && id <= k.to2);
}

// What choosing no type puts back into a slot.
void resetSlot(ds::Dataset &d)
{
    // These are plain field writes: the caller must already have the dataset in edit mode, and
    // posts or cancels afterwards.
    const auto set = [&d](const QString &field, const QVariant &value) {
        d.fieldByName(field).setValue(value);
    };
    set(QStringLiteral("_Tipo"), 0);
    set(QStringLiteral("_NomeDevice"), QString());
    set(QStringLiteral("_ID_Radio"), QString(10, QLatin1Char('0')));
    set(QStringLiteral("_Batt"), 14);
    set(QStringLiteral("_Segnale"), 14);
    for (int k = 1; k <= 5; ++k) {
        set(QStringLiteral("_Input%1").arg(k), QString());
        set(QStringLiteral("_In%1").arg(k), 0);
    }
    set(QStringLiteral("_Nome"), QString());
    set(QStringLiteral("_RemCrt_Led"), true);
    set(QStringLiteral("_RemCrt_Switch"), 5);
    set(QStringLiteral("_RemCrt_Sensibility"), 0);
    set(QStringLiteral("_RemCrt_Buzzer"), false);
    set(QStringLiteral("_RemCrt_DoubleImp"), false);
}

} // namespace

RadioKind RadioKindOfId(int id)
{
    // The ranges do not overlap, so the order of the table does not matter: 60 is a keypad, 61
    // falls in the remotes' second range, and 0 or 121 match nothing.
    for (const KindRanges &k : kKinds)
        if (inRanges(k, id)) return k.kind;
    return RadioKind::None;
}

QString RadioFilterText(RadioKind kind)
{
    const KindRanges *k = rangesOf(kind);
    return k ? QString::fromLatin1(k->filter) : QString();
}

void SetRadioFilter(ds::Dataset &radio, RadioKind kind)
{
    const KindRanges *k = rangesOf(kind);
    // Without a kind or an active dataset the filter in force stays as it is.
    if (!k || !radio.active()) return;
    PostWhenEditing(radio);
    // The predicate is used after this call returns, so it carries its own copy of the ranges.
    const KindRanges ranges = *k;
    radio.setFilter(
        [ranges](const ds::RecordView &r) {
            return inRanges(ranges, r.value(QStringLiteral("_ID")).toInt());
        },
        QString::fromLatin1(ranges.filter));
    radio.setFiltered(true);
}

int GetIdxDev560(const QString &text)
{
    const TextList &names = RadioTypeNames();
    for (int i = 0; i < names.count() && i <= 10; ++i)
        if (names.at(i) == text) return i;
    // An unknown text gives the same 0 as "no type", so ApplyRadioType resets the slot for it.
    return 0;
}

QString RadioPanelName(int type)
{
    static const char *const panels[] = {
        "Panel_Blank",       "Panel_HA", "Panel_HB",  "Panel_HC", "Panel_HD",      "Panel_HCT",
        "Panel_HOUTDOOR560", "Panel_HF", "Panel_HJR", "Panel_HE", "Panel_HKWR560",
    };
    // The type is the index into the names, so 4 gives "Panel_HD" and 8 gives "Panel_HJR"; their
    // order must follow the type numbers.
    return QString::fromLatin1(type >= 0 && type <= 10 ? panels[type] : panels[0]);
}

QString DefaultRadioId(int type)
{
    // The mask keeps the type to one digit and the identifier to ten characters: type 10 gives
    // "000000000A".
    return QString(9, QLatin1Char('0')) + QString::number(type & 0xF, 16).toUpper();
}

int ApplyRadioType(TDM &dm, const QString &text)
{
    ds::Dataset &d = dm.CDSet_DeviceRadio560;
    if (!d.active() || d.isEmpty()) return -1;
    const int type = GetIdxDev560(text);
    int zone = 0;
    try {
        d.edit();
        d.fieldByName(QStringLiteral("_Tipo")).setInteger(type);
        if (type == 0) {
            resetSlot(d);
        } else {
            dm.DefaultOpzioniRadio560();
            // Written after the default options, so the type's identifier stands whatever they put
            // in the field.
            d.fieldByName(QStringLiteral("_ID_Radio")).setString(DefaultRadioId(type));
            const int n = d.fieldByName(QStringLiteral("_N")).asInteger();
            d.fieldByName(QStringLiteral("_Nome"))
                .setString(d.fieldByName(QStringLiteral("_NomeDevice")).asString() + QLatin1Char('-') +
                           QString::number(n));
            // Only a sensor serves a zone of its own.
            if (RadioKindOfId(d.fieldByName(QStringLiteral("_ID")).asInteger()) == RadioKind::Sensor)
                zone = n;
        }
    } catch (const ds::DatasetError &e) {
        // Drops every field written so far; the early return also leaves the zone alone.
        d.cancel();
        ShowDatasetError(nullptr, e);
        return -1;
    }
    // No type is posted at once as well, so the reset slot is never left half edited.
    if (!PostWhenEditing(d)) return -1;
    // The zone comes last, so a slot that could not be posted never changes it; `zone` is still 0
    // for the other kinds.
    if (zone > 0) Setta_tipo_ingresso(dm, zone, ZoneTypeList().at(3));
    return type;
}

void Setta_tipo_ingresso(TDM &dm, int zona, const QString &tipo)
{
    ds::Dataset &zones = dm.CDSet_Ingressi;
    if (zona < 1 || !zones.active() || zones.recordCount() < zona) return;
    // The clone has its own cursor, so the record the pages have current does not move.
    std::unique_ptr<ds::Dataset> c = zones.clone(false);
    c->setRecNo(zona);
    try {
        c->edit();
        c->fieldByName(QStringLiteral("_TipoIngresso")).setString(tipo);
        c->post();
    } catch (const ds::DatasetError &e) {
        c->cancel();
        ShowDatasetError(nullptr, e);
    }
}
