/*
 * Shows a bare Qt main window with one menu and a label, and runs until that window is closed.
 */
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication Anwendung(argc, argv);
    QMainWindow Fenster;
    Fenster.setWindowTitle(QStringLiteral("Nacktes Fenster"));
    Fenster.menuBar()->addMenu(QStringLiteral("&Spiel"));
    Fenster.setCentralWidget(new QLabel(QStringLiteral("Kullerreihe")));
    Fenster.show();
    return Anwendung.exec();
}
