#pragma once

#include "store/capacities.h"
#include "store/datamodule.h"

#include <QString>

namespace emu {

// Makes the current installation one of the given panel model and remote-access code, adding the
// first installation record when there is none.
inline void SetInstallation(TDM &dm, int model, const QString &code)
{
    ds::Dataset &t = dm.CDSet_Tarnovelle;
    if (t.isEmpty()) {
        t.append();
        t.fieldByName("_ID").setInteger(1);
    } else {
        t.edit();
    }
    t.fieldByName("_TipoCentrale").setString(PanelModelNames().value(model));
    t.fieldByName("_PswTeleGestione").setString(code);
    t.post();
}

} // namespace emu
