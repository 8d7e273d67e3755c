#include "roundtrip/installationseed.h"

#include "link/codec.h"
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/picklists.h"
#include "store/texttables.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <set>

namespace rt {

namespace {

// What one field is seeded with, for the record at `row` (0-based, in the walk's order).
using Rule = std::function<QVariant(int row, const QVariant &fresh)>;
// A field whose value follows from the other fields of its record, set after them.
using DerivedRule = std::function<QVariant(TDM &dm, ds::Dataset &record)>;

// The name of the `n`-th record (1-based, in `_ID` order) of `d`, through a cursor of its own.
QString NameOfRecord(ds::Dataset &d, int n)
{
    auto cursor = d.clone();
    if (n < 1 || n > cursor->recordCount()) return {};
    cursor->setRecNo(n);
    return cursor->fieldByName(QStringLiteral("_Nome")).asString();
}

// A spread of the record and the field, so neighbours differ and no two fields move together.
int Spread(int row, int field)
{
    return row * 7 + field * 13 + 5;
}

// Letters and digits the panel's texts carry, `length` of them.
QString Letters(int seed, int length)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString s;
    for (int i = 0; i < length; ++i)
        s += alphabet.at((seed + i * 11) % alphabet.size());
    return s;
}
QString Digits(int seed, int length)
{
    QString s;
    for (int i = 0; i < length; ++i)
        s += QChar(u'1' + (seed + i * 3) % 9);
    return s;
}

// What an edit mask's pattern asks for: a dotted address, or a run of placeholders with literal
// separators between them (times, dates), or plain characters (digits only or any).
struct MaskShape
{
    QString pattern; // without the mask's modifiers ('!', '>', '<')
    int length = 0;  // placeholders
    bool digits = false;
    bool ip = false;
    bool literals = false;
};
MaskShape ShapeOf(const QString &editMask)
{
    MaskShape shape;
    const QString pattern = editMask.section(u';', 0, 0);
    if (pattern.contains(QStringLiteral("999.999"))) shape.ip = true;
    bool onlyDigits = true;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'!' || c == u'>' || c == u'<') continue;
        if (c == u'\\' && i + 1 < pattern.size()) {
            shape.pattern += QStringLiteral("\\") + pattern.at(++i);
            shape.literals = true;
            continue;
        }
        shape.pattern += c;
        if (c == u'9' || c == u'0' || c == u'#') {
            ++shape.length;
        } else if (c.isLetter()) {
            ++shape.length;
            onlyDigits = false;
        } else {
            shape.literals = true;
        }
    }
    shape.digits = onlyDigits;
    return shape;
}

// A text that fills a pattern with separators: each run of two digit places is a number 01..12
// (a valid hour, minute, second, day or month), other digit places digits, letter places letters,
// the separators as they stand.
QString FromPattern(const QString &pattern, int seed)
{
    QString out;
    int group = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\\' && i + 1 < pattern.size()) {
            out += pattern.at(++i);
            continue;
        }
        const bool digit = c == u'9' || c == u'0' || c == u'#';
        if (digit) {
            int run = 1;
            while (i + run < pattern.size() && QStringLiteral("90#").contains(pattern.at(i + run)))
                ++run;
            if (run == 2)
                out += QStringLiteral("%1").arg(1 + (seed + group * 5) % 12, 2, 10, QLatin1Char('0'));
            else
                out += Digits(seed + group, run);
            ++group;
            i += run - 1;
        } else if (c.isLetter()) {
            out += Letters(seed + i, 1);
        } else {
            out += c;
        }
    }
    return out;
}

