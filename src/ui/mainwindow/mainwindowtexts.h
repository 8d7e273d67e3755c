// The Spanish texts of the main window, assigned once when it is created.
//
//   SetMainWindowTexts(form)   menu entries, action captions, page and sub-page captions, and the
//                              captions of the group boxes, labels and check boxes found by name
//                              (controls that do not exist yet are skipped)
//                              and the grid column titles by grid and column index
//   MainPageCaptions()         the 19 page captions by page index
//   MainWindowTextNames()      every component name the texts are assigned to (the names test
//                              resolves them)
//   MainWindowTextTable()      every assignment, in order (kind, component name, index, text)
//
// Radio group items and combo items belong to the pages that build those controls.
#pragma once

#include <QList>
#include <QStringList>

class QWidget;

const QStringList &MainPageCaptions();
void SetMainWindowTexts(QWidget *form);
QStringList MainWindowTextNames();

// One assignment of the table. kind: "item" (menu entry or action, by name), "page" (tab index of
// PageControl), "tab" (tab index of a sub-page control), "sheet" (a tab sheet by name), "caption"
// (group box, label or check box), "title" (grid column index).
struct MainWindowText
{
    QString kind;
    QString name;
    int index = -1;
    QString text;
};
QList<MainWindowText> MainWindowTextTable();
