// A whole installation end to end: every field of every section seeded (tests/support/roundtrip),
// written with "write everything" (104), read back with "read everything" (103) into a new
// installation and compared field by field, save the fields of the one list of what cannot survive
// (roundtripfields.h); then the values read back are written again and must leave the panel with
// the very bytes of the first write.
#include "cloud/cloudtestserver.h"
#include "cloud/testpki.h"
#include "emulator/linkfixture.h"
#include "emulator/livestatusimage.h"
#include "link/cloud/cloudclient.h"
#include "link/scripts.h"
#include "link/sections/radio.h"
#include "link/sections/radio560.h"
#include "link/sections/sections.h"
#include "roundtrip/installationseed.h"
#include "roundtrip/roundtripfields.h"
#include "store/factorydefaults.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <map>
#include <memory>

using namespace lnk;

namespace {

const QString kCode = QStringLiteral("123456");

// One value of the installation: where it is (dataset, record path, field) and its text.
struct Value
{
    QString dataset;
    QString field;
    QString text;
};
using Snapshot = std::map<QString, Value>; // "path.field" -> value

QString Text(ds::Field &field)
{
    if (!field.isNull()) return field.asString();
    switch (field.kind()) {
    case ds::FieldKind::Boolean:
        return QStringLiteral("False");
    case ds::FieldKind::Integer:
        return QStringLiteral("0");
    default:
        return QString();
    }
}

bool Contains(const std::vector<ds::Dataset *> &list, const ds::Dataset *d)
{
    return std::find(list.begin(), list.end(), d) != list.end();
}

void TakeRecord(ds::Dataset &d, const QString &path, Snapshot &out)
{
    for (int f = 0; f < d.fieldCount(); ++f) {
        ds::Field &field = d.field(f);
        if (field.kind() == ds::FieldKind::Nested) continue;
        out[path + u'.' + field.name()] = {d.name(), field.name(), Text(field)};
    }
}

void TakeRows(ds::Dataset &d, const std::vector<ds::Dataset *> &datasets, const QString &where, Snapshot &out)
{
    int row = 1;
    for (d.first(); !d.eof(); d.next(), ++row) {
        const QString path = QStringLiteral("%1%2[%3]").arg(where, d.name()).arg(row);
        TakeRecord(d, path, out);
        for (ds::Dataset *detail : d.details())
            if (Contains(datasets, detail)) TakeRows(*detail, datasets, path + u'/', out);
    }
    d.first();
}

// Every value of the datasets, the nested ones under each record of their master.
Snapshot Take(const std::vector<ds::Dataset *> &datasets)
{
    Snapshot s;
    for (ds::Dataset *d : datasets) {
        if (!d->master()) {
            TakeRecord(*d, d->name(), s);
            continue;
        }
        if (d->master()->master() && Contains(datasets, d->master())) continue; // taken under its master
        TakeRows(*d, datasets, QString(), s);
    }
    return s;
}

// The panel clock the writes set: one moment, so that two writes send the same bytes.
class FixedClock : public PanelClock
{
  public:
    QDateTime Now() const override { return QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)); }
};

struct Model
{
    const char *name;
    int index;
};

