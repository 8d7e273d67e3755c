/*
 * Builds the list of fields a round trip cannot give back and answers which entry, if any, covers
 * one field of one record. The constructor flattens two sources into a single vector: first what
 * the registered codecs declare, step by step, then the static groups below, one entry per field
 * pattern. Find narrows that vector by name through Covers, keeps the result per "dataset.field",
 * and then applies the panel model and the record's path. The kept results point into the vector,
 * so it has to be complete before the first Find. Where several entries fit, the earliest one
 * gives the reason.
 */
#include "roundtrip/roundtripfields.h"

#include "link/codec.h"

#include <QRegularExpression>

#include <algorithm>

namespace rt {

namespace {

// Fields that share one reason and the same limits; the constructor expands a group into one
// LostField per pattern. A group that leaves out the last two members holds for any path and any
// model.
struct Group
{
    // Read as UTF-8, while the patterns and the path expression are read as Latin-1.
    const char *reason;
    // Each is an exact "dataset.field", a whole dataset as "dataset.*", or a prefix ending in "*"
    // for a numbered run; Covers tells them apart.
    std::vector<const char *> fields;
    const char *where = ""; // a regular expression the record's path must match
    std::vector<int> models = {};
};

// The models other than the LT560.
const std::vector<int> kSiblingModels = {1, 2, 3, 4, 5, 6, 7};

// What only the whole round trip shows, by reason. A numbered run is one entry ending in "*".
const std::vector<Group> &RoundTripGroups()
{
    // Order matters when a field is named twice, because Find stops at the first entry that fits.
    // CDSet_Time_Uscite._Enable stands in the group about links and also falls under
    // "CDSet_Time_Uscite.*" further down: for timer 5 both fit, and the reason about links is the
    // one given here.
    static const std::vector<Group> groups = {
        {"the installation's own data: the panel has no place for it",
         {"CDSet_Tarnovelle._NomeCliente", "CDSet_Tarnovelle._IndirizzoCliente", "CDSet_Tarnovelle._Nota",
          "CDSet_Tarnovelle._TelTelegestione", "CDSet_Tarnovelle._Versione", "CDSet_Tarnovelle._TempoUscita",
          "CDSet_Tarnovelle._ConnectSW", "CDSet_Tarnovelle._Net_IDCode", "CDSet_Tarnovelle._Net_URL2",
          "CDSet_Tarnovelle._Net_URL3", "CDSet_ParVari._TempoIngresso"}},
        {"the record number of a new installation", {"CDSet_Tarnovelle._ID"}},
        {"the panel's type number, which the live status sets on a read", {"CDSet_Tarnovelle._IDCentrale"}},
        {"the date and time a write sets on the panel come from the clock; a read leaves the pickers",
         {"CDSet_ParVari._Data", "CDSet_ParVari._Ora"}},
        {"a name or label the panel does not keep: a new installation shows its own",
         {"CDSet_Ingressi._Nome",
          "CDSet_Uscite._Nome",
          "CDSet_Parziali._Nome",
          "CDSet_Group._Nome",
          "CDSet_Tastiere._Nome",
          "CDSet_Prese._Nome",
          "CDSet_ExpIngressi._Nome",
          "CDSet_ExpUscite._Nome",
          "CDSet_ExpRadio._Nome",
          "CDSet_ExpGSM._Nome",
          "CDSet_ExpIP._Nome",
          "CDSet_Phone._Nome",
          "CDSet_ContactID._Nome",
          "CDSet_ContactID_Eventi._Nome",
          "CDSet_Eventi_Sistema._Nome",
          "CDSet_FPT._Nome",
          "CDSet_Messaggi._Nome",
          "CDSet_Time_Day._Nome",
          "CDSet_Time_Timers._Nome",
          "CDSet_Time_Esclusione_Data._Nome",
          "CDSet_Adattamento._Nome",
          "CDSet_Adattamento._View",
          "CDSet_DeviceRadio560._ExpNum",
          "CDSet_DeviceRadio560._NomeZona"}},
        {"a copy of another record's name, which the panel does not keep either",
         {"CDSet_InLink._Nome", "CDSet_Zone._Nome", "CDSet_Partial._Nome", "CDSet_Leds._Nome",
          "CDSet_Scenary._Nome", "CDSet_Time_Parziali._Nome", "CDSet_Time_Uscite._Nome",
          "CDSet_Time_Utenti._Nome", "CDSet_ZoneRadio._Nome"}},
        {"a link travels as its row (a bit per linked record); the row's own mark does not",
         {"CDSet_InLink._Enable", "CDSet_UserLink._Enable", "CDSet_Zone._Enabled",
          "CDSet_Time_Parziali._Enable", "CDSet_Time_Uscite._Enable", "CDSet_Time_Utenti._Enable",
          "CDSet_Scenary._Enable", "CDSet_Leds._Enable", "CDSet_ZoneRadio._Enable"}},
        {"no section carries it",
         {"CDSet_Ingressi._AndOr",
          "CDSet_Ingressi._AssTel",
          "CDSet_Ingressi._AttSir",
          "CDSet_Ingressi._EnablePzX",
          "CDSet_Ingressi._Impulsi",
          "CDSet_Ingressi._InadZona",
          "CDSet_Ingressi._LinkOut",
          "CDSet_Ingressi._LinkOutID",
          "CDSet_Ingressi._LinkOutName",
          "CDSet_Ingressi._OnOff",
          "CDSet_Ingressi._TimeIn",
          "CDSet_Uscite._Enable",
          "CDSet_Uscite._UtenteAssociato",
          "CDSet_Utenti._Enable",
          "CDSet_Utenti._Uscite",
          "CDSet_Utenti._ParzialeTot",
          "CDSet_Parziali._Enable",
          "CDSet_Group._Enable",
          "CDSet_Messaggi._Enable",
          "CDSet_Tastiere._IdxM1",
          "CDSet_Tastiere._IdxM2",
          "CDSet_Phone._TipoChiamata",
          "CDSet_Phone._Ev*",
          "CDSet_Eventi_Sistema._SpareBol",
          "CDSet_Eventi_Sistema._SpareInt",
          "CDSet_Eventi_Sistema._SpareStr",
          "CDSet_Time_Day._Spare",
          "CDSet_Time_Parziali._Spare",
          "CDSet_Time_Uscite._Spare",
          "CDSet_Time_Utenti._Spare",
          "CDSet_Time_Esclusione_Data._Data",
          "CDSet_DeviceRadio560._InAssociato*"}},
        {"the GSM module travels as its type (\"OFF\" when there is none), not as a switch",
         {"CDSet_ExpGSM._Enable"}},
        {"the receivers' account codes travel as the installation's (_ContactID_IDImp1..8)",
         {"CDSet_ContactID._IDImp*"}},
        {"the marks of the zones and outputs the keys M1 and M2 act on are set by the key editor, not by a "
         "read",
         {"CDSet_Ingressi._M1Key", "CDSet_Ingressi._M2Key", "CDSet_Uscite._M1Key", "CDSet_Uscite._M2Key"}},
        {"the panel carries fewer of them: four groups a user, four messages a zone and an output, one "
         "message a partition and a group, four LEDs a socket row, four scenarios a keypad",
         {"CDSet_Utenti._Grp5",     "CDSet_Utenti._Grp6",    "CDSet_Utenti._Grp7",    "CDSet_Utenti._Grp8",
          "CDSet_Ingressi._IMsg5",  "CDSet_Uscite._IMsg5",   "CDSet_Parziali._IMsg2", "CDSet_Parziali._IMsg3",
          "CDSet_Parziali._IMsg4",  "CDSet_Parziali._IMsg5", "CDSet_Parziali._Msg2",  "CDSet_Parziali._Msg3",
          "CDSet_Parziali._Msg4",   "CDSet_Group._IMsg2",    "CDSet_Group._IMsg3",    "CDSet_Group._IMsg4",
          "CDSet_Group._Msg2",      "CDSet_Group._Msg3",     "CDSet_Group._Msg4",     "CDSet_Leds._Led5",
          "CDSet_Scenary._Scenary5"}},
        {"the panel keeps four timers a day: timers 5 to 8 of the models with eight are the tool's only",
         {"CDSet_Time_Timers.*", "CDSet_Time_Uscite.*", "CDSet_Time_Utenti.*"},
         R"(CDSet_Time_Timers\[[5-8]\])"},
        {"only the LT560 carries the output functions: the other models send \"-\" and a read leaves the "
         "function (and whether its phone links apply) as it was",
         {"CDSet_Uscite._FunzioneUscita", "CDSet_Uscite._EnableAssociaTelx"},
         "",
         kSiblingModels},
        {"a key travels as the position of its zone: it reads back as the reading installation's name of "
         "that "
         "zone",
         {"CDSet_Tastiere._M1", "CDSet_Tastiere._M2"}},
    };
    return groups;
}

// Tests the name alone; model and path are left to Find. "CDSet_Phone._Ev*" covers
// CDSet_Phone._Ev12, but not a field whose name goes on with a letter after "_Ev".
bool Covers(const QString &entry, const QString &dataset, const QString &field)
{
    const QString key = dataset + u'.' + field;
    if (entry == key || entry == dataset + QStringLiteral(".*")) return true;
    // An entry without a star had its one chance in the equality test above.
    if (!entry.endsWith(u'*')) return false;
    const QString prefix = entry.chopped(1);
    if (!key.startsWith(prefix)) return false;
    // Demanding digits keeps a run from swallowing other fields that merely begin alike. An empty
    // remainder passes too, so the bare prefix counts as covered.
    for (const QChar c : key.mid(prefix.size()))
        if (!c.isDigit()) return false;
    return true;
}

} // namespace

NonSurvivingFields::NonSurvivingFields(const lnk::CodecRegistry &registry)
{
    // The codecs go in before the groups, so a section's own declaration wins over a group naming
    // the same field.
    for (int step : registry.Steps()) {
        for (const QString &f : registry.Find(step)->NonSurvivingFields())
            entries_.push_back(LostField{
                // The empty expression and the empty model list make a codec's declaration hold
                // for any record and any model.
                f, QStringLiteral("declared by the section of step %1").arg(step), QRegularExpression(), {}});
    }
    for (const Group &g : RoundTripGroups()) {
        for (const char *f : g.fields)
            entries_.push_back(LostField{QString::fromLatin1(f), QString::fromUtf8(g.reason),
                                         QRegularExpression(QString::fromLatin1(g.where)), g.models});
    }
}

// Works in two stages: the entries that name the field are looked up or collected once, then each
// call filters them by model and path. Only the first stage can be kept, since the same field may
// be lost in one record and survive in another.
const LostField *NonSurvivingFields::Find(int model, const QString &dataset, const QString &field,
                                          const QString &path) const
{
    const QString key = dataset + u'.' + field;
    auto it = byField_.find(key);
    // A field that no entry names is stored with an empty list, so it is not searched for again
    // either.
    if (it == byField_.end()) {
        std::vector<const LostField *> naming;
        // The loop variable has to be a reference: its address is stored, and a copy would be gone
        // after the loop.
        for (const LostField &l : entries_)
            if (Covers(l.field, dataset, field)) naming.push_back(&l);
        it = byField_.insert(key, naming);
    }
    for (const LostField *l : *it) {
        // A list of models restricts the entry to them. CDSet_Uscite._FunzioneUscita is excused
        // for model 3, while a model outside 1 to 7 skips that entry and the search goes on.
        if (!l->models.empty() && std::find(l->models.begin(), l->models.end(), model) == l->models.end())
            continue;
        // The expression may match anywhere in the path, so a limit on a master also reaches its
        // details. A path holding "CDSet_Time_Timers[5]/CDSet_Time_Uscite[3]" matches the limit to
        // timers 5 to 8; with "CDSet_Time_Timers[4]" it does not.
        if (l->where.pattern().isEmpty() || l->where.match(path).hasMatch()) return l;
    }
    // No entry applies, so the field is expected to come back.
    return nullptr;
}

} // namespace rt
