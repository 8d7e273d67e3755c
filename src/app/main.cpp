#include "platform/ui/translations.h"
#include "ui/startup/program.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnovelle"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    InstallQtTranslations(); // without the files Qt's own buttons stay in English
    // Windows come and go during start-up (the about window hides before the login shows); the
    // program ends only through its own exit paths.
    QApplication::setQuitOnLastWindowClosed(false);

    TarnovelleProgram program({});
    program.Start();
    return app.exec();
}
