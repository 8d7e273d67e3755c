// The frame-trace window `Form1`: a field-by-field dump of every frame the link sends and receives
// while the window is visible (the hidden "Debug" entry of the main window opens it).
//
// `ListBox1` fills the window, one dump line per item, and grows until the installer clears it with
// a double click. The window is the link's trace sink: the exchange asks IsTraceVisible before it
// dumps, and every dump of a frame shows and raises the window first. The lines themselves, with the
// secret DATA of the login and code sections masked, come from the link (lnk::stamp).
//
//   auto *trace = new TForm1;
//   link.SetTrace(trace);          // before the link goes, link.SetTrace(nullptr)
#pragma once

#include "link/trace.h"

#include <QWidget>

class QListWidget;

class TForm1 : public QWidget, public lnk::TraceSink
{
    Q_OBJECT
  public:
    static const QString kCaption; // "Form1"
    static constexpr int kClientWidth = 408;
    static constexpr int kClientHeight = 722;

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    QListWidget *ListBox1() const { return m_list; }
    QStringList Lines() const;

    // ---- lnk::TraceSink
    bool IsTraceVisible() const override;
    void ShowTrace() override;
    void AddTraceLine(const QString &line) override;

    // A double click on the list clears it.
    void ListBox1DblClick();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QListWidget *m_list = nullptr;
};

// The program's frame-trace window; set when it is created.
extern TForm1 *Form1;
