#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnovelle"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tarnovelle"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
