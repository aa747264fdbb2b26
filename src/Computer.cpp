#include "Computer_Aufruf.h"
#include "Computer_Optionen.h"
#include "Computer_Unit.h"
#include "Programm.h"
#include "kern/Rechner/Buch.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <iostream>

namespace {

// The opening book beside the program (Windows), in the build folder's
// data/, or where the installation keeps it (KULLERREIHE_BUCH_RELATIV, from
// the program's folder).
QString Buch_Pfad()
{
    const QDir Ordner(QCoreApplication::applicationDirPath());
    for (const char* Ort : {"rechner.buch", "data/rechner.buch", KULLERREIHE_BUCH_RELATIV})
        if (QFileInfo(Ordner.filePath(QString::fromUtf8(Ort))).isFile())
            return Ordner.filePath(QString::fromUtf8(Ort));
    return {};
}

bool Buch_Laden(TBuch& Buch)
{
    const QString Pfad = Buch_Pfad();
    return !Pfad.isEmpty() && Buch.Laden(QFile::encodeName(Pfad).toStdString());
}

void Fehler_Ausgeben(const QString& Text)
{
    std::fputs((Text + '\n').toUtf8().constData(), stderr);
}

QStringList Argumente_Ohne_Namen(const QStringList& Alle)
{
    return Alle.mid(1);
}

// The scoring, the usage and a wrong command line need no display.
int Ohne_Fenster(int argc, char* argv[])
{
    QCoreApplication Anwendung(argc, argv);
    const TComputer_Aufruf Aufruf = Aufruf_Lesen(Argumente_Ohne_Namen(QCoreApplication::arguments()));
    if (!Aufruf.Fehler.isEmpty()) {
        Fehler_Ausgeben("kullerreihe-computer: " + Aufruf.Fehler);
        Fehler_Ausgeben(Aufruf_Hilfe());
        return 2;
    }
    if (Aufruf.Hilfe) {
        std::fputs(Aufruf_Hilfe().toUtf8().constData(), stdout);
        return 0;
    }
    TBuch Buch;
    const bool Mit_Buch = Buch_Laden(Buch);
    if (!Mit_Buch)
        Fehler_Ausgeben(QStringLiteral("kullerreihe-computer: Das Eröffnungsbuch „rechner.buch“ fehlt; es wird ohne "
                                       "gerechnet."));
    std::ios::sync_with_stdio(false);
    return Bewerten_Ausfuehren(std::cin, std::cout, std::cerr, *Aufruf.Bewerten, Mit_Buch ? &Buch : nullptr);
}

}

int main(int argc, char* argv[])
{
    QStringList Roh;
    for (int i = 1; i < argc; ++i)
        Roh << QString::fromLocal8Bit(argv[i]);
    const TComputer_Aufruf Vorab = Aufruf_Lesen(Roh);
    if (Vorab.Bewerten || Vorab.Hilfe || !Vorab.Fehler.isEmpty())
        return Ohne_Fenster(argc, argv);

    QApplication Anwendung(argc, argv);
    Programm_Einrichten();
    QApplication::setApplicationName(QStringLiteral("Kullerreihe-Computer"));
    QApplication::setDesktopFileName(QStringLiteral("org.example.Kullerreihe.Computer"));
    const TComputer_Aufruf Aufruf = Aufruf_Lesen(Argumente_Ohne_Namen(QCoreApplication::arguments()));

    TBuch Buch;
    const bool Mit_Buch = Buch_Laden(Buch);
    TComputer_Start Start;
    // A folder given is shown as typed, as the game's options keep theirs.
    Start.Ordner = Aufruf.Ordner ? QDir::toNativeSeparators(*Aufruf.Ordner) : Optionen_Netzwerk_Ordner();
    if (Aufruf.Stufe)
        Start.Stufe = *Aufruf.Stufe;
    Start.Beginnt = Aufruf.Beginnt;
    // Destroyed before the application, so that every widget ends while Qt
    // still runs.
    TComputer_Fenster Fenster(Mit_Buch ? &Buch : nullptr);
    Fenster.Erstellen(Start);
    Fenster.show();
    return Anwendung.exec();
}
