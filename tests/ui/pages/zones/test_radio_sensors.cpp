// The zones page's DISPOSITIVOS sub-page over a real data module: the sensor filter, choosing a
// device type (only a sensor sets its zone's type, no type posts at once), binding an input to a zone
// (the zone's type first, so the zone-type rule keeps the binding; a taken zone is not offered),
// the cells by type, the option panels, and a screenshot.
#include "store/capacities.h"
#include "store/datamodule.h"
#include "store/factorydefaults.h"
#include "store/picklists.h"
#include "ui/dataaware/combodispatch.h"
#include "ui/grid/grid.h"
#include "ui/grid/gridcombo.h"
#include "ui/pages/zones/radiosensors.h"
#include "ui/pages/zones/zonespage.h"
#include "ui/pages/zones/zonestestdata.h"

#include "platform/ui/scripteddialogs.h"
#include "ui/support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace zonestest;

namespace {

const QString kRadioZone = QString::fromUtf8("Inalámbrica");

QStringList Items(const QComboBox &combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

class RadioSensorsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        defaults = std::make_unique<FactoryDefaults>(dir.path());
        dm = std::make_unique<TDM>();
        dm->setFactoryDefaults(defaults.get());
        dm->AddDataSet(PanelModelLT560);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        page = new ZonesPage(*dm, nullptr, &dispatch, window.get());
        layout->addWidget(page);
        window->resize(1078, 640);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        page->pageControl()->setCurrentIndex(0);
        page->shown(1);
        sensors = page->radioSensors();
        grid = sensors->grid();
        Settle();
    }

    void TearDown() override
    {
        window.reset();
        dm.reset();
    }

    ds::Dataset &radio() { return dm->CDSet_DeviceRadio560; }
    QString zoneType(int z) { return Value(dm->CDSet_Ingressi, z, "_TipoIngresso").toString(); }
    QVariant sensor(int n, const char *field) { return Value(radio(), n, QString::fromLatin1(field)); }

    void click(int row, const char *field)
    {
        const int column = grid->columnOfField(QString::fromLatin1(field));
        grid->scrollTo(grid->tableModel()->index(row, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                          grid->cellRect(row, column).center());
        Settle();
    }

    // Chooses a type for sensor n through its in-place combo, as the installer does.
    void chooseType(int n, const QString &type)
    {
        click(n - 1, "_NomeDevice");
        InPlaceCombo *combo = sensors->typeCombo();
        ASSERT_TRUE(combo->isVisible()) << n;
        const int index = Items(*combo).indexOf(type);
        ASSERT_GE(index, 0) << type.toStdString();
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
        Settle();
    }

    // Opens the lookup of input k (2 or 3) of sensor n; the lookup's items.
    QStringList openLookup(int n, int k)
    {
        click(n - 1, k == 2 ? "_Input2" : "_Input3");
        DBLookupComboBox *l = sensors->zoneLookup(k);
        return l->isVisible() ? Items(*l) : QStringList();
    }

    void chooseZone(int k, const QString &item)
    {
        DBLookupComboBox *l = sensors->zoneLookup(k);
        const int index = Items(*l).indexOf(item);
        ASSERT_GE(index, 0) << item.toStdString();
        l->setCurrentIndex(index);
        Q_EMIT l->activated(index);
        Settle();
    }

    platform::ScriptedDialogs dialogs;
    platform::DialogsOverride useDialogs{dialogs};
    QTemporaryDir dir;
    std::unique_ptr<FactoryDefaults> defaults;
    std::unique_ptr<TDM> dm;
    ComboChangeDispatch dispatch;
    std::unique_ptr<QWidget> window;
    ZonesPage *page = nullptr;
    RadioSensors *sensors = nullptr;
    DBGrid *grid = nullptr;
};

} // namespace

