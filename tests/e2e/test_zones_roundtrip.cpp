// Zone steps end to end: written from one installation to the panel emulator through the runner
// over a real pseudo-terminal, read back into a fresh installation, compared field by field; and the
// zones page's whole script, radio devices included, both ways for 120 and 112 radio slots.
//
// What cannot survive the trip, and why:
//   - an option text in no list (wiring type, function, siren, notification kind) goes out as the
//     section's default code and comes back as that code's item; a text in another letter case
//     comes back spelled as the list spells it;
//   - entry time, exclusion cycles and pulse count travel in 8 bits (300 comes back as 44);
//   - a linked user number is taken only for 1..64 and an existing user: "none" (0) and other
//     numbers leave the reading installation's link as it was; the user name comes from the
//     reading installation's user list;
//   - message texts come from the reading installation's message list by number;
//   - adaptation values travel in tens (1279 comes back as 1270, -15 as -10);
//   - for a model index outside 1..8 the option part is 32 bytes: the contact type, re-inclusion
//     and adaptation values are not written, and a 32-byte reply leaves them as they were.
#include "emulator/linkfixture.h"
#include "emulator/livestatusimage.h"
#include "link/scripts.h"
#include "link/sections/radio560.h"
#include "link/sections/sections.h"
#include "link/sections/zones.h"
#include "link/sections/zonescodec.h"
#include "store/capacities.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"
#include "store/texttables.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <set>
#include <tuple>

using namespace lnk;