class InstallationRoundTrip : public emu::LinkFixture, public ::testing::WithParamInterface<Model>
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        TDM::SelectSystem(Index());
        dm.AddDataSet(Index());
        emu::LinkFixture::SetUp();
        AddInstallation(Index(), kCode);
        RegisterSections(link.Registry(), dm);
        panel.ConfigureFrom(link.Registry());
        emu::LiveStatusDescription live;
        live.typeId = Index();
        emu::ServeLiveStatus(panel, live);
        link.codec().SetPanelClock(&clock);
    }
    void TearDown() override { ResetCapacities(); }

    int Index() const { return GetParam().index; }

    // The steps a command's script runs (the login and the live status left out).
    std::vector<int> ScriptSteps(int code)
    {
        std::vector<int> steps;
        const std::vector<uint8_t> script = TransferScript(code, link.State()).value();
        for (uint8_t s : script) {
            if (s == kStepEnd) break;
            if (s >= 2) steps.push_back(s);
        }
        return steps;
    }

    // The panel's image of every part a write sends.
    std::map<std::pair<int, int>, std::vector<uint8_t>> WrittenImage()
    {
        std::map<std::pair<int, int>, std::vector<uint8_t>> image;
        for (int step : ScriptSteps(kCmdWriteAll)) {
            const SectionCodec *codec = link.Registry().Find(step);
            if (!codec || !codec->WriteExchanges() || codec->ReadOnly()) continue;
            for (int p = 0; p < codec->PartCount(); ++p)
                image[{step, p}] = panel.Part(step, p);
        }
        return image;
    }

    // The radio devices' types are the panel's own (enrolled on the panel, never written): the panel
    // is given the types of the seeded devices, as if they had been enrolled.
    void EnrolSeededDevices()
    {
        const auto serve = [&](int step, ds::Dataset &radio) {
            const SectionCodec *codec = link.Registry().Find(step);
            if (!codec || !radio.active()) return;
            std::vector<uint8_t> types;
            for (int p = 0; p < codec->PartCount(); ++p) {
                const std::vector<uint8_t> part(std::size_t(codec->PartLength(p)), 0);
                types.insert(types.end(), part.begin(), part.end());
            }
            auto cursor = radio.clone();
            for (cursor->first(); !cursor->eof(); cursor->next()) {
                const int id = cursor->fieldByName(QStringLiteral("_ID")).asInteger();
                if (id >= 1 && std::size_t(id) <= types.size())
                    types[std::size_t(id - 1)] =
                        uint8_t(cursor->fieldByName(QStringLiteral("_Tipo")).asInteger());
            }
            std::size_t at = 0;
            for (int p = 0; p < codec->PartCount(); ++p) {
                const std::size_t n = std::size_t(codec->PartLength(p));
                panel.SetPart(step, p,
                              std::vector<uint8_t>(types.begin() + long(at), types.begin() + long(at + n)));
                at += n;
            }
        };
        serve(radio::kRadioTypesStep, dm.CDSet_DeviceRadio);
        serve(radio::kRadio560TypesStep, dm.CDSet_DeviceRadio560);
    }

    void ExpectSuccess(int code, bool write)
    {
        view = emu::RecordingView();
        ASSERT_EQ(Run(code, write, 60000), kStepEnd) << view.warnings.join(u'|').toStdString();
        EXPECT_EQ(view.messages, QStringList{EndStepText(kStepEnd, false)});
        EXPECT_TRUE(view.questions.isEmpty()) << view.questions.join(u'|').toStdString();
        for (const emu::Request &r : panel.Refused())
            ADD_FAILURE() << "the panel refused a write: " << r.refused;
    }

    void RoundTrip()
    {
        const std::vector<ds::Dataset *> datasets =
            rt::WrittenDatasets(dm, link.Registry(), ScriptSteps(kCmdWriteAll));
        const rt::NonSurvivingFields lost(link.Registry());
        const Snapshot fresh = Take(datasets);
        rt::SeedInstallation(dm, datasets);
        const Snapshot written = Take(datasets);
        // Every field that must come back was moved off the new installation's value somewhere, so
        // the trip really carries it.
        std::map<QString, bool> moved;
        for (const auto &[key, value] : written) {
            if (rt::LeftAsIs(value.dataset, value.field) ||
                lost.Find(Index(), value.dataset, value.field, key))
                continue;
            const auto it = fresh.find(key);
            moved[value.dataset + u'.' + value.field] |= it == fresh.end() || it->second.text != value.text;
        }
        for (const auto &[field, yes] : moved)
            EXPECT_TRUE(yes) << field.toStdString() << ": the seeding leaves it as a new installation has it";
        EnrolSeededDevices();

        ExpectSuccess(kCmdWriteAll, true);
        const auto firstImage = WrittenImage();

        // A new installation of the same model reads everything back.
        const int first = dm.CDSet_Tarnovelle.recNo();
        dm.AddDataSet(Index());
        AddInstallation(Index(), kCode);
        ASSERT_NE(dm.CDSet_Tarnovelle.recNo(), first);
        ExpectSuccess(kCmdReadAll, false);
        const Snapshot read = Take(datasets);

        int unexpected = 0;
        for (const auto &[key, value] : written) {
            const auto it = read.find(key);
            const QString back = it == read.end() ? QStringLiteral("<no such record>") : it->second.text;
            if (back == value.text || lost.Find(Index(), value.dataset, value.field, key)) continue;
            if (++unexpected > 40) continue; // enough to see the pattern
            ADD_FAILURE() << key.toStdString() << ": written \"" << value.text.toStdString() << "\", read \""
                          << back.toStdString() << "\"";
        }
        EXPECT_EQ(unexpected, 0) << "values that did not come back (the first 40 are shown)";
        // What was read back writes the very bytes of the first write.
        ExpectSuccess(kCmdWriteAll, true);
        const auto secondImage = WrittenImage();
        ASSERT_EQ(secondImage.size(), firstImage.size());
        for (const auto &[where, bytes] : firstImage) {
            const auto it = secondImage.find(where);
            ASSERT_NE(it, secondImage.end());
            EXPECT_EQ(it->second, bytes) << "step " << where.first << " part " << where.second;
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    FixedClock clock;
};

class SerialRoundTrip : public InstallationRoundTrip
{
};
class OtherModelsRoundTrip : public InstallationRoundTrip
{
};

// The same over the cloud client and the loopback TLS WebSocket service in front of the emulator,
// with a short "second" for the cloud waits.
class CloudRoundTrip : public InstallationRoundTrip
{
  protected:
    void UseTlsCloud()
    {
        const QString id = QStringLiteral("ABCDEF0123456789ABCDEF0123456789");
        auto &pki = cloudtest::SharedTestPki();
        ASSERT_TRUE(pki.IsValid());
        const QString caFile = dir.filePath(QStringLiteral("ca.pem"));
        ASSERT_TRUE(pki.WriteCaFile(caFile));
        cloudtest::CloudTestServer::Options options;
        options.certificate = pki.Issue(QStringLiteral("localhost"));
        options.expectedId = id;
        server = std::make_unique<cloudtest::CloudTestServer>(&panel, options);
        QString error;
        ASSERT_TRUE(server->Start(&error)) << error.toStdString();

        client = std::make_unique<TWebSockets>();
        client->SetEndpoint(QStringLiteral("localhost"), server->Port());
        client->SetID(id);
        client->SetCaFile(caFile);
        client->ConvUserPasswor(QStringLiteral("305916"), kCode);
        client->SetTiming({std::chrono::milliseconds(20), std::chrono::milliseconds(5000)});
        client->SetMessages(
            [](const QString &text) { ADD_FAILURE() << "cloud box: " << text.toStdString(); });
        QString why;
        ASSERT_EQ(client->Connect(&why), TConnectionStatus::hsConnected) << why.toStdString();
        link.Settings().SetLinkChoice(LinkSettings::kCloudChoice);
        link.SetCloud(client.get());
    }
    void TearDown() override
    {
        link.SetCloud(nullptr);
        client.reset();
        server.reset();
        InstallationRoundTrip::TearDown();
    }

    std::unique_ptr<cloudtest::CloudTestServer> server;
    std::unique_ptr<TWebSockets> client;
};

} // namespace

