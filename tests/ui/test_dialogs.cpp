// The message-box and prompt service: real boxes, answered by keys while they are up.
#include "platform/ui/dialogs.h"
#include "platform/ui/scripteddialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using platform::DialogButton;
using platform::DialogIcon;

namespace {

// Runs `act` on the modal box once it is up (the box's own event loop is running then).
void WhenModalUp(std::function<void(QWidget *)> act)
{
    // Must be called before the call that opens the box, because that call blocks until the box
    // closes. The zero timer then fires inside the box's own event loop.
    QTimer::singleShot(0, [act] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box) {
            // No box is active yet, so it queues itself again and tries on a later pass of the
            // event loop.
            WhenModalUp(act);
            return;
        }
        act(box);
    });
}

} // namespace

TEST(DialogTexts, LineBreaksAndEscapeAnswers)
{
    // CR LF counts as one break, and a lone CR or a lone LF as one each, so the three kinds in the
    // input give three line feeds.
    EXPECT_EQ(platform::DisplayText(QStringLiteral("a\r\nb\rc\nd")), QStringLiteral("a\nb\nc\nd"));
    // Cancel wins when it is offered, then No, and a box with only Ok answers Ok. The case with
    // three buttons shows that Cancel goes before No.
    EXPECT_EQ(platform::EscapeAnswer(DialogButton::Yes | DialogButton::No), DialogButton::No);
    EXPECT_EQ(platform::EscapeAnswer(DialogButton::Yes | DialogButton::Cancel), DialogButton::Cancel);
    EXPECT_EQ(platform::EscapeAnswer(DialogButton::Ok), DialogButton::Ok);
    EXPECT_EQ(platform::EscapeAnswer(DialogButton::Yes | DialogButton::No | DialogButton::Cancel),
              DialogButton::Cancel);
}

TEST(QtDialogsTest, EscapeGivesTheCancelAnswerOfEachBox)
{
    platform::QtDialogs dialogs;
    struct Case
    {
        platform::DialogButtons buttons;
        DialogButton escape;
    };
    for (const Case &c : {Case{DialogButton::Yes | DialogButton::No, DialogButton::No},
                          Case{DialogButton::Yes | DialogButton::Cancel, DialogButton::Cancel},
                          Case{DialogButton::Ok, DialogButton::Ok}}) {
        // Armed anew for each box, since one call of WhenModalUp acts on a single box.
        WhenModalUp([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
        EXPECT_EQ(dialogs.Ask(nullptr, QStringLiteral("Desea salir?"), DialogIcon::None, c.buttons),
                  c.escape);
    }
    WhenModalUp([](QWidget *box) {
        auto *mb = qobject_cast<QMessageBox *>(box);
        ASSERT_NE(mb, nullptr);
        // Yes is clicked because Escape would give No for this pair, so the result can only come
        // from the button pressed.
        mb->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(
        dialogs.Ask(nullptr, QStringLiteral("x"), DialogIcon::Warning, DialogButton::Yes | DialogButton::No),
        DialogButton::Yes);
}

TEST(QtDialogsTest, TextsArePlainWithTheirLineBreaks)
{
    platform::QtDialogs dialogs;
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    QString title;
    // The captured locals are filled while ShowMessage blocks. The values are copied out here,
    // while the box is still up, and checked after it has closed.
    WhenModalUp([&](QWidget *box) {
        auto *mb = qobject_cast<QMessageBox *>(box);
        ASSERT_NE(mb, nullptr);
        shown = mb->text();
        format = mb->textFormat();
        title = mb->windowTitle();
        QTest::keyClick(box, Qt::Key_Return);
    });
    dialogs.ShowMessage(nullptr, QStringLiteral("<b>PANEL</b>\r\nlinea 2"));
    // The tags come through literally, and only the CR LF is changed, to a single line feed.
    EXPECT_EQ(shown, QStringLiteral("<b>PANEL</b>\nlinea 2"));
    EXPECT_EQ(format, Qt::PlainText) << "panel texts are never taken for rich text";
    EXPECT_FALSE(title.isEmpty());
}

TEST(QtDialogsTest, MaskedPromptWithALimitAndCancel)
{
    platform::QtDialogs dialogs;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    int maxLength = 0;
    QString initial;
    WhenModalUp([&](QWidget *box) {
        auto *edit = box->findChild<QLineEdit *>();
        ASSERT_NE(edit, nullptr);
        echo = edit->echoMode();
        maxLength = edit->maxLength();
        initial = edit->text();
        // With the initial "-" selected, the first key typed replaces it instead of adding to it.
        edit->selectAll();
        // Types 70 characters against a limit of 64. The line edit drops the last 6, so the answer
        // has 64.
        QTest::keyClicks(edit, QString(70, QLatin1Char('k')));
        QTest::keyClick(box, Qt::Key_Return);
    });
    // The last argument asks for a masked entry of at most 64 characters; the echo mode and
    // maximum length read from the real edit confirm both.
    const std::optional<QString> answer =
        dialogs.InputText(nullptr, QStringLiteral("QJW for (LT560)"),
                          QStringLiteral("Ingrese nueva contraseña"), QStringLiteral("-"), {true, 64});
    EXPECT_EQ(echo, QLineEdit::Password);
    EXPECT_EQ(maxLength, 64);
    EXPECT_EQ(initial, QStringLiteral("-"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->size(), 64);

    // Escape gives no value at all, which keeps a cancelled prompt apart from one accepted with an
    // empty text.
    WhenModalUp([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_FALSE(dialogs
                     .InputText(nullptr, QStringLiteral("Test program"),
                                QStringLiteral("Digita numero di comando"), QStringLiteral("-"))
                     .has_value());
}

// Each kind of question takes its answers from its own queue, and an empty queue gives the answer
// a user would give by cancelling.
TEST(ScriptedDialogsTest, AnswersInOrderAndDefaultsToTheEscapeAnswer)
{
    platform::ScriptedDialogs script;
    // While the override lives, CurrentDialogs returns the script, so code that asks for the
    // current service never opens a real box.
    platform::DialogsOverride use(script);
    platform::Dialogs &d = platform::CurrentDialogs();
    EXPECT_EQ(&d, &script);
    // One answer for two questions: the first Ask uses up Yes, and the second finds the queue
    // empty and falls back to No, the Escape answer of that pair.
    script.buttons = {DialogButton::Yes};
    EXPECT_EQ(d.Ask(nullptr, QStringLiteral("a"), DialogIcon::None, DialogButton::Yes | DialogButton::No),
              DialogButton::Yes);
    EXPECT_EQ(d.Ask(nullptr, QStringLiteral("b"), DialogIcon::None, DialogButton::Yes | DialogButton::No),
              DialogButton::No);
    // The length limit holds for scripted answers too: 70 characters go in and 64 come out.
    script.inputs = {QString(70, QLatin1Char('z'))};
    EXPECT_EQ(d.InputText(nullptr, {}, {}, {}, {true, 64})->size(), 64);
    EXPECT_FALSE(d.InputText(nullptr, {}, {}, {}).has_value());
    EXPECT_TRUE(d.OpenFileName(nullptr, {}).isEmpty());
    // Two Ask, two InputText and one OpenFileName make five entries, so the calls that had no
    // scripted answer are recorded as well.
    EXPECT_EQ(script.shown.size(), 5u);
}