TEST_F(RadioSensorsTest, ThePageShowsTheSensorsThroughTheirFilter)
{
    EXPECT_EQ(page->pageControl()->widget(0)->objectName(), "TabSheet48");
    EXPECT_EQ(grid->objectName(), "DBGrid48");
    EXPECT_TRUE(radio().filtered());
    EXPECT_EQ(radio().filterText(), "_ID >= 25 and _ID <= 56 or _ID >= 85 and _ID <= 116");
    ASSERT_EQ(grid->tableModel()->rowCount(), 64);
    for (int n : {1, 32, 33, 64})
        EXPECT_EQ(sensor(n, "_N").toInt(), n); // record number = sensor number = zone number
    EXPECT_EQ(sensor(33, "_ID").toInt(), 85);

    // Another page's filter, then the sub-page again.
    radio().setFiltered(false);
    page->subPageChanged(page->pageControl(), 1);
    EXPECT_FALSE(radio().filtered());
    page->subPageChanged(page->pageControl(), 0);
    EXPECT_TRUE(radio().filtered());
    EXPECT_EQ(grid->tableModel()->rowCount(), 64);
}

TEST_F(RadioSensorsTest, ChoosingATypeSetsTheSlotAndOnlyASensorSetsItsZone)
{
    chooseType(7, "HC560");
    EXPECT_EQ(radio().state(), ds::DatasetState::Browse);
    EXPECT_EQ(sensor(7, "_Tipo").toInt(), 3);
    EXPECT_EQ(sensor(7, "_ID_Radio").toString(), "0000000003");
    EXPECT_EQ(sensor(7, "_Nome").toString(), "HC560-7");
    EXPECT_EQ(zoneType(7), kRadioZone);
    EXPECT_EQ(sensors->shownPanel(), "Panel_HC");
    EXPECT_EQ(sensors->optionArea()->title(), "HC560-7  7");

    chooseType(40, "HE560");
    EXPECT_EQ(sensor(40, "_ID_Radio").toString(), "0000000009");
    EXPECT_EQ(sensors->shownPanel(), "Panel_HE");

    // No type resets the slot and posts at once; the zone keeps its type.
    Write(radio(), 7, "_In2", 9);
    chooseType(7, "");
    EXPECT_EQ(radio().state(), ds::DatasetState::Browse);
    EXPECT_EQ(sensor(7, "_Tipo").toInt(), 0);
    EXPECT_EQ(sensor(7, "_Nome").toString(), "");
    EXPECT_EQ(sensor(7, "_ID_Radio").toString(), "0000000000");
    EXPECT_EQ(sensor(7, "_In2").toInt(), 0);
    EXPECT_EQ(zoneType(7), kRadioZone);
    EXPECT_EQ(sensors->shownPanel(), "Blank");

    // A remote control's type (remote 25 is slot 65) is left to the handler that was there before
    // (the radio page's): zone 25 keeps its type.
    bool passedOn = false;
    ComboChangeDispatch chained;
    chained.selectWireless560 = [&passedOn](ds::Field &) { passedOn = true; };
    RadioSensors withRadioPage(*dm, chained);
    ds::Dataset &r = radio();
    r.setFiltered(false);
    r.setRecNo(65);
    ASSERT_EQ(r.fieldByName("_N").asInteger(), 25);
    r.edit();
    r.fieldByName("_NomeDevice").setString("HD560");
    r.post();
    chained.selectWireless560(r.fieldByName("_NomeDevice"));
    dispatch.selectWireless560(r.fieldByName("_NomeDevice")); // the page's own, nothing before it
    EXPECT_TRUE(passedOn);
    EXPECT_EQ(zoneType(25), ZoneTypeList().at(0));
    EXPECT_EQ(Value(r, 65, "_Tipo").toInt(), 0);
}

