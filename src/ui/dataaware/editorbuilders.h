// Small builders for the editors the pages lay out in forms: each makes a named widget bound to its
// field (captions the main window's texts give are left empty).
//
//   FormGroup(parent, "GroupBox113")                    a group box with a form layout
//   PlainLabel(parent, "Label32")                       a label that shows its text as plain text
//   FieldEdit(parent, "DBEdit25", source, "_Field")     an edit bound to a field
//   PostingCombo(parent, "DBComboBox4", source, "_F", items)
//                                                       a combo bound to a field whose choice is
//                                                       written at once, as wide as its items
#pragma once

#include <QStringList>

class DBComboBox;
class DBEdit;
class QGroupBox;
class QLabel;
class QWidget;
namespace ds {
class DataSource;
}

QGroupBox *FormGroup(QWidget *parent, const char *name, const char *title = "");
QLabel *PlainLabel(QWidget *parent, const char *name, const char *text = "");
DBEdit *FieldEdit(QWidget *parent, const char *name, ds::DataSource *source, const char *field);
DBComboBox *PostingCombo(QWidget *parent, const char *name, ds::DataSource *source, const char *field,
                         const QStringList &items);
