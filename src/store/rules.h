// The accepted forms of the time and date texts that the panel takes, as the store's change rules
// rewrite them (TDM::CDSet_Time_Esclusione_Data_DataChange, CDSet_Time_Timers_OraChange,
// CDSet_Uscite_PulseChange).
//
// A text is two-digit parts joined by a separator at positions 3 and 6. A text shorter than its form
// becomes all zeros; a part holding a blank becomes "00"; a part above its maximum becomes the
// maximum; any replaced part rebuilds the text with the given separator. A text that needs no change
// comes back unchanged (also its separators). A part that is neither blank nor a number raises
// ds::DatasetError, as a number conversion does.
//
//   AcceptedExclusionDate("45/13", "/")     "31/12"   day 0..31, month 0..12
//   AcceptedTimerTime("25:70", ":")         "23:59"   hours 0..23, minutes 0..59
//   AcceptedPulseTime("20:30:99", ":")      "17:30:59" hours 0..17, minutes and seconds 0..59
#pragma once

#include <QString>

QString AcceptedExclusionDate(const QString &text, const QString &dateSeparator);
QString AcceptedTimerTime(const QString &text, const QString &timeSeparator);
QString AcceptedPulseTime(const QString &text, const QString &timeSeparator);