QVariant Generic(const ds::FieldDef &def, int row, int field, const QVariant &fresh)
{
    const int s = Spread(row, field);
    switch (def.kind) {
    case ds::FieldKind::Boolean: {
        const bool was = fresh.isValid() && fresh.toBool();
        // The first record's all differ; of the others, a third keep theirs.
        return row > 0 && s % 3 == 0 ? was : !was;
    }
    case ds::FieldKind::Integer: {
        const qint64 low = def.minValue.value_or(0);
        const qint64 high = def.maxValue.value_or(99);
        qint64 v = low + s % (high - low + 1);
        if (fresh.isValid() && v == fresh.toLongLong()) v = v == high ? low : v + 1;
        return QVariant(int(v));
    }
    case ds::FieldKind::Text:
    case ds::FieldKind::AnsiText:
    case ds::FieldKind::Memo: {
        const MaskShape shape = ShapeOf(def.editMask);
        if (shape.ip)
            return QStringLiteral("10.%1.%2.%3").arg(row % 250 + 1).arg(field % 250).arg(s % 254 + 1);
        const int room = def.kind == ds::FieldKind::Memo ? 40 : def.size;
        if (shape.literals) return FromPattern(shape.pattern, s);
        if (shape.length > 0) {
            const int n = std::min(shape.length, room);
            return shape.digits ? Digits(s, n) : Letters(s, n);
        }
        // Names differ record by record: the row number ends the text.
        const QString number = QString::number(row + 1, 36).toUpper();
        const int n = std::min(room, 12);
        if (n >= int(number.size()) + 3) return Letters(s, n - int(number.size())) + number;
        return Letters(s, n);
    }
    case ds::FieldKind::Date:
        return QDate(2025, s % 12 + 1, s % 28 + 1);
    case ds::FieldKind::Time:
        return QTime(s % 24, s % 60, 0);
    case ds::FieldKind::DateTime:
        return QDateTime(QDate(2025, s % 12 + 1, s % 28 + 1), QTime(s % 24, s % 60, 0));
    case ds::FieldKind::Nested:
        return {};
    }
    return {};
}

// ---- Rules ----------------------------------------------------------------------------------

// Left as the new installation has it.
Rule Keep()
{
    return [](int, const QVariant &) { return QVariant(); };
}
// An item of an option list, spread over the list, other than the new installation's.
Rule Pick(const PickList &(*list)(), int salt = 0)
{
    return [list, salt](int row, const QVariant &fresh) {
        const QStringList items = list().items();
        if (items.isEmpty()) return QVariant();
        int i = (row * 5 + salt) % int(items.size());
        if (items.size() > 1 && items.at(i) == fresh.toString()) i = (i + 1) % int(items.size());
        return QVariant(items.at(i));
    };
}
// A whole number in low..high, other than the new installation's when the range allows.
Rule Whole(int low, int high, int salt = 0)
{
    return [low, high, salt](int row, const QVariant &fresh) {
        int v = low + (row * 7 + salt) % (high - low + 1);
        if (fresh.isValid() && v == fresh.toInt() && high > low) v = v == high ? low : v + 1;
        return QVariant(v);
    };
}
// A number in low..high as a decimal text.
Rule DecimalText(int low, int high, int salt = 0)
{
    return [low, high, salt](int row, const QVariant &) {
        return QVariant(QString::number(low + (row * 7 + salt) % (high - low + 1)));
    };
}
// A byte as two upper-case hexadecimal digits.
Rule HexByte(int salt = 0)
{
    return [salt](int row, const QVariant &) {
        return QVariant(QString::asprintf("%02X", unsigned((row * 37 + salt + 1) % 256)));
    };
}

// `length` hexadecimal digits.
Rule HexDigits(int length)
{
    return [length](int row, const QVariant &) {
        static const QString digits = QStringLiteral("0123456789ABCDEF");
        QString s;
        for (int i = 0; i < length; ++i)
            s += digits.at((row * 5 + i * 7 + 3) % 16);
        return QVariant(s);
    };
}

