// Option tables and pick lists of the store.
//
// An option field stores the text of the chosen item exactly as its list spells it; its panel code is
// the item's position, or the item at the same position of the paired code list (one-character texts
// such as "A" or "-"). Every list is a TextList (store/texttables.h):
//   list.at(i)          text at position i; a position outside 0..count()-1 (a panel byte past the end
//                       of the list) throws std::out_of_range
//   list.indexOf(text)  position of a text, letter case ignored (also in code lists); -1 when absent
//   list.items()        the texts, e.g. for combo box items
// CodeOfText / TextOfCode translate through a list and its paired code list (nothing when absent).
//
// Pick lists (33): ZoneFunctionList + ZoneFunctionCodeList, ZoneTypeList + ZoneTypeCodeList,
// RadioZoneTypeList, RadioZoneTypeList2, SensorTypeList, SirenTypeList + SirenTypeCodeList,
// Numbers1To100List, Numbers0To240List, Numbers0To10List, UserPrivilegeList,
// OutputFunctionList + OutputFunctionCodeList, OutputConditionList + OutputConditionCodeList,
// PolarityList + PolarityCodeList, ContactTypeList + ContactTypeCodeList, VocabularyList,
// PhoneNotifyList, GsmModuleList, RemoteTypeList, SirenModelList, DeviceTypeList, KeypadTypeList,
// Numbers0To240ListB, EnableStateList, CmsProtocolList, Numbers100To999List, HexByteList.
// VocabularyList is the one list that changes: it starts as the 187 VocabularyWords and the message
// columns refill it from the open installation's message list (SetVocabularyList).
//
// Combo option tables (panel code = position): DialerModeTexts, LineTamperTypeTexts,
// RingbackPauseTexts, SquawkTimeTexts, CallDelayTexts, GprsNetworkTexts, AnswerMachineSkipTexts,
// WarningTimeTexts. OptionTexts is the 84-text table several lists are copied from.
//
// Lists are built on first use and are read-only afterwards (except VocabularyList); use them from
// the user-interface thread.
#pragma once

#include "store/texttables.h"

#include <optional>

using PickList = TextList;

const TextList &OptionTexts();

const PickList &ZoneFunctionList();
const PickList &ZoneFunctionCodeList();
const PickList &ZoneTypeCodeList();
const PickList &ZoneTypeList();
const PickList &RadioZoneTypeList();
const PickList &RadioZoneTypeList2();
const PickList &SensorTypeList();
const PickList &SirenTypeList();
const PickList &SirenTypeCodeList();
const PickList &Numbers1To100List();
const PickList &Numbers0To240List();
const PickList &Numbers0To10List();
const PickList &UserPrivilegeList();
const PickList &OutputFunctionList();
const PickList &OutputFunctionCodeList();
const PickList &OutputConditionList();
const PickList &OutputConditionCodeList();
const PickList &PolarityList();
const PickList &PolarityCodeList();
const PickList &ContactTypeList();
const PickList &ContactTypeCodeList();
const PickList &VocabularyList();
const PickList &PhoneNotifyList();
const PickList &GsmModuleList();
const PickList &RemoteTypeList();
const PickList &SirenModelList();
const PickList &DeviceTypeList();
const PickList &KeypadTypeList();
const PickList &Numbers0To240ListB();
const PickList &EnableStateList();
const PickList &CmsProtocolList();
const PickList &Numbers100To999List();
const PickList &HexByteList();

// Refills VocabularyList (the message words of the open installation, in record order).
void SetVocabularyList(const QStringList &words);
// Puts VocabularyList back to its first contents, the 187 VocabularyWords.
void ResetVocabularyList();

const PickList &DialerModeTexts();
const PickList &LineTamperTypeTexts();
const PickList &RingbackPauseTexts();
const PickList &SquawkTimeTexts();
const PickList &CallDelayTexts();
const PickList &GprsNetworkTexts();
const PickList &AnswerMachineSkipTexts();
const PickList &WarningTimeTexts();

// The text of a duration in tenths of a second as the combos show it: 0 "0", 1..9 "100 msec." ..
// "900 msec.", from 10 on the seconds and, unless it is zero, a comma and the tenth ("1 Sec.",
// "4,5 Sec.").
QString TenthsText(int tenths);

// The code paired with an option text (letter case ignored), or nothing for a text in no list.
std::optional<QString> CodeOfText(const PickList &texts, const PickList &codes, const QString &text);
// The option text paired with a code (letter case ignored), or nothing for a code in no list.
std::optional<QString> TextOfCode(const PickList &texts, const PickList &codes, const QString &code);
