/*
 * Creates named form widgets and binds the editors among them to a data source and field. In
 * PostingCombo a user's choice is first written into the field by the combo itself, then changed()
 * hands the dataset to PostWhenEditing. Setting the items after the binding lets the combo select
 * the entry that matches the field.
 */
#include "ui/dataaware/editorbuilders.h"

#include "ui/dataaware/editors.h"
#include "ui/dataaware/posting.h"
#include "ui/grid/gridcombo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

QGroupBox *FormGroup(QWidget *parent, const char *name, const char *title)
{
    auto *g = new QGroupBox(QString::fromUtf8(title), parent);
    g->setObjectName(QString::fromLatin1(name));
    auto *l = new QFormLayout(g);
    l->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    return g;
}

QLabel *PlainLabel(QWidget *parent, const char *name, const char *text)
{
    auto *l = new QLabel(QString::fromUtf8(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    // Without this, text that looks like markup would be rendered as rich text.
    l->setTextFormat(Qt::PlainText);
    return l;
}

DBEdit *FieldEdit(QWidget *parent, const char *name, ds::DataSource *source, const char *field)
{
    auto *e = new DBEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setDataSource(source);
    e->setDataField(QString::fromLatin1(field));
    return e;
}

DBComboBox *PostingCombo(QWidget *parent, const char *name, ds::DataSource *source, const char *field,
                         const QStringList &items)
{
    auto *c = new DBComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setDataSource(source);
    c->setDataField(QString::fromLatin1(field));
    c->setItems(items);
    c->setMaxVisibleItems(16);
    // droppingDown comes before the popup reads its width, so a width set here already counts for
    // this opening.
    QObject::connect(c, &DBComboBox::droppingDown, c, [c] { ComboBox_AutoWidth(*c); });
    // A choice is written at once: these combos have no page handler that posts.
    QObject::connect(c, &DBComboBox::changed, c, [c] { PostWhenEditing(c->dataSet()); });
    return c;
}
