// Every page of the main window over a whole installation after "read everything": a seeded
// installation is written to the panel emulator, a new installation is opened in the main window and
// read back through the window's link, then each tab of the main page control and each tab of every
// page control nested in it is shown and saved as a picture (<build>/screenshots/readall_*.png).
// The tabs are found by walking the widgets, so a page built later is in the pictures too.
#include "emulator/linkfixture.h"
#include "emulator/livestatusimage.h"
#include "link/scripts.h"
#include "link/sections/sections.h"
#include "platform/ui/scripteddialogs.h"
#include "roundtrip/installationseed.h"
#include "store/factorydefaults.h"
#include "ui/linkwindows/connectiondialoglink.h"
#include "ui/mainwindow/mainwindow.h"
#include "ui/support/screenshot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A name for a picture: letters without their accents, digits and '_' only.
QString Part(const QString &text)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isMark()) continue;
        out += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QChar(u'_');
    }
    return out;
}

// The page controls nested in `page` whose nearest page control above them is `owner`.
std::vector<QTabWidget *> NestedControls(QWidget *page, QTabWidget *owner)
{
    std::vector<QTabWidget *> out;
    for (QTabWidget *t : page->findChildren<QTabWidget *>()) {
        QWidget *up = t->parentWidget();
        while (up && !qobject_cast<QTabWidget *>(up))
            up = up->parentWidget();
        if (up == owner) out.push_back(t);
    }
    return out;
}

class ReadAllScreenshots : public emu::LinkFixture
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        defaults = std::make_unique<FactoryDefaults>(temp.path());
        dm.setFactoryDefaults(defaults.get());
        TDM::SelectSystem(PanelModelLT560);
        dm.AddDataSet(PanelModelLT560);
        emu::LinkFixture::SetUp();
        lnk::RegisterSections(link.Registry(), dm);
        panel.ConfigureFrom(link.Registry());
        UseSerial();
    }
    void TearDown() override
    {
        link.StopRunnerTimer();
        link.SetView(nullptr);
        form.reset();
        ResetCapacities();
    }

    // Shows every tab of `control` (the pages of the window's own tab sheet `sheet`), saves it, and
    // goes down into the page controls nested in each.
    void ShootTabs(QTabWidget *control, const QString &prefix)
    {
        for (int i = 0; i < control->count(); ++i) {
            if (!control->isTabVisible(i)) continue;
            control->setCurrentIndex(i);
            Settle();
            QWidget *page = control->widget(i);
            // The tab's caption names the picture (its sheet's name when it has none).
            const QString caption = control->tabText(i).remove(u'&').trimmed();
            const QString name = QStringLiteral("%1_%2_%3")
                                     .arg(prefix)
                                     .arg(i, 2, 10, QLatin1Char('0'))
                                     .arg(Part(caption.isEmpty() ? page->objectName() : caption));
            const QString path = SaveWidgetScreenshot(*form, name);
            EXPECT_FALSE(path.isEmpty()) << name.toStdString();
            if (!path.isEmpty()) saved << path;
            for (QTabWidget *nested : NestedControls(page, control))
                ShootTabs(nested, name);
        }
    }

    QTemporaryDir temp;
    std::unique_ptr<FactoryDefaults> defaults;
    platform::ScriptedDialogs dialogs;
    platform::DialogsOverride useDialogs{dialogs};
    ComSetLink windowLink{link};
    std::unique_ptr<TForm6> form;
    QStringList saved;
};

} // namespace

TEST_F(ReadAllScreenshots, EveryPageAndSubPageAfterReadingEverything)
{
    // A whole installation on the panel.
    const std::vector<uint8_t> script = lnk::TransferScript(lnk::kCmdWriteAll, link.State()).value();
    rt::SeedInstallation(
        dm, rt::WrittenDatasets(dm, link.Registry(), std::vector<int>(script.begin(), script.end())));
    ASSERT_EQ(Run(lnk::kCmdWriteAll, true), lnk::kStepEnd) << view.warnings.join(u'|').toStdString();

    // A new installation in the main window reads it back.
    dm.AddDataSet(PanelModelLT560);
    AddInstallation(PanelModelLT560, QStringLiteral("123456"));
    TForm6::Env env;
    env.dm = &dm;
    env.directory = temp.path();
    env.link = &windowLink;
    env.endProcess = [](int) {};
    form = std::make_unique<TForm6>(env);
    form->OpenInstallation();
    form->resize(1078, 710);
    form->show();
    Settle();
    link.SetView(form.get());
    ASSERT_EQ(Run(lnk::kCmdReadAll, false), lnk::kStepEnd);
    Settle();
    EXPECT_EQ(dialogs.texts(), std::vector<QString>{lnk::EndStepText(lnk::kStepEnd, false)});

    ShootTabs(form->PageControl(), QStringLiteral("readall"));
    // Every page of the window at least, and the sub-pages beside them.
    EXPECT_GT(saved.size(), TForm6::kPageCount) << saved.join(u'\n').toStdString();
}