namespace {

const QString kSuccess = QString::fromUtf8("Operación exitosa");

QStringList ZoneFields()
{
    QStringList f{"_TipoIngresso", "_FuncIngresso"};
    for (int k = 1; k <= 8; ++k)
        f << QStringLiteral("_Pz%1").arg(k);
    f << "_LinkUser"
      << "_LinkUserID";
    for (int n = 1; n <= 8; ++n)
        f << QStringLiteral("_TipoChiamataTel%1").arg(n);
    for (int k = 1; k <= 4; ++k)
        f << QStringLiteral("_IMsg%1").arg(k) << QStringLiteral("_Msg%1").arg(k);
    f << "_AttSirIngresso"
      << "_TimeInIngresso"
      << "_CicliEsclusione"
      << "_BloccoEx"
      << "_Test"
      << "_BuzzTast"
      << "_AutoEx"
      << "_TipoNc"
      << "_Reinclusion"
      << "_ImpulsiIngresso";
    return f;
}

// (record, field) -> value as text; the adaptation rows are named "_Adattamento" with record 100 + w,
// the zone links of output o "_InLink" with record 200 + o.
using Snapshot = std::map<std::pair<int, QString>, QString>;

QString Typed(ds::Field &f)
{
    switch (f.kind()) {
    case ds::FieldKind::Boolean:
        return f.asBoolean() ? QStringLiteral("true") : QStringLiteral("false");
    case ds::FieldKind::Integer:
        return QString::number(f.asInteger());
    default:
        return f.asString();
    }
}

struct Difference
{
    int record;
    QString field;
    QString written;
    QString read;
    bool operator<(const Difference &o) const
    {
        return std::tie(record, field, written, read) < std::tie(o.record, o.field, o.written, o.read);
    }
    bool operator==(const Difference &o) const
    {
        return record == o.record && field == o.field && written == o.written && read == o.read;
    }
};

void PrintTo(const Difference &d, std::ostream *os)
{
    *os << "{" << d.record << ", " << d.field.toStdString() << ", \"" << d.written.toStdString() << "\" -> \""
        << d.read.toStdString() << "\"}";
}

struct Model
{
    const char *name;
    int index;        // model index of the installation
    int capacitiesOf; // model whose capacities size it (model 0 keeps the ones selected before)
};

class ZonesRoundTrip : public emu::LinkFixture, public ::testing::WithParamInterface<Model>
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        TDM::SelectSystem(GetParam().capacitiesOf);
        dm.AddDataSet(GetParam().index);
        emu::LinkFixture::SetUp();
        SetModel();
        Register();
        panel.ConfigureFrom(link.Registry()); // the part lengths the codecs give
        UseSerial();
    }

    virtual void Register() { zones::RegisterZoneSections(link.Registry(), dm); }

    void SetModel() { AddInstallation(GetParam().index, QStringLiteral("123456")); }

    int RunStep(int step, bool write)
    {
        QSignalSpy finished(&link.Runner(), &TransferRunner::Finished);
        if (!link.RunTestStep(step, write)) return -1;
        if (!finished.wait(20000)) return -2;
        return finished.first().at(0).toInt();
    }

    void Set(int z, const QString &field, const QVariant &value)
    {
        ds::Dataset &d = dm.CDSet_Ingressi;
        d.setRecNo(z);
        d.edit();
        d.fieldByName(field).setValue(value);
        d.post();
    }

    QString UserName(int u)
    {
        std::unique_ptr<ds::Dataset> users = dm.CDSet_Utenti.clone();
        users->setRecNo(u);
        return users->fieldByName("_Nome").asString();
    }
    QString MessageText(int m)
    {
        std::unique_ptr<ds::Dataset> messages = dm.CDSet_Messaggi.clone();
        messages->setRecNo(m + 1);
        return messages->fieldByName("_Messaggio").asString();
    }

    // Every zone gets values from the lists, spread over the codes; a few get values that cannot
    // survive the trip.
    void Seed()
    {
        ds::Dataset &d = dm.CDSet_Ingressi;
        const int users = dm.CDSet_Utenti.recordCount();
        for (int z = 1; z <= d.recordCount(); ++z) {
            const int u = z % (users + 1);
            d.setRecNo(z);
            d.edit();
            d.fieldByName("_TipoIngresso").setString(ZoneTypeList().at(z % 16));
            d.fieldByName("_FuncIngresso").setString(ZoneFunctionList().at(z % 9));
            for (int k = 1; k <= 8; ++k)
                d.fieldByName(QStringLiteral("_Pz%1").arg(k)).setBoolean(((z * 37) >> (k - 1)) & 1);
            d.fieldByName("_LinkUserID").setInteger(u);
            d.fieldByName("_LinkUser").setString(u > 0 ? UserName(u) : QString());
            for (int n = 1; n <= 8; ++n)
                d.fieldByName(QStringLiteral("_TipoChiamataTel%1").arg(n))
                    .setString(PhoneNotifyList().at((z + n) % 4));
            for (int k = 1; k <= 4; ++k) {
                const int m = (z * 3 + k) % 187;
                d.fieldByName(QStringLiteral("_IMsg%1").arg(k)).setInteger(m);
                d.fieldByName(QStringLiteral("_Msg%1").arg(k)).setString(MessageText(m));
            }
            d.fieldByName("_AttSirIngresso").setString(SirenTypeList().at(z % 3));
            d.fieldByName("_TimeInIngresso").setInteger((z * 7) % 256);
            d.fieldByName("_CicliEsclusione").setInteger(z % 5);
            d.fieldByName("_ImpulsiIngresso").setInteger(z % 4);
            d.fieldByName("_BloccoEx").setBoolean(z % 2 == 0);
            d.fieldByName("_Test").setBoolean(z % 3 == 0);
            d.fieldByName("_BuzzTast").setBoolean(z % 5 == 0);
            d.fieldByName("_AutoEx").setBoolean(z % 7 == 0);
            d.fieldByName("_Reinclusion").setBoolean(z % 4 == 1);
            d.fieldByName("_TipoNc").setString(ContactTypeList().at(z % 2));
            d.post();
        }
        Set(3, "_TipoIngresso", "Cableado raro");
        Set(4, "_FuncIngresso", "Desconocida");
        Set(5, "_AttSirIngresso", "Ninguna");
        Set(6, "_TipoChiamataTel3", "Fax");
        Set(7, "_TimeInIngresso", 300);
        Set(8, "_LinkUserID", 70);
        Set(9, "_Msg2", "OTRA COSA");
        Set(10, "_LinkUser", "NOMBRE VIEJO");
        Set(11, "_TipoIngresso", "switch alarm");
        Set(12, "_ImpulsiIngresso", 258);

        // Zone links of a few outputs, named as their zones.
        ds::Dataset &o = dm.CDSet_Uscite;
        for (int out = 1; out <= o.recordCount(); out += 3) {
            o.setRecNo(out);
            for (int z = out; z <= d.recordCount(); z += 5 + out) {
                d.setRecNo(z);
                dm.CDSet_InLink.append();
                dm.CDSet_InLink.fieldByName("_ID").setInteger(z);
                dm.CDSet_InLink.fieldByName("_Nome").setString(d.fieldByName("_Nome").asString());
                dm.CDSet_InLink.post();
            }
        }

        ds::Dataset &a = dm.CDSet_Adattamento;
        for (int w = 1; w <= a.recordCount(); ++w) {
            a.setRecNo(w);
            a.edit();
            a.fieldByName("_Adattamento").setInteger(w == 1 ? 1279 : w == 2 ? -15 : w * 10 - 40);
            a.post();
        }
    }

    Snapshot Take()
    {
        Snapshot s;
        ds::Dataset &d = dm.CDSet_Ingressi;
        for (int z = 1; z <= d.recordCount(); ++z) {
            d.setRecNo(z);
            for (const QString &f : ZoneFields())
                s[{z, f}] = Typed(d.fieldByName(f));
        }
        ds::Dataset &a = dm.CDSet_Adattamento;
        for (int w = 1; w <= a.recordCount(); ++w) {
            a.setRecNo(w);
            s[{100 + w, QStringLiteral("_Adattamento")}] = Typed(a.fieldByName("_Adattamento"));
        }
        ds::Dataset &o = dm.CDSet_Uscite;
        for (int out = 1; out <= o.recordCount(); ++out) {
            o.setRecNo(out);
            QStringList links;
            for (dm.CDSet_InLink.first(); !dm.CDSet_InLink.eof(); dm.CDSet_InLink.next())
                links << dm.CDSet_InLink.fieldByName("_ID").asString() + ":" +
                             dm.CDSet_InLink.fieldByName("_Nome").asString();
            s[{200 + out, QStringLiteral("_InLink")}] = links.join(u',');
        }
        return s;
    }

    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
};

} // namespace

