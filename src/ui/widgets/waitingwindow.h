// The waiting window: a small borderless box with a bold message, shown while long work runs on the
// window thread. At most one exists at a time.
//
//   if (TSplash::AvvioAttesa(owner, mainWindow, "Espere por favor...")) {
//       ... long work ...
//       TSplash::FineAttesa(mainWindow);
//   }
//
// AvvioAttesa opens it centred on `form` (on the screen when `form` is null or hidden), sized to its
// message ("\r" and "\r\n" break lines), always on top and closed to input, and paints it before
// returning; it gives false and changes nothing when one is already open. AttesaSetMsg replaces the
// message and resizes the window to it. FineAttesa hides and releases it; false when none is open.
// `owner`, when it is a widget, owns the window (the window goes when its owner goes).
#pragma once

#include <QString>

class QLabel;
class QObject;
class QWidget;

class TSplash
{
  public:
    static bool AvvioAttesa(QObject *owner, QWidget *form, const QString &message);
    static void AttesaSetMsg(const QString &message);
    static bool FineAttesa(QWidget *form);

    // The open waiting window (null when none) and its label `EtichettaAttesa`.
    static QWidget *WaitForm();
    static QLabel *WaitLabel();
};
