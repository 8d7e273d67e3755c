// The radio slots of the panel series (`CDSet_DeviceRadio560`), as the radio pages see them: the
// kind of a slot by its `_ID`, the filter each page sets on the dataset, the device types and what
// choosing one does to a slot. Shared by the INALAMBRICO page and the zones page's DISPOSITIVOS
// sub-page; nothing here holds a widget.
//
//   kind      _ID              _N             filter text
//   remotes   1..20, 61..80    _ID, _ID - 40  "_ID >= 1 and _ID <= 20  or _ID >= 61 and _ID <= 80"
//   sirens    21..24, 81..84   _ID - 20, - 76 "_ID >= 21 and _ID <= 24 or _ID >= 81 and _ID <= 84"
//   sensors   25..56, 85..116  _ID - 24, - 52 "_ID >= 25 and _ID <= 56 or _ID >= 85 and _ID <= 116"
//   keypads   57..60, 117..120 _ID - 56, -112 "_ID >= 57 and _ID <= 60 or _ID >= 117 and _ID <= 120"
//
// With the sensor filter on, the record number of a sensor is its `_N` and sensor n serves zone n.
//
//   SetRadioFilter(dm.CDSet_DeviceRadio560, RadioKind::Remote);   // what showing "MANDOS" does
//   ApplyRadioType(dm, "HD560");   // the type combo's choice, on the current record
#pragma once

#include <QString>

namespace ds {
class Dataset;
}
class TDM;

enum class RadioKind { None, Remote, Siren, Sensor, Keypad };

// The kind of the slot with this `_ID` (None outside 1..120).
RadioKind RadioKindOfId(int id);
// The filter text of a kind, exactly as the pages set it (empty for None).
QString RadioFilterText(RadioKind kind);
// Sets the dataset's filter to the slots of a kind, with its text, and switches filtering on. A
// pending edit is posted first. None: nothing.
void SetRadioFilter(ds::Dataset &radio, RadioKind kind);

// The first position 0..10 of RadioTypeNames equal to the text (exact); 0 for any other text.
int GetIdxDev560(const QString &text);
// The option panel a device type brings to the front ("Panel_Blank" for 0 and unknown types).
QString RadioPanelName(int type);
// The identifier a type gets when it is chosen: nine "0" and the type as one upper-case hex digit.
QString DefaultRadioId(int type);

// Applies a type chosen in a type combo to the current record of CDSet_DeviceRadio560 and posts it
// (SelectWireless560 without its panel): `_Tipo` := GetIdxDev560(text); type 0 resets the slot
// (no type, name or identifier of its own, inputs unbound); another type writes the default options,
// the type's identifier and the name `_NomeDevice` + "-" + `_N`. A sensor then sets its zone (`_N`)
// to "Inalámbrica"; the other kinds leave every zone alone. Gives the type; -1 when the dataset has
// no current record or refused the values (the edit is cancelled and the error shown).
int ApplyRadioType(TDM &dm, const QString &text);

// Setta_tipo_ingresso: zone `zona` (record number of CDSet_Ingressi, read on a clone) gets the wiring
// type and is posted, so the zone-type rule runs. Nothing for zona < 1 or beyond the zones.
void Setta_tipo_ingresso(TDM &dm, int zona, const QString &tipo);