TEST_P(ZonesRoundTrip, ZoneStepsSurviveWhatTheirBytesCarry)
{
    const bool fullModel = GetParam().index >= 1 && GetParam().index <= 8;
    Seed();
    const Snapshot written = Take();
    const QString user10 = UserName(10 % (dm.CDSet_Utenti.recordCount() + 1));
    const QString message29 = MessageText(9 * 3 + 2);

    const int steps[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (int step : steps)
        ASSERT_EQ(RunStep(step, true), kStepEnd)
            << "write " << step << " " << view.warnings.join("|").toStdString();

    // Every part reached the panel as the section lays it out.
    for (int step : steps) {
        for (int part = 0; part < link.Registry().Find(step)->PartCount(); ++part) {
            EXPECT_EQ(panel.Part(step, part), zones::EncodeZonePart(dm, step, part)) << step << "/" << part;
        }
    }

    // A fresh installation of the same model, then the same steps read back.
    const int first = dm.CDSet_Tarnovelle.recNo();
    dm.AddDataSet(GetParam().index);
    SetModel();
    ASSERT_NE(dm.CDSet_Tarnovelle.recNo(), first);
    const Snapshot fresh = Take();
    for (int step : steps)
        ASSERT_EQ(RunStep(step, false), kStepEnd) << "read " << step;
    const Snapshot read = Take();
    EXPECT_EQ(view.messages.count(kSuccess), 2 * int(std::size(steps)));
    EXPECT_TRUE(view.warnings.isEmpty());

    ASSERT_EQ(read.size(), written.size());
    std::set<Difference> differences;
    for (const auto &[key, value] : written) {
        if (read.at(key) != value) differences.insert({key.first, key.second, value, read.at(key)});
    }

    const QString none = PhoneNotifyList().at(0);
    std::set<Difference> expected = {
        {3, "_TipoIngresso", "Cableado raro", ZoneTypeList().at(0)},
        {4, "_FuncIngresso", "Desconocida", ZoneFunctionList().at(0)},
        {5, "_AttSirIngresso", "Ninguna", "Todo"},
        {6, "_TipoChiamataTel3", "Fax", none},
        {7, "_TimeInIngresso", "300", "44"},
        {9, "_Msg2", "OTRA COSA", message29},
        {10, "_LinkUser", "NOMBRE VIEJO", user10},
        {11, "_TipoIngresso", "switch alarm", "Switch Alarm"},
        {12, "_ImpulsiIngresso", "258", "2"},
    };
    // A value the read leaves alone: the fresh installation's value stays.
    const auto keptFresh = [&](int record, const QString &field) {
        const std::pair<int, QString> key{record, field};
        if (written.at(key) != fresh.at(key))
            expected.insert({record, field, written.at(key), fresh.at(key)});
    };
    const int users = dm.CDSet_Utenti.recordCount();
    for (int z = 1; z <= dm.CDSet_Ingressi.recordCount(); ++z) {
        // User 0 (none), above 64 or above the user rows: the link is not taken.
        const int u = written.at({z, "_LinkUserID"}).toInt();
        if (u < 1 || u > 64 || u > users) {
            keptFresh(z, "_LinkUserID");
            keptFresh(z, "_LinkUser");
        }
        if (!fullModel) {
            // The short option part carries neither the contact type nor re-inclusion.
            keptFresh(z, "_TipoNc");
            keptFresh(z, "_Reinclusion");
        }
    }
    for (int w = 1; w <= dm.CDSet_Adattamento.recordCount(); ++w) {
        if (!fullModel)
            keptFresh(100 + w, "_Adattamento"); // nor the adaptation values
        else if (w == 1)
            expected.insert({101, "_Adattamento", "1279", "1270"});
        else if (w == 2)
            expected.insert({102, "_Adattamento", "-15", "-10"});
    }
    EXPECT_EQ(differences, expected);
}

// The zones page's whole script (command 1: peripherals, zone steps, the older radio links and the
// radio devices 57..62) written from a seeded installation through the runner, then read into a fresh
// one, for the LT560 (120 radio slots) and a model with 112. The panel owns what it learned and
// measured: the device types (58, never written) and the levels (59, its own whatever the tool
// writes); the labels of bound inputs are rebuilt from the zone and the type.
class ZonesPageScript : public ZonesRoundTrip
{
  protected:
    void Register() override
    {
        RegisterSections(link.Registry(), dm);
        emu::LiveStatusDescription panelType; // the panel is of the installation's model
        panelType.typeId = GetParam().index;
        emu::ServeLiveStatus(panel, panelType);
    }

    static QStringList RadioFields()
    {
        QStringList f{"_Nome", "_Tipo", "_NomeDevice", "_ID_Radio"};
        for (int k = 1; k <= 5; ++k)
            f << QStringLiteral("_In%1").arg(k);
        f << "_RemCrt_Switch"
          << "_RemCrt_Sensibility"
          << "_RemCrt_Led"
          << "_RemCrt_TestMode"
          << "_RemCrt_Buzzer"
          << "_RemCrt_DoubleImp"
          << "_RemCrt_Supervision"
          << "_RemCrt_Tamper"
          << "_RemCrt_User";
        return f;
    }

    // A device of each kind in both halves; the last slot of the installation too.
    void SeedRadio()
    {
        ds::Dataset &r = dm.CDSet_DeviceRadio560;
        const int sensorTypes[] = {1, 2, 3, 5, 6, 7, 9};
        const int slotCount = r.recordCount();
        for (int id : {1, 21, 25, 26, 27, 28, 29, 30, 31, 57, 61, 81, 85, 100, slotCount}) {
            r.setRecNo(id);
            int type = 10;
            if (id <= 20 || (id >= 61 && id <= 80)) type = 4;
            if ((id >= 21 && id <= 24) || (id >= 81 && id <= 84)) type = 8;
            if ((id >= 25 && id <= 56) || (id >= 85 && id <= 116)) type = sensorTypes[id % 7];
            r.edit();
            r.fieldByName("_Tipo").setInteger(type);
            r.fieldByName("_NomeDevice").setString(RadioTypeNames().at(type));
            r.fieldByName("_Nome").setString(QStringLiteral("DEV%1").arg(id));
            r.fieldByName("_ID_Radio").setString(QStringLiteral("A1B2C3%1").arg(id, 4, 10, QLatin1Char('0')));
            r.fieldByName("_In1").setInteger(id % 64 + 1);
            r.fieldByName("_In2").setInteger(type == 4 || type <= 2 ? (id * 7) % 64 + 1 : 0);
            r.fieldByName("_In3").setInteger(type == 1 ? 63 : 0);
            r.fieldByName("_RemCrt_Switch").setInteger(id % 33);
            r.fieldByName("_RemCrt_Sensibility").setInteger(id % 8);
            r.fieldByName("_RemCrt_Led").setBoolean(id % 2 == 0);
            r.fieldByName("_RemCrt_TestMode").setBoolean(id % 3 == 0);
            r.fieldByName("_RemCrt_Buzzer").setBoolean(id % 4 == 0);
            r.fieldByName("_RemCrt_DoubleImp").setBoolean(id % 5 == 0);
            r.fieldByName("_RemCrt_Supervision").setBoolean(id % 2 == 1);
            r.fieldByName("_RemCrt_Tamper").setBoolean(id % 3 == 1);
            r.fieldByName("_RemCrt_User").setInteger(id % 10 + 1);
            r.post();
            if (type == 10) {
                ds::Dataset &rows = dm.CDSet_Scenary;
                rows.setRecNo(2);
                rows.edit();
                rows.fieldByName("_Scenary3").setBoolean(true);
                rows.post();
            }
        }
    }

    // (record, field) -> value, with the keypads' scenario rows as "_Scenary" of record 1000 * r + row.
    Snapshot TakeRadio()
    {
        Snapshot s;
        ds::Dataset &r = dm.CDSet_DeviceRadio560;
        for (int id = 1; id <= r.recordCount(); ++id) {
            r.setRecNo(id);
            for (const QString &f : RadioFields())
                s[{id, f}] = Typed(r.fieldByName(f));
            ds::Dataset &rows = dm.CDSet_Scenary;
            for (rows.first(); !rows.eof(); rows.next()) {
                QString bits;
                for (int k = 1; k <= 4; ++k)
                    bits += rows.fieldByName(QStringLiteral("_Scenary%1").arg(k)).asBoolean() ? u'1' : u'0';
                s[{1000 * id + rows.recNo(), QStringLiteral("_Scenary")}] = bits;
            }
        }
        return s;
    }

    void SetImage(int step, int part, int from, uint8_t value)
    {
        std::vector<uint8_t> bytes = panel.Part(step, part);
        bytes.resize(64, 0);
        for (int i = from; i < 64; ++i)
            bytes[std::size_t(i)] = value;
        panel.SetPart(step, part, bytes);
    }
};

TEST_P(ZonesPageScript, RunsEndToEndBothWaysAndTheRadioDevicesComeBack)
{
    Seed();
    SeedRadio();
    const int slotCount = dm.CDSet_DeviceRadio560.recordCount();
    ASSERT_EQ(slotCount, GetParam().index == PanelModelLT560 ? 120 : 112);
    const Snapshot written = TakeRadio();
    // The levels the panel measured.
    std::vector<uint8_t> levels(128, 0);
    for (int id = 1; id <= 128; ++id)
        levels[std::size_t(id - 1)] = uint8_t(((id % 16) << 4) | ((id * 3) % 16));
    for (int p = 0; p < 2; ++p)
        panel.SetPart(59, p, std::vector<uint8_t>(levels.begin() + 64 * p, levels.begin() + 64 * (p + 1)));

    const std::vector<uint8_t> script = *TransferScript(1, link.State());
    EXPECT_EQ(Run(1, true), kStepEnd) << view.allProgressLines.join(u'\n').toStdString();
    EXPECT_EQ(view.messages, QStringList{kSuccess});
    EXPECT_TRUE(panel.Refused().empty());
    // Every step of the script went out in order, each with all its parts; the types (58) not at all.
    std::vector<std::pair<int, int>> expected{{0, 0}};
    for (int p = 0; p < 7; ++p)
        expected.emplace_back(1, p);
    for (std::size_t i = 2; i < script.size() && script[i] != kStepEnd; ++i) {
        if (script[i] == 58) continue;
        for (int p = 0; p < StepTable(script[i])->parts; ++p)
            expected.emplace_back(script[i], p);
    }
    std::vector<std::pair<int, int>> sent;
    for (const emu::Request &q : panel.Requests())
        sent.emplace_back(q.Step(), q.Part());
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(panel.Part(59, 0), std::vector<uint8_t>(levels.begin(), levels.begin() + 64)); // kept
    if (slotCount == 112) {
        // Slots 113..120 have no record: their parts carry the fill only.
        EXPECT_EQ(panel.Part(57, 29), std::vector<uint8_t>(64, 0x00));
        EXPECT_EQ(panel.Part(61, 29), std::vector<uint8_t>(64, 0x30));
        EXPECT_EQ(panel.Part(60, 14), std::vector<uint8_t>(64, 0x00));
    }

    // The panel knows the devices it learned; a 112-slot panel's bytes past its slotCount are noise.
    std::vector<uint8_t> types(128, 0);
    for (int id = 1; id <= slotCount; ++id)
        types[std::size_t(id - 1)] = uint8_t(written.at({id, QStringLiteral("_Tipo")}).toInt());
    for (int p = 0; p < 2; ++p)
        panel.SetPart(58, p, std::vector<uint8_t>(types.begin() + 64 * p, types.begin() + 64 * (p + 1)));
    if (slotCount == 112) {
        for (int p : {28, 29}) {
            SetImage(57, p, 0, 'G');
            SetImage(61, p, 0, 'F');
        }
        SetImage(58, 1, 48, 3);
        SetImage(60, 14, 0, 7);
        for (int a = 0; a < 38; ++a)
            SetImage(62, 2 * a + 1, 48, 0xFF);
    }

    const int first = dm.CDSet_Tarnovelle.recNo();
    dm.AddDataSet(GetParam().index);
    SetModel();
    ASSERT_NE(dm.CDSet_Tarnovelle.recNo(), first);
    view = emu::RecordingView();
    EXPECT_EQ(Run(1, false), kStepEnd) << view.warnings.join("|").toStdString();
    EXPECT_EQ(view.messages, QStringList{kSuccess});
    ASSERT_EQ(dm.CDSet_DeviceRadio560.recordCount(), slotCount);

    const Snapshot read = TakeRadio();
    ASSERT_EQ(read.size(), written.size());
    for (const auto &[key, value] : written)
        EXPECT_EQ(read.at(key), value) << key.first << " " << key.second.toStdString();
    ds::Dataset &r = dm.CDSet_DeviceRadio560;
    for (int id = 1; id <= slotCount; ++id) {
        r.setRecNo(id);
        EXPECT_EQ(r.fieldByName("_Segnale").asInteger(), levels[std::size_t(id - 1)] >> 4) << id;
        EXPECT_EQ(r.fieldByName("_Batt").asInteger(), levels[std::size_t(id - 1)] & 0x0F) << id;
        const int type = r.fieldByName("_Tipo").asInteger();
        for (int k = 1; k <= 5; ++k) {
            const int zone = r.fieldByName(QStringLiteral("_In%1").arg(k)).asInteger();
            const QString label = zone > 0 && zone <= NumIngressi
                                      ? radio::ZoneInputLabel(zone, GetNameAssociateInput560(type, k - 1))
                                      : QString();
            EXPECT_EQ(r.fieldByName(QStringLiteral("_Input%1").arg(k)).asString(), label) << id << "/" << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ZonesPageScript,
                         ::testing::Values(Model{"Lt560", PanelModelLT560, PanelModelLT560},
                                           Model{"Slots112", 2, 2}),
                         [](const ::testing::TestParamInfo<Model> &info) {
                             return std::string(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Models, ZonesRoundTrip,
                         ::testing::Values(Model{"Lt560", PanelModelLT560, PanelModelLT560},
                                           Model{"M6", 2, 2}, Model{"NoModel", 0, 2}),
                         [](const ::testing::TestParamInfo<Model> &info) {
                             return std::string(info.param.name);
                         });
