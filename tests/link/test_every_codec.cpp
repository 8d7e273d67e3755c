// Checks every section codec the program registers, for every panel model, against the panel
// emulator over a real pseudo-terminal: its geometry agrees with the runner's table, every written
// part is exactly its part length, a short data reply and a status reply decode nothing, and what a
// write leaves on the panel reads back into the same values (save the fields the codec declares it
// cannot carry) and writes out as the same bytes again. A section gets these checks by registering.
#include "emulator/linkfixture.h"
#include "link/scripts.h"
#include "link/sections/sections.h"
#include "store/factorydefaults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <memory>
#include <random>

using namespace lnk;

namespace {

struct Model
{
    const char *name;
    int index;        // model index of the installation
    int capacitiesOf; // model whose capacities size it
};

// Every value of the datasets a step touches, as "dataset[row].field" -> text, read through clones.
using Snapshot = std::map<QString, QString>;

bool Excluded(const QStringList &excluded, const QString &dataset, const QString &field)
{
    return excluded.contains(dataset + u'.' + field) || excluded.contains(dataset + QStringLiteral(".*"));
}

// A field's value as text; no value reads as what the panel would give back for it (false, 0, "").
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

Snapshot Take(TDM &dm, const SectionCodec &codec, const QStringList &excluded = {})
{
    Snapshot values;
    for (ds::Dataset *d : codec.TouchedDatasets(dm)) {
        std::unique_ptr<ds::Dataset> cursor = d->clone(false);
        if (!cursor->active()) continue;
        int row = 0;
        for (cursor->first(); !cursor->eof(); cursor->next(), ++row) {
            for (int f = 0; f < cursor->fieldCount(); ++f) {
                ds::Field &field = cursor->field(f);
                if (Excluded(excluded, d->name(), field.name())) continue;
                values[QStringLiteral("%1[%2].%3").arg(d->name()).arg(row).arg(field.name())] = Text(field);
            }
        }
    }
    return values;
}

// The entries that differ, one line each, for the failure message.
std::string Differences(const Snapshot &want, const Snapshot &got)
{
    std::string out;
    int shown = 0;
    for (const auto &[key, value] : want) {
        const auto it = got.find(key);
        const QString other = it == got.end() ? QStringLiteral("<missing>") : it->second;
        if (other == value) continue;
        if (++shown > 20) return out + "...\n";
        out += (key + ": \"" + value + "\" -> \"" + other + "\"\n").toStdString();
    }
    return out;
}

class EveryCodec : public emu::LinkFixture, public ::testing::WithParamInterface<Model>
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
        AddInstallation(GetParam().index, QStringLiteral("123456"));
        RegisterSections(link.Registry(), dm);
        panel.ConfigureFrom(link.Registry()); // the part lengths the codecs give for this model
        UseSerial();
        ASSERT_EQ(link.codec().LogIn(0, 0, false), TError::LOGINADMIN);
    }

    static bool Writes(const SectionCodec &c) { return c.WriteExchanges() && !c.ReadOnly(); }

    // Reads every part; the first result other than success.
    TError ReadAll(int step, const SectionCodec &codec)
    {
        for (int p = 0; p < codec.PartCount(); ++p)
            if (const TError r = link.codec().LogIn(step, uint8_t(p), false); r != TError::LOGINADMIN)
                return r;
        return TError::LOGINADMIN;
    }
    TError WriteAll(int step, const SectionCodec &codec)
    {
        for (int p = 0; p < codec.PartCount(); ++p)
            if (const TError r = link.codec().LogIn(step, uint8_t(p), true); r != TError::LOGINADMIN)
                return r;
        return TError::LOGINADMIN;
    }
    std::vector<std::vector<uint8_t>> Image(int step, const SectionCodec &codec) const
    {
        std::vector<std::vector<uint8_t>> parts;
        for (int p = 0; p < codec.PartCount(); ++p)
            parts.push_back(panel.Part(step, p));
        return parts;
    }
    void SetImage(int step, const std::vector<std::vector<uint8_t>> &parts)
    {
        for (std::size_t p = 0; p < parts.size(); ++p)
            panel.SetPart(step, int(p), parts[p]);
    }

    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
};