// Fields seeded otherwise than by their kind, "dataset.field"; a numbered run is named by its
// prefix and a "*" ("CDSet_Ingressi._TipoChiamataTel*").
const std::map<QString, Rule> &Rules()
{
    static const std::map<QString, Rule> rules = {
        // The model and the remote-management code: the link needs them as they are.
        {QStringLiteral("CDSet_Tarnovelle._TipoCentrale"), Keep()},
        {QStringLiteral("CDSet_Tarnovelle._PswTeleGestione"), Keep()},
        // Contact ID event codes: decimal, three digits.
        {QStringLiteral("CDSet_ContactID_Eventi._CodiceIDC"), DecimalText(1, 999)},
        // 4+2 codes: one byte in hexadecimal.
        {QStringLiteral("CDSet_Utenti._FPT_Ins"), HexByte(1)},
        {QStringLiteral("CDSet_Utenti._FPT_Dis"), HexByte(2)},
        {QStringLiteral("CDSet_Ingressi._FPT_AllZona"), HexByte(3)},
        {QStringLiteral("CDSet_Ingressi._FPT_RipAllZona"), HexByte(4)},
        {QStringLiteral("CDSet_Ingressi._FPT_CodEscZona"), HexByte(5)},
        {QStringLiteral("CDSet_FPT._Code"), HexByte(6)},
        // Values the panel keeps in one byte.
        {QStringLiteral("CDSet_Ingressi._TimeInIngresso"), Whole(1, 255)},
        {QStringLiteral("CDSet_Ingressi._CicliEsclusione"), Whole(1, 255, 3)},
        {QStringLiteral("CDSet_Ingressi._ImpulsiIngresso"), Whole(1, 255, 5)},
        // A user of the installation (the models have 32 or 64).
        {QStringLiteral("CDSet_Ingressi._LinkUserID"),
         [](int row, const QVariant &) { return QVariant(1 + (row * 7 + 3) % std::max(1, NumUtenti)); }},
        // Adaptation values travel in tens, as a signed byte.
        {QStringLiteral("CDSet_Adattamento._Adattamento"),
         [](int row, const QVariant &) { return QVariant(10 * ((row * 37 + 11) % 255 - 127)); }},
        // Message numbers; the texts beside them are the store's copies of the message list.
        {QStringLiteral("CDSet_Ingressi._IMsg*"), Whole(0, 186, 1)},
        {QStringLiteral("CDSet_Uscite._IMsg*"), Whole(0, 186, 2)},
        {QStringLiteral("CDSet_Parziali._IMsg*"), Whole(0, 186, 3)},
        {QStringLiteral("CDSet_Group._IMsg*"), Whole(0, 186, 4)},
        {QStringLiteral("CDSet_Ingressi._Msg*"), Keep()},
        {QStringLiteral("CDSet_Uscite._Msg*"), Keep()},
        // The link rows' names are copies of the zones' and users' names.
        {QStringLiteral("CDSet_InLink._Nome"), Keep()},
        {QStringLiteral("CDSet_UserLink._Nome"), Keep()},
        // Whether the phone links apply: the store's rule follows the output's function.
        {QStringLiteral("CDSet_Uscite._EnableAssociaTelx"), Keep()},
        {QStringLiteral("CDSet_Parziali._Msg*"), Keep()},
        {QStringLiteral("CDSet_Group._Msg*"), Keep()},
        // Account codes: hexadecimal digits.
        {QStringLiteral("CDSet_Tarnovelle._ContactID_IDImp*"), HexDigits(4)},
        // Radio device types within their tables (the type names beside them are the store's copies).
        {QStringLiteral("CDSet_DeviceRadio._Tipo"), Whole(1, 9)},
        {QStringLiteral("CDSet_DeviceRadio560._Tipo"), Whole(1, 10)},
        {QStringLiteral("CDSet_DeviceRadio._NomeDevice"), Keep()},
        {QStringLiteral("CDSet_DeviceRadio560._NomeDevice"), Keep()},
        {QStringLiteral("CDSet_DeviceRadio._In*"), Whole(1, 64)},
        {QStringLiteral("CDSet_DeviceRadio560._In*"), Whole(1, 64, 1)},
        {QStringLiteral("CDSet_DeviceRadio560._N"), Keep()},
        // Six-digit user codes, as the codes are seeded.
        {QStringLiteral("CDSet_ParVari._Lunghezza_codici"), Keep()},
        // Option fields: an item of their list.
        {QStringLiteral("CDSet_Eventi_Sistema._Tel*"), Pick(PhoneNotifyList, 2)},
        {QStringLiteral("CDSet_Ingressi._TipoIngresso"), Pick(ZoneTypeList)},
        {QStringLiteral("CDSet_Ingressi._FuncIngresso"), Pick(ZoneFunctionList)},
        {QStringLiteral("CDSet_Ingressi._TipoChiamataTel*"), Pick(PhoneNotifyList, 1)},
        {QStringLiteral("CDSet_Ingressi._AttSirIngresso"), Pick(SirenTypeList)},
        {QStringLiteral("CDSet_Ingressi._TipoNc"), Pick(ContactTypeList)},
        {QStringLiteral("CDSet_Uscite._FunzioneUscita"), Pick(OutputFunctionList)},
        {QStringLiteral("CDSet_Uscite._Polarita"), Pick(PolarityList)},
        {QStringLiteral("CDSet_Uscite._CondFunzionamento"), Pick(OutputConditionList)},
        {QStringLiteral("CDSet_Utenti._TipolUtenti"), Pick(UserPrivilegeList)},
        {QStringLiteral("CDSet_Time_Uscite._OnOff"), Pick(EnableStateList)},
        {QStringLiteral("CDSet_Time_Parziali._OnOff"), Pick(EnableStateList, 1)},
        {QStringLiteral("CDSet_Time_Utenti._OnOff"), Pick(EnableStateList, 2)},
        {QStringLiteral("CDSet_ExpGSM._GSM_NetworkType"), Pick(GsmModuleList)},
        {QStringLiteral("CDSet_ContactID._FPT_Cod"), Pick(CmsProtocolList)},
        {QStringLiteral("CDSet_Tarnovelle._PSTN_VoicePriority"), Pick(DialerModeTexts)},
        {QStringLiteral("CDSet_Tarnovelle._PSTN_ContactIdPriority"), Pick(DialerModeTexts, 1)},
        {QStringLiteral("CDSet_Tarnovelle._PSTN_PauseRingB"), Pick(RingbackPauseTexts)},
        {QStringLiteral("CDSet_Tarnovelle._PSTN_CallDelay"), Pick(CallDelayTexts)},
        {QStringLiteral("CDSet_Tarnovelle._Net_GPRS_SetNetwork"), Pick(GprsNetworkTexts)},
        {QStringLiteral("CDSet_ParVari._TipoTamperLinea"), Pick(LineTamperTypeTexts)},
        {QStringLiteral("CDSet_ParVari._Sqk_Time"), Pick(SquawkTimeTexts)},
    };
    return rules;
}

