// Small helpers of the zones page tests: rows read and written through a clone, as a section would,
// and a few rounds of the event loop.
#pragma once

#include "dataset/dataset.h"

#include <QApplication>
#include <QVariant>

namespace zonestest {

inline void Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

inline QVariant Value(ds::Dataset &d, int recNo, const QString &field)
{
    auto c = d.clone(true);
    c->setRecNo(recNo);
    return c->fieldByName(field).value();
}

inline void Write(ds::Dataset &d, int recNo, const QString &field, const QVariant &value)
{
    auto c = d.clone(true);
    c->setRecNo(recNo);
    c->edit();
    c->fieldByName(field).setValue(value);
    c->post();
}

} // namespace zonestest
