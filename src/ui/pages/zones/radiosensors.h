// Sub-page 0 "DISPOSITIVOS" of the zones page (`TabSheet48`): the radio sensors of the panel series
// (`CDSet_DeviceRadio560` through the sensor filter, so record number = sensor number = zone number)
// beside the zones they serve.
//
// Components: the splitter `Splitter19` with the grid `DBGrid48` (columns `_N`, `_NomeZona`, `_Nome`,
// `_NomeDevice`, `_ID_Radio`, `_Input2`, `_Input3`) and the option area `GroupBox8` (caption: the
// sensor's `_Nome`, two blanks, its `_N`), which shows one panel per sensor type: `Blank` (no type),
// `Panel_HA`, `Panel_HB`, `Panel_HC`, `Panel_HCT`, `Panel_HOUTDOOR560`, `Panel_HF`, `Panel_HE`. The
// type combo `DBComboBoxWireless560_Device` edits `_NomeDevice` in place (SensorTypeList); the zone
// lookups `DBLookupComboBox8` (`_Input2`) and `DBLookupComboBox9` (`_Input3`) bind an input to a zone.
//
// Decided here: only a sensor's type sets its zone's wiring type; binding an input to a zone sets the
// zone's type first and binds after (so the zone-type rule does not undo the binding); a zone another
// device takes is not offered, nor a zone beyond the zones; choosing no type posts at once; opening
// a combo and leaving it without a choice writes nothing; the name editor accepts "-".
//
//   auto *sensors = new RadioSensors(dm, dispatch, sheet);   // fills the sheet
//   sensors->TabSheet_FILTER_DEVICE_Show();                  // when the zones page or sub-page shows
#pragma once

#include "ui/dataaware/editors.h"

#include <QWidget>

class ComboChangeDispatch;
class DBGrid;
class GridOptionController;
class InPlaceCombo;
class QComboBox;
class QGroupBox;
class QSplitter;
class QStackedWidget;
class TDM;
struct GridCell;

class RadioSensors : public QWidget
{
    Q_OBJECT
  public:
    RadioSensors(TDM &dm, ComboChangeDispatch &dispatch, QWidget *parent = nullptr);
    ~RadioSensors() override;

    DBGrid *grid() const { return m_grid; }
    InPlaceCombo *typeCombo() const { return m_typeCombo; }
    // The lookup of input 2 or 3 (`_Input2`, `_Input3`); null for any other input.
    DBLookupComboBox *zoneLookup(int input) const;
    QGroupBox *optionArea() const { return m_optionArea; }
    // The object name of the panel in front.
    QString shownPanel() const;
    QSplitter *splitter() const { return m_splitter; }

    // The sensor filter on the radio dataset (what showing the sub-page or the zones page does).
    void TabSheet_FILTER_DEVICE_Show();

    // A type was chosen for the current sensor (the combo posted `_NomeDevice`): `_Tipo` from the
    // name; no type resets the slot and posts; another type writes the default options, the
    // identifier "000000000" + the type in hex and the name `_NomeDevice` + "-" + `_N`, posts and
    // makes the sensor's zone "Inalámbrica". Gives the type; -1 when nothing could be written.
    int SelectWireless560(ds::Field &field);

    // Zone `zona` may take a radio device: it exists, it is "Inalámbrica" or "No configurada", and no
    // sensor input is bound to it.
    bool Get_Validate_type_Enable_Ingressi(int zona) const;

    // The handlers.
    void DBGridWireless560CellClick(int column);
    // Rewrites the zone list's names for the lookup's input and fills the lookup with the zones
    // it may take: "no zone", the free and the wired zones, and the zone the input has now.
    void DBLookupComboBoxWirelessDropDown560(DBLookupComboBox &lookup);
    // A zone was chosen in a lookup (its label is written): the zone's type first, then the binding.
    void DBLookupComboBoxWireless560Choice(DBLookupComboBox &lookup);
    void ComboBox2Change();
    void ComboBox3Change();
    void ComboBox4Change();

    // The panel and the caption of the current sensor.
    void ShowCurrentSlot();

  private:
    void build();
    QWidget *buildPanels();
    void paint(GridCell &cell);
    int currentType() const;
    void writeOption(const QString &field, int value);

    TDM &m_dm;
    ComboChangeDispatch &m_dispatch;
    QSplitter *m_splitter = nullptr;
    DBGrid *m_grid = nullptr;
    InPlaceCombo *m_typeCombo = nullptr;
    GridOptionController *m_options = nullptr;
    DBLookupComboBox *m_lookups[2] = {};
    QGroupBox *m_optionArea = nullptr;
    QStackedWidget *m_panels = nullptr;
    QComboBox *m_switchCycles = nullptr;   // ComboBox2
    QComboBox *m_outdoorLevel = nullptr;   // ComboBox3
    QComboBox *m_vibrationLevel = nullptr; // ComboBox4
    DatasetWatch m_radioWatch;
};

// The name of input `input` (0..4) of a sensor type as the zone lookups show it: type 1 "Reed",
// "Contacto", "Switch Alarm"; 2 "Reed", "Contacto"; 3 and 6 "PIR"; 5 "PIR", "Contacto"; 7
// "Inertial/vibration", "Contacto"; 9 "Detector de Humo"; any other type, or an input beyond the
// type's names, the empty text.
QString SensorInputName(int type, int input);
