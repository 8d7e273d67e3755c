// The Spanish texts of the main window, assigned once when it is created.
//
//   SetMainWindowTexts(form)   menu entries, action captions, page and sub-page captions, and the
//                              captions of the group boxes, labels and check boxes found by name
//                              (controls that do not exist yet are skipped)
//   MainPageCaptions()         the 19 page captions by page index
//   MainWindowTextNames()      every component name the texts are assigned to (the names test
//                              resolves them)
//
// Grid column titles, radio group items and combo items belong to the pages that build those controls.
#pragma once

#include <QStringList>

class QWidget;

const QStringList &MainPageCaptions();
void SetMainWindowTexts(QWidget *form);
QStringList MainWindowTextNames();
