// The catalogue window as a new user types into it and as a full disk answers it: the memos keep the
// keys in order and Tab leaves them; an export to a full disk says so and leaves the old file whole.
#include "fulldisk.h"
#include "testfiles.h"
#include "ui/support/shell_fixtures.h"

#include "platform/safefile.h"
#include "ui/catalogue/cataloguewindow.h"
#include "ui/catalogue/paneltypedialog.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class CatalogueTrustTest : public ProgramTest
{
  protected:
    TForm_Anagrafica *Cat() { return Program().CatalogueWindow(); }
    // Goes through the real buttons, so the dialog's own handlers create the record. A failed
    // ASSERT in here ends this helper alone; the calling test carries on.
    void CreateInstallation()
    {
        Cat()->findChild<QPushButton *>(QStringLiteral("Button_Crea"))->click();
        TTypeCentral *type = Program().PanelTypeDialog();
        ASSERT_TRUE(type->isVisible());
        type->ComboBox1()->setCurrentIndex(1);
        type->findChild<QPushButton *>(QStringLiteral("OKBtn"))->click();
        Settle();
    }
};

TEST_F(CatalogueTrustTest, MemosTakeTheKeysInOrderAndTabLeavesThem)
{
    LoggedIn();
    CreateInstallation();
    Cat()->show();
    Cat()->activateWindow();
    // Qt gives keyboard focus only inside the active window, so without this wait the hasFocus
    // checks below could fail for reasons unrelated to the memos.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Cat()));
    ds::Dataset &root = Program().DataModule()->CDSet_Tarnovelle;
    struct Case
    {
        const char *memo;
        const char *field;
        QString typed;
    };
    const Case cases[] = {
        {"DBMemo1", "_IndirizzoCliente", QStringLiteral("Calle Mayor 5, Madrid")},
        {"DBMemo2", "_Nota", QStringLiteral("Llamar antes; porton azul, 2o piso")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.memo);
        auto *memo = Cat()->findChild<QPlainTextEdit *>(QString::fromLatin1(c.memo));
        ASSERT_NE(memo, nullptr);
        ASSERT_TRUE(memo->isEnabled());
        memo->setFocus();
        ASSERT_TRUE(memo->hasFocus());
        // Sends one key event per character, so a memo that reloaded its text and moved the cursor
        // between keys would show the characters out of order.
        QTest::keyClicks(memo, c.typed);
        EXPECT_EQ(memo->toPlainText(), c.typed);
        // Compared while the memo still has the focus: the field has to follow the typing, not
        // wait for the focus to leave.
        EXPECT_EQ(root.fieldByName(QString::fromLatin1(c.field)).asString(), c.typed);
        // Tab moves on and types nothing.
        QTest::keyClick(memo, Qt::Key_Tab);
        EXPECT_FALSE(memo->hasFocus());
        EXPECT_EQ(memo->toPlainText(), c.typed);
        root.checkBrowseMode();
        EXPECT_EQ(root.fieldByName(QString::fromLatin1(c.field)).asString(), c.typed);
    }
}

TEST_F(CatalogueTrustTest, ExportToAFullDiskSaysSoAndLeavesTheOldFileWhole)
{
    LoggedIn();
    CreateInstallation();
    // The export copies the catalogue file, so it must exist before the disk fills up.
    ASSERT_TRUE(Program().Lifecycle()->SaveCatalogue().ok());
    const std::string verdict = OnFullDisk([this](const QString &folder, const std::function<void()> &fill) {
        const QString target = QDir(folder).filePath(QStringLiteral("copia.cds"));
        // The old export has to be in place before fill() uses up the space.
        if (!writeAll(target, "the old export")) return std::string("setup failed");
        fill();
        // Drops earlier messages, so that the count below belongs to the export.
        dialogs.shown.clear();
        dialogs.files = {target};
        Cat()->Action4ExecuteExport();
        const std::vector<QString> texts = dialogs.texts();
        if (texts.size() != 1) return "expected one message, got " + std::to_string(texts.size());
        // Either system reason is accepted, no space left or file too large, but the message must
        // also name the target file.
        if (!texts[0].contains(QDir::toNativeSeparators(target)) ||
            !(texts[0].contains(SystemReason(ENOSPC)) || texts[0].contains(SystemReason(EFBIG))))
            return "the message names no file or reason: " + texts[0].toStdString();
        // A deleted file fails here as well, since readAll then gives "<missing>".
        if (readAll(target) != "the old export") return std::string("the old export changed");
        return std::string();
    });
    // The callback reports its first failure as text and success as an empty string, so a failing
    // run prints what went wrong.
    EXPECT_EQ(verdict, "");
}