// Fields that follow from other fields: the device type names beside the types, the keys M1 and
// M2 of a keypad as the name of the zone they act on (zones are seeded before the keypads).
const std::map<QString, DerivedRule> &DerivedRules()
{
    static const std::map<QString, DerivedRule> rules = {
        {QStringLiteral("CDSet_DeviceRadio._NomeDevice"),
         [](TDM &, ds::Dataset &d) {
             return QVariant(OldRadioTypeNames().at(d.fieldByName(QStringLiteral("_Tipo")).asInteger()));
         }},
        {QStringLiteral("CDSet_DeviceRadio560._NomeDevice"),
         [](TDM &, ds::Dataset &d) {
             return QVariant(RadioTypeNames().at(d.fieldByName(QStringLiteral("_Tipo")).asInteger()));
         }},
        {QStringLiteral("CDSet_Tastiere._M1"),
         [](TDM &dm, ds::Dataset &d) {
             return QVariant(NameOfRecord(dm.CDSet_Ingressi, 2 * d.recNo() + 3));
         }},
        {QStringLiteral("CDSet_Tastiere._M2"),
         [](TDM &dm, ds::Dataset &d) {
             return QVariant(NameOfRecord(dm.CDSet_Ingressi, 3 * d.recNo() + 10));
         }},
    };
    return rules;
}

const Rule *RuleFor(const QString &dataset, const QString &field)
{
    const std::map<QString, Rule> &rules = Rules();
    const QString key = dataset + u'.' + field;
    if (auto it = rules.find(key); it != rules.end()) return &it->second;
    QString prefix = field;
    while (!prefix.isEmpty() && prefix.back().isDigit())
        prefix.chop(1);
    if (prefix != field) {
        if (auto it = rules.find(dataset + u'.' + prefix + u'*'); it != rules.end()) return &it->second;
    }
    return nullptr;
}