TEST_F(RadioSensorsTest, BindingSetsTheZoneTypeFirstAndKeepsTheBinding)
{
    chooseType(2, "HB560");
    Write(dm->CDSet_Ingressi, 6, "_TipoIngresso", ZoneTypeList().at(2)); // a wired zone
    ASSERT_EQ(zoneType(5), ZoneTypeList().at(0));

    const QStringList items = openLookup(2, 2);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.at(0), "");                                        // no zone
    EXPECT_TRUE(items.contains("5 (Contacto)"));                       // a free zone, with the input's name
    EXPECT_TRUE(items.contains("6 Cable"));                            // a wired zone
    EXPECT_FALSE(items.contains("2 INDISPONIBL"));                     // the sensor's own zone is taken
    EXPECT_EQ(items.size(), 1 + dm->CDSet_Ingressi.recordCount() - 1); // every zone but its own

    chooseZone(2, "5 (Contacto)");
    EXPECT_FALSE(sensors->zoneLookup(2)->isVisible());
    EXPECT_EQ(radio().state(), ds::DatasetState::Browse);
    EXPECT_EQ(zoneType(5), kRadioZone);
    EXPECT_EQ(sensor(2, "_In2").toInt(), 5); // the zone-type rule did not undo it
    EXPECT_EQ(sensor(2, "_Input2").toString(), "5 (Contacto)");
    EXPECT_EQ(Get_Zone_Associated(radio(), 5), 2);

    // Zone 5 is taken now: not offered to another sensor, and its own sensor's type stays locked.
    chooseType(3, "HB560");
    const QStringList other = openLookup(3, 2);
    EXPECT_FALSE(other.contains("5 (Contacto)"));
    EXPECT_FALSE(other.contains("5 INDISPONIBL"));
    EXPECT_FALSE(sensors->Get_Validate_type_Enable_Ingressi(5));
    click(4, "_NomeDevice");
    EXPECT_FALSE(sensors->typeCombo()->isVisible());

    // Opening the lookup again shows the input's zone; leaving it without a choice writes nothing.
    const QStringList again = openLookup(2, 2);
    EXPECT_TRUE(again.contains("5 (Contacto)"));
    EXPECT_EQ(sensors->zoneLookup(2)->currentText(), "5 (Contacto)");
    sensors->zoneLookup(2)->hidePopup();
    EXPECT_EQ(radio().state(), ds::DatasetState::Browse);

    // "No zone" unbinds the input; the zone keeps its type.
    chooseZone(2, "");
    EXPECT_EQ(sensor(2, "_In2").toInt(), 0);
    EXPECT_EQ(sensor(2, "_Input2").toString(), "");
    EXPECT_EQ(zoneType(5), kRadioZone);
}

TEST_F(RadioSensorsTest, InputLabelsForZoneZeroInRangeAndBeyond)
{
    // Input names by type and input, as the lookups show them; beyond a type's names the empty text.
    EXPECT_EQ(SensorInputName(1, 2), "Switch Alarm");
    EXPECT_EQ(SensorInputName(6, 0), "PIR");
    EXPECT_EQ(SensorInputName(6, 1), "");
    EXPECT_EQ(SensorInputName(7, 1), "Contacto");
    EXPECT_EQ(SensorInputName(4, 0), "");
    EXPECT_EQ(SensorInputName(3, 4), "");

    // The zone list holds one row more than the zones of a model with fewer zones: that row and
    // zone 0's are no zone to bind.
    ds::Dataset &zones = dm->CDSet_Ingressi;
    const int count = zones.recordCount();
    zones.last();
    zones.remove();
    ASSERT_EQ(zones.recordCount(), count - 1);
    chooseType(1, "HA560");
    const QStringList items = openLookup(1, 3);
    EXPECT_EQ(items.at(0), "");
    EXPECT_TRUE(items.contains("4 (Switch Alarm)"));
    EXPECT_FALSE(items.contains(QStringLiteral("%1 (Switch Alarm)").arg(count)));
    EXPECT_EQ(Value(dm->CDSet_ZoneRadio, count + 1, "_Nome").toString(), ""); // its row untouched
}