TEST_P(EveryCodec, GeometryAndWrittenLengths)
{
    for (int step : link.Registry().Steps()) {
        SCOPED_TRACE("step " + std::to_string(step));
        SectionCodec &codec = *link.Registry().Find(step);
        const int parts = step == kStepLiveStatus ? kLiveStatusParts : StepTable(step)->parts;
        EXPECT_EQ(codec.PartCount(), parts);
        for (int p = 0; p < codec.PartCount(); ++p) {
            EXPECT_GE(codec.PartLength(p), 1) << p;
            EXPECT_LE(codec.PartLength(p), kMaxRequestData) << p;
            EXPECT_GE(codec.ReplyLength(p), 0) << p;
            EXPECT_LE(codec.ReplyLength(p), kRxBufferSize - kFrameOverhead) << p;
        }
        panel.ClearRequests();
        for (int p = 0; p < codec.PartCount(); ++p) {
            ASSERT_EQ(TErrorName(link.codec().LogIn(step, uint8_t(p), true)), TErrorName(TError::LOGINADMIN))
                << "part " << p;
            const auto requests = panel.Requests();
            if (!codec.WriteExchanges()) {
                EXPECT_TRUE(requests.empty()) << "a write that makes no exchange sent a frame";
                continue;
            }
            ASSERT_FALSE(requests.empty());
            if (codec.ReadOnly()) {
                EXPECT_FALSE(requests.back().IsWrite());
                continue;
            }
            EXPECT_TRUE(requests.back().IsWrite());
            EXPECT_EQ(int(requests.back().data.size()), codec.PartLength(p)) << "part " << p;
        }
        for (const emu::Request &r : panel.Refused())
            ADD_FAILURE() << "the panel refused a write: " << r.refused;
    }
}

TEST_P(EveryCodec, ShortAndStatusRepliesDecodeNothing)
{
    for (int step : link.Registry().Steps()) {
        SCOPED_TRACE("step " + std::to_string(step));
        SectionCodec &codec = *link.Registry().Find(step);
        const Snapshot before = Take(dm, codec);
        for (int p = 0; p < codec.PartCount(); ++p) {
            const int due = codec.ReplyLength(p);
            if (due > 0) {
                panel.Inject({emu::FaultKind::ShortReply, step, -1, 0, 0, due - 1, false, -1, -1, p});
                EXPECT_STREQ(TErrorName(link.codec().LogIn(step, uint8_t(p), false)),
                             TErrorName(TError::REPLY))
                    << "part " << p;
                panel.ClearFaults();
            }
            panel.Inject({emu::FaultKind::Status, step, 1, 0x00, 0, 4, false, -1, -1, p});
            EXPECT_STREQ(TErrorName(link.codec().LogIn(step, uint8_t(p), false)),
                         TErrorName(TError::DATACORRUPT))
                << "part " << p;
            panel.ClearFaults();
        }
        const Snapshot after = Take(dm, codec);
        EXPECT_TRUE(after == before) << Differences(before, after);
    }
}

// Noise from the panel is read in first so that the values differ from a new installation's; the
// bytes written from them are the image. The installation then reads a new installation's image
// (other values) and reads the first image back: the values come back, and write the same bytes.
TEST_P(EveryCodec, WriteThenReadRoundTrip)
{
    std::mt19937 noise(12345);
    for (int step : link.Registry().Steps()) {
        SCOPED_TRACE("step " + std::to_string(step));
        SectionCodec &codec = *link.Registry().Find(step);
        if (!Writes(codec)) continue;
        ASSERT_EQ(WriteAll(step, codec), TError::LOGINADMIN);
        const auto plain = Image(step, codec); // from the new installation

        std::vector<std::vector<uint8_t>> random;
        for (int p = 0; p < codec.PartCount(); ++p) {
            std::vector<uint8_t> bytes(std::size_t(codec.PartLength(p)));
            for (uint8_t &b : bytes)
                b = static_cast<uint8_t>(noise());
            random.push_back(bytes);
        }
        SetImage(step, random);
        // Noise a section cannot take (a text that is no number) leaves it with its own values.
        if (ReadAll(step, codec) != TError::LOGINADMIN) SetImage(step, plain);
        ASSERT_EQ(WriteAll(step, codec), TError::LOGINADMIN);
        const auto image = Image(step, codec);
        QStringList excluded = codec.NonSurvivingFields();
        // Names go out empty for a model the panel does not know.
        if (step == 24 && GetParam().index == 0) excluded << QStringLiteral("CDSet_Utenti._Nome");
        const Snapshot written = Take(dm, codec, excluded);

        SetImage(step, plain);
        ASSERT_EQ(ReadAll(step, codec), TError::LOGINADMIN);
        SetImage(step, image);
        ASSERT_EQ(ReadAll(step, codec), TError::LOGINADMIN);
        const Snapshot read = Take(dm, codec, excluded);
        EXPECT_TRUE(read == written) << Differences(written, read);

        ASSERT_EQ(WriteAll(step, codec), TError::LOGINADMIN);
        EXPECT_EQ(Image(step, codec), image) << "the values read back write other bytes";
    }
}

INSTANTIATE_TEST_SUITE_P(Models, EveryCodec,
                         ::testing::Values(Model{"Lt560", PanelModelLT560, PanelModelLT560},
                                           Model{"M6", 2, 2}, Model{"NoModel", 0, 2}),
                         [](const ::testing::TestParamInfo<Model> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
