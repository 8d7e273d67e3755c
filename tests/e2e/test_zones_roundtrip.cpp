// Zone steps end to end: written from one installation to the panel emulator through the runner
// over a real pseudo-terminal, read back into a fresh installation, compared field by field.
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
#include "link/scripts.h"
#include "link/sections/zones.h"
#include "link/sections/zonescodec.h"
#include "store/capacities.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"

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
        zones::RegisterZoneSections(link.Registry(), dm);
        panel.ConfigureFrom(link.Registry()); // the part lengths the codecs give
        UseSerial();
    }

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

INSTANTIATE_TEST_SUITE_P(Models, ZonesRoundTrip,
                         ::testing::Values(Model{"Lt560", PanelModelLT560, PanelModelLT560},
                                           Model{"M6", 2, 2}, Model{"NoModel", 0, 2}),
                         [](const ::testing::TestParamInfo<Model> &info) {
                             return std::string(info.param.name);
                         });
