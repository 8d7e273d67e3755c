// The panel clock of the miscellaneous parameters, end to end: the program's own link sets the
// date and time of the main window's clock choice ("Hora actual", or the pickers of OTROS
// PARAMETROS) on the panel emulator, in the write scripts of OTROS PARAMETROS and BLOQUEO DEL ARMADO.
#include "emulator/hexbytes.h"
#include "emulator/panelemulator.h"
#include "link/panellink.h"
#include "store/datamodule.h"
#include "ui/catalogue/cataloguewindow.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/support/shell_fixtures.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QSignalSpy>
#include <QTimeEdit>

namespace {

class PanelClockProgramTest : public ProgramTest
{
  protected:
    TForm6 *Main() { return Program().MainWindow(); }

    void OpenOne()
    {
        useRealLink = true;
        const QString path = WriteCatalogue(QDir(directory).filePath(QStringLiteral("cat.cds")), 1);
        PointSettingsTo(path);
        LoggedIn();
        Program().CatalogueWindow()->Button_OkClick();
        Settle();
        ASSERT_TRUE(Main()->isVisible());
        lnk::PanelLink &link = *Program().Link();
        std::string error;
        ASSERT_TRUE(panel.Start(&error)) << error;
        panel.ConfigureFrom(link.Registry());
        panel.SetLoginCode(Program()
                               .DataModule()
                               ->CDSet_Tarnovelle.fieldByName(QStringLiteral("_PswTeleGestione"))
                               .asString()
                               .toLatin1());
        link.Runner().SetTickInterval(0);
        link.exchange().SetTiming({300, 10});
        link.Settings().SetLinkChoice(panel.SlavePath());
        ASSERT_EQ(link.ConnectSerial(), QString());
    }

    // Writes a page's script; the end step.
    int Write(int page)
    {
        lnk::PanelLink &link = *Program().Link();
        QSignalSpy finished(&link.Runner(), &lnk::TransferRunner::Finished);
        if (!link.RecicleCommand(page, true)) return -1;
        if (!finished.wait(20000)) return -2;
        return finished.first().at(0).toInt();
    }

    std::string ClockBytes()
    {
        const std::vector<uint8_t> part = panel.Part(29, 0);
        return emu::HexText(std::span(part).subspan(29, 7));
    }

    emu::PanelEmulator panel;
};

} // namespace

TEST_F(PanelClockProgramTest, ThePickersOrTheCurrentTimeGoToThePanel)
{
    OpenOne();
    auto *now = Main()->findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    auto *date = Main()->findChild<QDateEdit *>(QStringLiteral("Data"));
    auto *time = Main()->findChild<QTimeEdit *>(QStringLiteral("ora"));
    ASSERT_TRUE(now && date && time);

    now->setChecked(false);
    date->setDate(QDate(2024, 3, 31)); // a Sunday
    time->setTime(QTime(8, 9, 10));
    Main()->PageControl()->setCurrentIndex(5);
    Settle();
    const int okEnd = Write(5);
    ASSERT_GT(okEnd, 0);
    EXPECT_EQ(ClockBytes(), "00 1F 03 18 08 09 0A");

    date->setDate(QDate(2025, 7, 2)); // a Wednesday
    time->setTime(QTime(23, 0, 59));
    Main()->PageControl()->setCurrentIndex(12);
    Settle();
    EXPECT_EQ(Write(12), okEnd);
    EXPECT_EQ(ClockBytes(), "03 02 07 19 17 00 3B");

    // "Hora actual": the machine's date at the moment of the write.
    now->setChecked(true);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(Write(12), okEnd);
    const std::vector<uint8_t> part = panel.Part(29, 0);
    if (QDate::currentDate() == today) {
        EXPECT_EQ(part[30], today.day());
        EXPECT_EQ(part[31], today.month());
        EXPECT_EQ(part[32], today.year() - 2000);
    }
}
