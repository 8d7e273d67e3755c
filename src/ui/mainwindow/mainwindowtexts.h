// The Spanish texts of the main window, assigned once when it is created.
//
//   SetMainWindowTexts(form)   menu entries, action captions, page and sub-page captions, the
//                              captions of the group boxes, labels and check boxes found by name,
//                              the grid column titles by grid and column index, the items of the
//                              data-bound radio groups (and the item shown until a record is), the
//                              items of the combos that show a pick list, the event-log page's
//                              hidden list of event texts and the widths of the timers grid's
//                              exclusion-period columns (controls that do not exist are skipped)
//   FitExclusionColumnWidths(g) columns 3 to 10 of the timers grid: 4 pixels per character of their
//                              title (their design width, which the grid's spreading rule widens);
//                              the timers page calls it again after it retitles them
//   MainPageCaptions()         the 19 page captions by page index
//   MainWindowTextNames()      every component name the texts are assigned to (the names test
//                              resolves them)
//   MainWindowTextTable()      every assignment, in order (kind, component name, index, text)
//
// Pages build these controls with their component names and leave the texts above to this table.
#pragma once

#include <QList>
#include <QStringList>

class DBGrid;
class QWidget;

const QStringList &MainPageCaptions();
void SetMainWindowTexts(QWidget *form);
void FitExclusionColumnWidths(DBGrid &timers);
QStringList MainWindowTextNames();

// One assignment of the table. kind: "item" (menu entry or action, by name), "page" (tab index of
// PageControl), "tab" (tab index of a sub-page control), "sheet" (a tab sheet by name), "caption"
// (group box, label or check box), "title" (grid column index), "radio" (item index of a radio
// group), "shown" (index of the item a radio group shows first; no text), "combo" (item index of a
// combo box).
struct MainWindowText
{
    QString kind;
    QString name;
    int index = -1;
    QString text;
};
QList<MainWindowText> MainWindowTextTable();
