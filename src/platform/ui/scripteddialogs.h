// A dialog service that answers from a script and records every box it was asked to show (tests).
//
//   platform::ScriptedDialogs script;
//   platform::DialogsOverride use(script);
//   script.buttons.push_back(DialogButton::Yes);      // answer of the next Ask
//   script.inputs.push_back(QString("1234"));          // answer of the next InputText (nullopt: cancel)
//   script.files.push_back("/tmp/x/a.cds");            // answer of the next file chooser ("" cancels)
//   ... run the window code ...
//   EXPECT_EQ(script.shown.at(0).text, "Clave erronea");
//
// When a queue is empty the box gets the answer Escape would give it (ShowMessage: OK, Ask: the
// escape answer, InputText: cancel, file choosers: cancel). `onShow`, when set, runs for each box
// before it is answered (a test can look at the windows while the box "is up"). A window that keeps
// asking without end (more than `unansweredLimit` boxes in a row left to their default answer) stops
// the test program with a fatal error instead of hanging it.
#pragma once

#include "platform/ui/dialogs.h"

#include <QString>
#include <QtGlobal>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

class ScriptedDialogs : public Dialogs
{
  public:
    enum class Kind { Message, Ask, Input, OpenFile, SaveFile };

    struct Shown
    {
        Kind kind;
        QString text;  // message text or prompt, as passed (with its "\r\n")
        QString title; // the box's title as passed (empty: the program's)
        DialogIcon icon = DialogIcon::None;
        DialogButtons buttons;
        QString initial;        // InputText preset, file chooser preset name
        PromptOptions prompt;   // InputText options
        FileDialogOptions file; // file chooser options
    };

    std::deque<DialogButton> buttons;
    std::deque<std::optional<QString>> inputs;
    std::deque<QString> files;
    std::vector<Shown> shown;
    std::function<void(const Shown &)> onShow;
    int unansweredLimit = 200;

    // Texts of every Message and Ask box, in order.
    std::vector<QString> texts() const
    {
        std::vector<QString> out;
        for (const Shown &s : shown)
            if (s.kind == Kind::Message || s.kind == Kind::Ask) out.push_back(s.text);
        return out;
    }

    void ShowMessage(QWidget *, const QString &text) override
    {
        record({Kind::Message, text, {}, DialogIcon::None, DialogButton::Ok});
        unanswered();
    }

    DialogButton Ask(QWidget *, const QString &text, DialogIcon icon, DialogButtons set,
                     DialogButton = DialogButton::None, const QString &title = {}) override
    {
        record({Kind::Ask, text, title, icon, set});
        if (buttons.empty()) {
            unanswered();
            return EscapeAnswer(set);
        }
        m_unanswered = 0;
        const DialogButton b = buttons.front();
        buttons.pop_front();
        return b;
    }

    std::optional<QString> InputText(QWidget *, const QString &title, const QString &promptText,
                                     const QString &initial, const PromptOptions &options = {}) override
    {
        Shown s{Kind::Input, promptText, title};
        s.initial = initial;
        s.prompt = options;
        record(s);
        if (inputs.empty()) {
            unanswered();
            return std::nullopt;
        }
        m_unanswered = 0;
        std::optional<QString> answer = inputs.front();
        inputs.pop_front();
        if (answer && options.maxLength > 0 && answer->size() > options.maxLength)
            answer->truncate(options.maxLength); // the edit takes no more than that
        return answer;
    }

    QString OpenFileName(QWidget *, const FileDialogOptions &options) override
    {
        return file(Kind::OpenFile, options);
    }
    QString SaveFileName(QWidget *, const FileDialogOptions &options) override
    {
        return file(Kind::SaveFile, options);
    }

  private:
    void unanswered()
    {
        if (++m_unanswered > unansweredLimit)
            qFatal("ScriptedDialogs: %d boxes in a row without a scripted answer; last: %s", m_unanswered,
                   qPrintable(shown.back().text));
    }

    int m_unanswered = 0;

    void record(const Shown &s)
    {
        shown.push_back(s);
        if (onShow) onShow(s);
    }

    QString file(Kind kind, const FileDialogOptions &options)
    {
        Shown s{kind, options.title, options.title};
        s.initial = options.fileName;
        s.file = options;
        record(s);
        if (files.empty()) {
            unanswered();
            return {};
        }
        m_unanswered = 0;
        QString f = files.front();
        files.pop_front();
        return f;
    }
};

} // namespace platform
