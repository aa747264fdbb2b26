#include "Kullerreihe_Unit.h"
#include "Programm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication Anwendung(argc, argv);
    Programm_Einrichten();
    // Destroyed before the application, so that every widget ends while Qt
    // still runs.
    const auto Hauptfenster = Fenster_Erzeugen();
    Hauptfenster->show();
    return Anwendung.exec();
}