// The LT560 over the pseudo-terminal with the link's real reply windows (TIME OUT of the settings);
// the runner ticks at once.
TEST_P(SerialRoundTrip, EverythingWrittenComesBackAndWritesTheSameBytes)
{
    link.exchange().SetTiming(ExchangeTiming{}); // the panel's reply window and TIME OUT of the settings
    UseSerial();
    RoundTrip();
}

INSTANTIATE_TEST_SUITE_P(Models, SerialRoundTrip, ::testing::Values(Model{"Lt560", PanelModelLT560}),
                         [](const ::testing::TestParamInfo<Model> &info) {
                             return std::string(info.param.name);
                         });

// One model of each capacity column of the panel types (every model's column differs from the
// others, so each model is its own column), over the pseudo-terminal with the fixture's short timing.
TEST_P(OtherModelsRoundTrip, EverythingWrittenComesBackAndWritesTheSameBytes)
{
    UseSerial();
    RoundTrip();
}

INSTANTIATE_TEST_SUITE_P(Models, OtherModelsRoundTrip,
                         ::testing::Values(Model{"M2", 1}, Model{"M6", 2}, Model{"M6Plus", 3},
                                           Model{"R215", 4}, Model{"R627", 5}, Model{"R659", 6},
                                           Model{"R659Gprs", 7}),
                         [](const ::testing::TestParamInfo<Model> &info) {
                             return std::string(info.param.name);
                         });

TEST_P(CloudRoundTrip, EverythingWrittenComesBackAndWritesTheSameBytes)
{
    UseTlsCloud();
    RoundTrip();
    EXPECT_GT(server->Received().size(), 100) << "the transfers went over the service";
}

INSTANTIATE_TEST_SUITE_P(Models, CloudRoundTrip,
                         ::testing::Values(Model{"Lt560", PanelModelLT560}, Model{"M2", 1}, Model{"M6", 2},
                                           Model{"M6Plus", 3}, Model{"R215", 4}, Model{"R627", 5},
                                           Model{"R659", 6}, Model{"R659Gprs", 7}),
                         [](const ::testing::TestParamInfo<Model> &info) {
                             return std::string(info.param.name);
                         });

// Every entry of the list names a field the store has (a run by a prefix some fields start with), so
// a renamed or removed field cannot leave an entry that hides nothing.
TEST(NonSurvivingList, EveryEntryNamesAFieldOfTheStore)
{
    TDM dm;
    CodecRegistry registry;
    RegisterSections(registry, dm);
    const rt::NonSurvivingFields lost(registry);
    ASSERT_FALSE(lost.entries().empty());
    for (const rt::LostField &entry : lost.entries()) {
        SCOPED_TRACE(entry.field.toStdString());
        EXPECT_FALSE(entry.reason.isEmpty());
        const QString dataset = entry.field.section(u'.', 0, 0);
        const QString field = entry.field.section(u'.', 1);
        std::vector<ds::FieldDef> fields;
        try {
            fields = DatasetFields(dataset);
        } catch (const ds::DatasetError &) {
            ADD_FAILURE() << "no such dataset";
            continue;
        }
        if (field == QStringLiteral("*")) continue;
        const bool run = field.endsWith(u'*');
        const QString name = run ? field.chopped(1) : field;
        const bool found = std::any_of(fields.begin(), fields.end(), [&](const ds::FieldDef &f) {
            return run ? f.name.startsWith(name) && f.name.size() > name.size() : f.name == name;
        });
        EXPECT_TRUE(found) << "no such field";
    }
}