TEST_F(RadioSensorsTest, CellsAndPanelsFollowTheType)
{
    chooseType(4, "HC560");
    click(3, "_Input2");
    EXPECT_FALSE(sensors->zoneLookup(2)->isVisible());
    click(3, "_Input3");
    EXPECT_FALSE(sensors->zoneLookup(3)->isVisible());
    grid->grab();
    EXPECT_TRUE(grid->isCrossed(3, grid->columnOfField("_Input2")));
    EXPECT_TRUE(grid->isCrossed(3, grid->columnOfField("_Input3")));
    EXPECT_FALSE(grid->isCrossed(3, grid->columnOfField("_Nome")));
    EXPECT_TRUE(grid->isCrossed(4, grid->columnOfField("_ID_Radio"))); // sensor 5 has no type
    EXPECT_TRUE(grid->isCrossed(4, grid->columnOfField("_Nome")));

    // The options of the panel in front write the current sensor and post.
    chooseType(8, "HA560");
    ASSERT_EQ(sensors->shownPanel(), "Panel_HA");
    auto *cycles = window->findChild<QComboBox *>("ComboBox2");
    ASSERT_NE(cycles, nullptr);
    EXPECT_EQ(cycles->count(), 33);
    EXPECT_EQ(cycles->currentIndex(), 5);
    cycles->setCurrentIndex(12);
    Q_EMIT cycles->activated(12);
    EXPECT_EQ(sensor(8, "_RemCrt_Switch").toInt(), 12);
    auto *tamper = window->findChild<QCheckBox *>("DBCheckBox125");
    ASSERT_NE(tamper, nullptr);
    ASSERT_TRUE(tamper->isVisible());
    EXPECT_TRUE(tamper->isChecked());
    tamper->click();
    EXPECT_FALSE(sensor(8, "_RemCrt_Tamper").toBool());
    EXPECT_EQ(radio().state(), ds::DatasetState::Browse);
    EXPECT_FALSE(window->findChild<QWidget *>("DBCheckBox108")->isVisible()); // WAKEUP hidden

    chooseType(9, "HF560");
    EXPECT_EQ(sensors->shownPanel(), "Panel_HF");
    auto *vibration = window->findChild<QComboBox *>("ComboBox4");
    vibration->setCurrentIndex(15);
    Q_EMIT vibration->activated(15);
    EXPECT_EQ(sensor(9, "_RemCrt_Sensibility").toInt(), 15);
}

// The name and identifier cells of a typed sensor are edited in place: the name takes "-" (so a
// generated name stays editable), the identifier only hexadecimal digits; a sensor without a type
// has neither.
TEST_F(RadioSensorsTest, NameAndIdentifierAreEditedInPlaceOnTypedSensors)
{
    chooseType(6, "HB560");
    const auto open = [&](int row, const char *field) -> QLineEdit * {
        const QModelIndex index =
            grid->tableModel()->index(row, grid->columnOfField(QString::fromLatin1(field)));
        grid->setCurrentCell(index.row(), index.column());
        grid->edit(index);
        return qobject_cast<QLineEdit *>(grid->indexWidget(index));
    };
    QLineEdit *name = open(5, "_Nome");
    ASSERT_NE(name, nullptr);
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("sala-2"));
    QTest::keyClick(name, Qt::Key_Return);
    Settle();
    EXPECT_EQ(sensor(6, "_Nome").toString(), "SALA-2");

    QLineEdit *id = open(5, "_ID_Radio");
    ASSERT_NE(id, nullptr);
    id->clear();
    QTest::keyClicks(id, QStringLiteral("12G-ab"));
    EXPECT_EQ(id->text(), "12ab");
    QTest::keyClick(id, Qt::Key_Return);
    Settle();
    EXPECT_EQ(sensor(6, "_ID_Radio").toString(), "12AB");
    EXPECT_EQ(radio().state(), ds::DatasetState::Browse);

    EXPECT_EQ(open(6, "_Nome"), nullptr); // sensor 7 has no type
}

TEST_F(RadioSensorsTest, Screenshot)
{
    chooseType(1, "HA560");
    chooseType(2, "HB560");
    openLookup(2, 2);
    chooseZone(2, "9 (Contacto)");
    chooseType(3, "HOUTDOOR560");
    Write(dm->CDSet_Ingressi, 4, "_TipoIngresso", ZoneTypeList().at(5));
    grid->setCurrentCell(0, grid->columnOfField("_Nome"));
    Settle();
    EXPECT_FALSE(SaveWidgetScreenshot(*window, QStringLiteral("zones_dispositivos")).isEmpty());
}