// Seeds the current record of `d` (its `row`-th of the walk).
void SeedRecord(TDM &dm, ds::Dataset &d, int row)
{
    d.edit();
    std::vector<int> derived;
    for (int f = 0; f < d.fieldCount(); ++f) {
        const ds::FieldDef &def = d.fieldDef(f);
        if (def.kind == ds::FieldKind::Nested || def.name == QStringLiteral("_ID")) continue;
        if (DerivedRules().count(d.name() + u'.' + def.name)) {
            derived.push_back(f);
            continue;
        }
        ds::Field &field = d.field(f);
        const QVariant fresh = field.value();
        const Rule *rule = RuleFor(d.name(), def.name);
        // The field's position in the tree of datasets spreads the values, so that two datasets'
        // names differ too.
        const int salt = f + 41 * int(qHash(d.name()) % 89);
        const QVariant value = rule ? (*rule)(row, fresh) : Generic(def, row, salt, fresh);
        if (value.isValid()) field.setValue(value); // else left as it is
    }
    for (int f : derived)
        d.field(f).setValue(DerivedRules().at(d.name() + u'.' + d.fieldDef(f).name)(dm, d));
    d.post();
}

// The link tables a new installation leaves empty (an output's zones and users): their rows name
// records of another table by `_ID`, with a copy of its `_Nome`.
ds::Dataset *LinkSource(TDM &dm, const ds::Dataset &links)
{
    if (&links == &dm.CDSet_InLink) return &dm.CDSet_Ingressi;
    if (&links == &dm.CDSet_UserLink) return &dm.CDSet_Utenti;
    return nullptr;
}

// Under the `row`-th record of their master, links to a spread of the source's records.
void AddLinks(ds::Dataset &links, ds::Dataset &source, int row)
{
    if (!links.isEmpty()) return;
    auto cursor = source.clone();
    int k = 0;
    for (cursor->first(); !cursor->eof(); cursor->next(), ++k) {
        if ((k + row) % 4 != 0) continue;
        links.append();
        links.fieldByName(QStringLiteral("_ID"))
            .setInteger(cursor->fieldByName(QStringLiteral("_ID")).asInteger());
        links.fieldByName(QStringLiteral("_Nome"))
            .setString(cursor->fieldByName(QStringLiteral("_Nome")).asString());
        links.post();
    }
}

void SeedDataset(TDM &dm, ds::Dataset &d, const std::vector<ds::Dataset *> &datasets)
{
    if (!d.active()) return;
    int row = 0;
    for (d.first(); !d.eof(); d.next(), ++row) {
        SeedRecord(dm, d, row);
        for (ds::Dataset *detail : d.details()) {
            if (std::find(datasets.begin(), datasets.end(), detail) == datasets.end()) continue;
            if (ds::Dataset *source = LinkSource(dm, *detail)) AddLinks(*detail, *source, row);
            SeedDataset(dm, *detail, datasets);
        }
    }
    d.first();
}

} // namespace

bool LeftAsIs(const QString &dataset, const QString &field)
{
    if (field == QStringLiteral("_ID")) return true;
    const Rule *rule = RuleFor(dataset, field);
    return rule && !(*rule)(0, QVariant()).isValid();
}

std::vector<ds::Dataset *> WrittenDatasets(TDM &dm, const lnk::CodecRegistry &registry,
                                           const std::vector<int> &steps)
{
    std::vector<ds::Dataset *> out;
    for (int step : steps) {
        if (!registry.Find(step)) continue;
        const lnk::SectionCodec &codec = *registry.Find(step);
        if (!codec.WriteExchanges() || codec.ReadOnly()) continue;
        for (ds::Dataset *d : codec.TouchedDatasets(dm)) {
            if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
        }
    }
    // Masters before their details: the store's tree order.
    std::vector<ds::Dataset *> ordered;
    for (const DatasetInfo &info : DatasetTree()) {
        for (ds::Dataset *d : out)
            if (d->name() == info.name) ordered.push_back(d);
    }
    return ordered;
}

void SeedInstallation(TDM &dm, const std::vector<ds::Dataset *> &datasets)
{
    for (ds::Dataset *d : datasets) {
        // Nested datasets are reached from their master's records, the root seeds its current record.
        ds::Dataset *master = d->master();
        const bool reachedFromMaster =
            master && std::find(datasets.begin(), datasets.end(), master) != datasets.end() &&
            master->master() != nullptr;
        if (reachedFromMaster) continue;
        if (!master) {
            SeedRecord(dm, *d, 0); // the installation record: only its current row
            continue;
        }
        SeedDataset(dm, *d, datasets);
    }
}

} // namespace rt
