// The editors of the pages without grids, built into named sheets over a real data module.
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/dataaware/editors.h"
#include "ui/mainwindow/mainwindowtexts.h"
#include "ui/pages/parameters/parameterpages.h"

#include "platform/ui/scripteddialogs.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const char *const kSheets[] = {"TabSheet_ParVari_Tamper",
                               "TabSheet_ParVari_Sirena",
                               "TabSheet_ParVari_EN50131",
                               "TabSheet_ParVari_Dialer",
                               "TabSheet_ParVari_Radio",
                               "TabSheet_ParVari_DataOra",
                               "TabSheet14",
                               "TabSheet22",
                               "TabSheet27",
                               "TabSheet43"};

class ParameterPagesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm.setFactoryDefaults(defaults.get());
        form.resize(1078, 640);
        auto *l = new QVBoxLayout(&form);
        tabs = new QTabWidget(&form);
        l->addWidget(tabs);
        for (const char *name : kSheets) {
            auto *sheet = new QWidget;
            sheet->setObjectName(name);
            new QVBoxLayout(sheet);
            tabs->addTab(sheet, name);
        }
    }
    void build(bool withInstallation = true)
    {
        if (withInstallation) dm.AddDataSet(PanelModelLT560);
        pages = new ParameterPages(dm, &form);
        SetMainWindowTexts(&form);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    template <typename T> T *find(const char *name)
    {
        T *w = form.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void showSheet(const char *name)
    {
        tabs->setCurrentWidget(find<QWidget>(name));
        // Let the sheet's nested layouts settle before anything is clicked by position.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // A check box or radio button takes a click only on its indicator and text.
    static void clickButton(QWidget *button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }
    bool groupEnabled(const char *name)
    {
        bool all = true;
        for (QWidget *w :
             find<QGroupBox>(name)->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            all = all && w->isEnabled();
        return all;
    }
    bool groupDisabled(const char *name)
    {
        bool none = true;
        for (QWidget *w :
             find<QGroupBox>(name)->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            none = none && !w->isEnabled();
        return none;
    }

    platform::ScriptedDialogs dialogs;
    platform::DialogsOverride useDialogs{dialogs};
    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    TDM dm;
    QWidget form;
    QTabWidget *tabs = nullptr;
    ParameterPages *pages = nullptr;
};

} // namespace

TEST_F(ParameterPagesTest, OnOffBoxesShowTheirStateInBold)
{
    build();
    const char *const onOff[] = {
        "DBCheckBox35",  "DBCheckBox16", "DBCheckBox38", "DBCheckBox6",  "DBCheckBox34", "DBCheckBox17",
        "DBCheckBox19",  "DBCheckBox39", "DBCheckBox11", "DBCheckBox10", "DBCheckBox37", "DBCheckBox36",
        "DBCheckBox40",  "DBCheckBox2",  "DBCheckBox42", "DBCheckBox43", "DBCheckBox47", "DBCheckBox7",
        "DBCheckBox107", "DBCheckBox12", "DBCheckBox46", "DBCheckBox45", "DBCheckBox44", "DBCheckBox8",
        "DBCheckBox4",   "DBCheckBox3",  "DBCheckBox5",  "DBCheckBox20"};
    for (const char *name : onOff) {
        DBCheckBox *b = find<DBCheckBox>(name);
        ASSERT_TRUE(b->onOff()) << name;
        EXPECT_EQ(b->text(), b->isChecked() ? "ON" : "OFF") << name;
        EXPECT_EQ(b->font().bold(), b->isChecked()) << name;
    }
    int plain = 0;
    for (DBCheckBox *b : form.findChildren<DBCheckBox *>())
        plain += !b->onOff();
    EXPECT_EQ(plain, 16 + 4 + 1 + 1 + 1 +
                         3); // squawk partitions, siren options, legal hours, DHCP, cloud, notifications

    showSheet("TabSheet_ParVari_Tamper");
    DBCheckBox *tamper = find<DBCheckBox>("DBCheckBox35");
    const bool before = tamper->isChecked();
    clickButton(tamper);
    EXPECT_EQ(dm.CDSet_ParVari.fieldByName("_TamperLinea").asBoolean(), !before);
    EXPECT_EQ(tamper->text(), before ? "OFF" : "ON");
    EXPECT_EQ(tamper->font().bold(), !before);
}

TEST_F(ParameterPagesTest, WithoutAnInstallationBoxesKeepTheirDesignCaption)
{
    build(false);
    EXPECT_EQ(find<DBCheckBox>("DBCheckBox35")->text(), "OFF");
    // Address, GPRS and cloud groups start disabled.
    EXPECT_TRUE(groupDisabled("GroupBox121"));
    EXPECT_TRUE(groupDisabled("GroupBox72"));
    EXPECT_TRUE(groupDisabled("GroupBox120"));
    EXPECT_TRUE(groupDisabled("GroupBox122"));
    EXPECT_TRUE(groupDisabled("GroupBox115"));
}

TEST_F(ParameterPagesTest, DhcpGprsAndCloudBoxesEnableTheirGroups)
{
    build();
    showSheet("TabSheet27");
    DBCheckBox *dhcp = find<DBCheckBox>("DBCheckBox13");
    DBCheckBox *gprs = find<DBCheckBox>("DBCheckBox20");
    DBCheckBox *cloud = find<DBCheckBox>("DBCheckBox50");
    const bool dhcpOn = dm.CDSet_Tarnovelle.fieldByName("_Net_DHCP").asBoolean();
    EXPECT_EQ(dhcp->isChecked(), dhcpOn);
    EXPECT_EQ(groupEnabled("GroupBox121"), !dhcpOn);

    // Clearing DHCP enables the five address edits and their labels; setting it disables them.
    if (!dhcpOn) clickButton(dhcp);
    EXPECT_TRUE(groupDisabled("GroupBox121"));
    clickButton(dhcp);
    EXPECT_FALSE(dm.CDSet_Tarnovelle.fieldByName("_Net_DHCP").asBoolean());
    EXPECT_TRUE(groupEnabled("GroupBox121"));
    EXPECT_TRUE(find<QLabel>("Label6")->isEnabled());
    EXPECT_TRUE(find<DBEdit>("DBEdit7")->isEnabled());

    const bool gprsOn = gprs->isChecked();
    clickButton(gprs);
    EXPECT_EQ(gprs->text(), gprsOn ? "OFF" : "ON");
    EXPECT_EQ(groupEnabled("GroupBox72"), !gprsOn);
    clickButton(gprs);
    EXPECT_EQ(groupEnabled("GroupBox72"), gprsOn);

    const bool cloudOn = cloud->isChecked();
    clickButton(cloud);
    for (const char *g : {"GroupBox115", "GroupBox120", "GroupBox122"})
        EXPECT_EQ(groupEnabled(g), !cloudOn) << g;
    clickButton(cloud);
    for (const char *g : {"GroupBox115", "GroupBox120", "GroupBox122"})
        EXPECT_EQ(groupEnabled(g), cloudOn) << g;
    dm.CDSet_Tarnovelle.post();

    // Another installation with DHCP on: the address group follows that record's switch.
    dm.AddDataSet(PanelModelLT560);
    dm.CDSet_Tarnovelle.edit();
    dm.CDSet_Tarnovelle.fieldByName("_Net_DHCP").setBoolean(true);
    dm.CDSet_Tarnovelle.post();
    dm.CDSet_Tarnovelle.setRecNo(1);
    EXPECT_FALSE(dhcp->isChecked());
    EXPECT_TRUE(groupEnabled("GroupBox121"));
    dm.CDSet_Tarnovelle.setRecNo(2);
    EXPECT_TRUE(dhcp->isChecked());
    EXPECT_TRUE(groupDisabled("GroupBox121"));
}

TEST_F(ParameterPagesTest, NumberListsAndOptionTables)
{
    build();
    struct Case
    {
        const char *combo;
        int count;
        const char *first;
        const char *last;
    };
    const Case cases[] = {
        {"DBComboBox17", 241, "0", "240"}, {"DBComboBox15", 241, "0", "240"},
        {"DBComboBox22", 241, "0", "240"}, {"DBComboBox21", 241, "0", "240"},
        {"DBComboBox16", 33, "0", "32"},   {"DBComboBox23", 11, "0", "10"},
        {"DBComboBox19", 24, "0", "23"},   {"DBComboBox51", 60, "0", "59"},
        {"DBComboBox48", 11, "0", "10"},   {"DBComboBox20", 11, "0", "10"},
        {"DBComboBox26", 2, "0", "1"},
    };
    for (const Case &c : cases) {
        DBComboBox *combo = find<DBComboBox>(c.combo);
        ASSERT_EQ(combo->count(), c.count) << c.combo;
        EXPECT_EQ(combo->itemText(0), c.first) << c.combo;
        EXPECT_EQ(combo->itemText(c.count - 1), c.last) << c.combo;
    }
    EXPECT_EQ(find<DBComboBox>("DBComboBox18")->items(), LineTamperTypeTexts().items());
    EXPECT_EQ(find<DBComboBox>("DBComboBox39")->items(), SquawkTimeTexts().items());
    EXPECT_EQ(find<DBComboBox>("DBComboBox41")->items(), CallDelayTexts().items());
    EXPECT_EQ(find<DBComboBox>("DBComboBox8")->items(), DialerModeTexts().items());
    EXPECT_EQ(find<DBComboBox>("DBComboBox25")->items(), RingbackPauseTexts().items());
    EXPECT_EQ(find<DBComboBox>("DBComboBox40")->items(), GprsNetworkTexts().items());

    // The tamper type shows the record's text; a choice is written and posted.
    DBComboBox *tamperType = find<DBComboBox>("DBComboBox18");
    EXPECT_EQ(tamperType->currentText(), dm.CDSet_ParVari.fieldByName("_TipoTamperLinea").asString());
    Q_EMIT tamperType->activated(1);
    EXPECT_EQ(dm.CDSet_ParVari.fieldByName("_TipoTamperLinea").asString(), LineTamperTypeTexts().at(1));
    EXPECT_EQ(dm.CDSet_ParVari.state(), ds::DatasetState::Browse);

    // The siren time is an integer field: the item text becomes its number.
    Q_EMIT find<DBComboBox>("DBComboBox17")->activated(120);
    EXPECT_EQ(dm.CDSet_ParVari.fieldByName("_TempoSirena").asInteger(), 120);
}

TEST_F(ParameterPagesTest, SecretsAddressesAndPriorities)
{
    build();
    for (const char *name : {"DBEdit2", "DBEdit16", "DBEdit34"}) {
        DBEdit *e = find<DBEdit>(name);
        EXPECT_TRUE(e->secret()) << name;
        EXPECT_EQ(e->echoMode(), QLineEdit::Password) << name;
    }
    for (const char *name : {"DBEdit3", "DBEdit4", "DBEdit5", "DBEdit6", "DBEdit7"}) {
        DBEdit *e = find<DBEdit>(name);
        EXPECT_NE(e->validator(), nullptr) << name;
        EXPECT_LE(e->maxLength(), 16) << name;
    }
    EXPECT_FALSE(find<DBEdit>("DBEdit10")->isVisible());
    EXPECT_FALSE(find<QGroupBox>("GroupBox45")->isVisible());
    EXPECT_FALSE(find<QGroupBox>("GroupBox86")->isVisible());

    DBRadioGroup *first = find<DBRadioGroup>("DBRadioGroup3");
    EXPECT_EQ(first->items(), (QStringList{"NINGUNO", "PSTN", "GSM", "2G/3G", "LAN"}));
    EXPECT_EQ(first->itemIndex(), dm.CDSet_Tarnovelle.fieldByName("_Net_Priority1").asInteger());
    showSheet("TabSheet43");
    auto buttons = find<DBRadioGroup>("DBRadioGroup6")->findChildren<QRadioButton *>();
    ASSERT_EQ(buttons.size(), 5);
    clickButton(buttons[4]);
    EXPECT_EQ(dm.CDSet_Tarnovelle.fieldByName("_Net_Priority3").asInteger(), 4);
    EXPECT_EQ(dm.CDSet_Tarnovelle.state(), ds::DatasetState::Browse);

    DBRadioGroup *learn = find<DBRadioGroup>("DBRadioGroup4");
    EXPECT_EQ(learn->items().at(1), "SOLO TECLA LEARN");
}

TEST_F(ParameterPagesTest, CloudEditsAskBeforeTheyAreChanged)
{
    CloudParameterWarning::resetForTests();
    build();
    showSheet("TabSheet27");
    DBCheckBox *cloud = find<DBCheckBox>("DBCheckBox50");
    if (!cloud->isChecked()) clickButton(cloud);
    DBEdit *url = find<DBEdit>("DBEdit9");
    ASSERT_TRUE(url->isEnabled());
    url->setFocus();
    dialogs.buttons.push_back(platform::DialogButton::No);
    clickButton(url);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, CloudParameterWarning::text());
    CloudParameterWarning::resetForTests();
}

TEST_F(ParameterPagesTest, MissingSheetsAreSkipped)
{
    QWidget bare;
    TDM other;
    ParameterPages p(other, &bare);
    EXPECT_TRUE(bare.findChildren<DBCheckBox *>().isEmpty());
}

TEST_F(ParameterPagesTest, ScreenshotOfTheNetworkPage)
{
    build();
    showSheet("TabSheet27");
    QDir out(QCoreApplication::applicationDirPath());
    out.cdUp();
    out.mkpath("screenshots");
    EXPECT_TRUE(form.grab().save(out.filePath("screenshots/parameters_network.png")));
    showSheet("TabSheet_ParVari_Sirena");
    EXPECT_TRUE(form.grab().save(out.filePath("screenshots/parameters_siren.png")));
}
