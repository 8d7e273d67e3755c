#pragma once
// A new installation of the data module with every section codec registered, talking to the panel
// emulator over the serial side; the emulator takes the part lengths the codecs give.
#include "emulator/hexbytes.h"
#include "emulator/linkfixture.h"
#include "link/sections/sections.h"
#include "store/factorydefaults.h"

#include <QTemporaryDir>

#include <memory>

namespace usertest {

class SectionLink : public emu::LinkFixture
{
  protected:
    void SetUp() override { Start(PanelModelLT560); }

    void Start(int model)
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        dm.AddDataSet(model);
        emu::LinkFixture::SetUp();
        if (model != PanelModelLT560) AddInstallation(model, QStringLiteral("123456"));
        lnk::RegisterSections(link.Registry(), dm);
        panel.ConfigureFrom(link.Registry());
        UseSerial();
    }

    // DATA of the last write request the panel received.
    std::vector<uint8_t> LastWriteData() const
    {
        const auto requests = panel.Requests();
        for (auto it = requests.rbegin(); it != requests.rend(); ++it)
            if (it->IsWrite()) return it->data;
        return {};
    }

    // Writes the fields of the record in position n.
    static void SetRow(ds::Dataset &d, int n, const std::map<QString, QVariant> &values)
    {
        d.setRecNo(n);
        d.edit();
        for (const auto &[name, value] : values)
            d.fieldByName(name).setValue(value);
        d.post();
    }
    static QVariant Value(ds::Dataset &d, int n, const QString &field)
    {
        d.setRecNo(n);
        return d.fieldByName(field).value();
    }
    // Removes the records after the first n.
    static void Trim(ds::Dataset &d, int n)
    {
        while (d.recordCount() > n) {
            d.last();
            d.remove();
        }
    }

    QString Installation(const char *field)
    {
        return dm.CDSet_Tarnovelle.fieldByName(QString::fromLatin1(field)).asString();
    }
    void SetInstallation(const char *field, const QString &value)
    {
        dm.CDSet_Tarnovelle.edit();
        dm.CDSet_Tarnovelle.fieldByName(QString::fromLatin1(field)).setString(value);
        dm.CDSet_Tarnovelle.post();
    }
    void SetCodeMode(int mode)
    {
        dm.CDSet_ParVari.first();
        dm.CDSet_ParVari.edit();
        dm.CDSet_ParVari.fieldByName("_Lunghezza_codici").setInteger(mode);
        dm.CDSet_ParVari.post();
    }
    int CodeMode()
    {
        dm.CDSet_ParVari.first();
        return dm.CDSet_ParVari.fieldByName("_Lunghezza_codici").asInteger();
    }

    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
};

} // namespace usertest
