#include "Kullerreihe_Unit.h"
#include "Programm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication Anwendung(argc, argv);
    Programm_Einrichten();
    Fenster_Erzeugen();
    Spiel_Fenster->show();
    return Anwendung.exec();
}
