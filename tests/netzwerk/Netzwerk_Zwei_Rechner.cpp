// Two copies of the program, each in a directory of its own, play one network
// game through one shared folder. Machine A starts as yellow and clicks;
// machine B first cancels the new-game dialog, joins by loading the network
// game after A's first move and plays with the keys and the mouse.
#include "Test_Prozesse.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class Netzwerk_Zwei_Rechner : public QObject {
    Q_OBJECT

private slots:
    void Gewinn();
    void Unentschieden();
    void Langsamer_Partner();
};

namespace {

const QString Ende_Frage = QStringLiteral("Meldung Bestätigen|Möchten Sie dieses Spiel wirklich beenden?");

// What a machine must show: the board column after column from the top, a
// column's button off once the column is full, all of them off at the end.
class TModell {
public:
    void Fallen(int Spalte, char Zeichen)
    {
        Feld[(Spalte - 1) * 6 + 5 - Hoehe[Spalte - 1]++] = Zeichen;
    }
    QString Zustand(const QString& Spieler, const QString& Letzter_Zug, bool Vorbei) const
    {
        QString Knoepfe;
        for (int h : Hoehe)
            Knoepfe += !Vorbei && h < 6 ? '1' : '0';
        return QStringLiteral("Zustand %1|%2|%3|%4").arg(Spieler, Letzter_Zug, Knoepfe, Feld);
    }

private:
    QString Feld = QString(42, '.');
    int Hoehe[7] = {};
};

// The transcript of one machine. A moves at the even indexes and B at the odd
// ones; after an own move a machine shows the board with the partner's answer,
// unless its own move ended the game.
QStringList Erwartet(const QList<int>& Zuege, bool Ist_A, const QString& Ergebnis)
{
    const QString Spieler = Ist_A ? QStringLiteral("Spieler: Gelb") : QStringLiteral("Spieler: Rot");
    const qsizetype Letzter = Zuege.size() - 1;
    TModell Modell;
    QStringList Zeilen;
    qsizetype Gezeigt = 0;
    auto Bis = [&](qsizetype Index) {
        for (; Gezeigt <= Index; ++Gezeigt)
            Modell.Fallen(Zuege[Gezeigt], Gezeigt % 2 == 0 ? 'X' : 'O');
    };
    if (Ist_A) {
        Zeilen << Modell.Zustand(Spieler, QStringLiteral("Letzter Zug: Spalte -"), false);
    } else {
        Zeilen << Ende_Frage << Modell.Zustand(QStringLiteral("Spieler:"), QStringLiteral("Letzter Zug: Spalte -"), true);
        Bis(0);
        Zeilen << Modell.Zustand(Spieler, QStringLiteral("Letzter Zug: Spalte -"), false);
    }
    QString Letzter_Zug;
    for (qsizetype i = Ist_A ? 0 : 1; i <= Letzter; i += 2) {
        Bis(std::min(i + 1, Letzter));
        const bool Vorbei = i + 1 >= Letzter;
        if (Vorbei)
            Zeilen << "Meldung Information|" + Ergebnis;
        Letzter_Zug = QStringLiteral("Letzter Zug: Spalte %1").arg(Zuege[i]);
        Zeilen << Modell.Zustand(Spieler, Letzter_Zug, Vorbei);
    }
    const QString Schluss = Zeilen.last();
    Zeilen << Ende_Frage << Schluss << QStringLiteral("Beendet");
    return Zeilen;
}

QStringList Skript(const QList<int>& Zuege, bool Ist_A)
{
    QStringList Schritte = Ist_A ? QStringList{"neu=netzwerk,gelb"} : QStringList{"abbrechen", "nein", "laden"};
    for (qsizetype i = Ist_A ? 0 : 1, n = 0; i < Zuege.size(); i += 2, ++n)
        Schritte << QStringLiteral("%1=%2").arg(Ist_A || n % 2 ? "klick" : "taste").arg(Zuege[i]);
    return Schritte << "ende" << "ja";
}

void Partie_Spielen(const QList<int>& Zuege, const QString& Ergebnis)
{
    QTemporaryDir Basis;
    QVERIFY(Basis.isValid());
    const QDir Wurzel(Basis.path());
    for (const char* Name : {"a", "b", "gemeinsam"})
        QVERIFY(Wurzel.mkdir(Name));

    QProcess Rechner[2];
    for (int i = 0; i < 2; ++i) {
        Rechner[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Rechner[i].start(QStringLiteral(NETZWERK_SPIELER),
                         QStringList{Wurzel.filePath(i == 0 ? "a" : "b"), Wurzel.filePath("gemeinsam")}
                             + Skript(Zuege, i == 0));
    }
    for (QProcess& Prozess : Rechner) {
        QVERIFY(Prozess.waitForFinished(100'000));
        QCOMPARE(Prozess.exitStatus(), QProcess::NormalExit);
        QCOMPARE(Prozess.exitCode(), 0);
    }
    for (int i = 0; i < 2; ++i) {
        const QStringList Gesehen = QString::fromUtf8(Rechner[i].readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(Gesehen, Erwartet(Zuege, i == 0, Ergebnis));
    }
    // The network game writes its one shared file and nothing else.
    QCOMPARE(QDir(Wurzel.filePath("gemeinsam")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"KR - Spielstand - Netzwerk.sav"});
    for (const char* Name : {"a", "b"})
        QCOMPARE(QDir(Wurzel.filePath(Name)).entryList(QDir::Files | QDir::Hidden), QStringList{"Optionen.cfg"});
}

}

// Column 4 filled without a line, then yellow's four in column 1.
void Netzwerk_Zwei_Rechner::Gewinn()
{
    Partie_Spielen({4, 4, 4, 4, 4, 4, 1, 2, 1, 2, 1, 2, 1}, QStringLiteral("Spieler Gelb hat gewonnen!"));
}

// Red's 21st disc fills the board, and nobody has four in a line.
void Netzwerk_Zwei_Rechner::Unentschieden()
{
    Partie_Spielen({1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 5, 4, 4,
                    4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7},
                   QStringLiteral("Kein Spieler hat gewonnen!"));
}

namespace {

struct TSpanne {
    long long Beginn;
    long long Ende;
};

// Takes the lines "<Art> <start> <end>" out of a transcript.
QList<TSpanne> Spannen_Nehmen(QStringList& Zeilen, const QString& Art)
{
    QList<TSpanne> Spannen;
    for (qsizetype i = Zeilen.size() - 1; i >= 0; --i) {
        if (!Zeilen[i].startsWith(Art + ' '))
            continue;
        const QStringList Zeiten = Zeilen[i].mid(Art.size() + 1).split(' ');
        bool Beginn_Zahl = false;
        bool Ende_Zahl = false;
        const TSpanne Spanne{Zeiten.value(0).toLongLong(&Beginn_Zahl), Zeiten.value(1).toLongLong(&Ende_Zahl)};
        if (Zeiten.size() != 2 || !Beginn_Zahl || !Ende_Zahl)
            continue;
        Spannen.prepend(Spanne);
        Zeilen.removeAt(i);
    }
    return Spannen;
}

// The polls that began and ended inside one of the pauses.
int Abfragen_In(const QList<TSpanne>& Abfragen, const QList<TSpanne>& Pausen)
{
    int Anzahl = 0;
    for (const TSpanne& Abfrage : Abfragen)
        for (const TSpanne& Pause : Pausen)
            Anzahl += Pause.Beginn <= Abfrage.Beginn && Abfrage.Ende <= Pause.Ende;
    return Anzahl;
}

}

// Yellow is the program, red the partner of tests/netzwerk/Langsamer_Partner.cpp,
// which writes every answer in place over 400 ms: the file is empty for the
// first 200, and holds the answer with a time that does not match its stamp for
// the next 200. Polls that fall into those pauses fail; the program must take
// every answer over without a message and see the draw of red's last disc.
void Netzwerk_Zwei_Rechner::Langsamer_Partner()
{
    const QList<int> Zuege = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 5, 4, 4,
                              4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7};
    QTemporaryDir Basis;
    QVERIFY(Basis.isValid());
    const QDir Wurzel(Basis.path());
    for (const char* Name : {"a", "gemeinsam"})
        QVERIFY(Wurzel.mkdir(Name));
    QStringList Spalten;
    for (int Spalte : Zuege)
        Spalten << QString::number(Spalte);

    QProcess Programm;
    QProcess Partner;
    for (QProcess* Prozess : {&Programm, &Partner})
        Prozess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Programm.start(QStringLiteral(NETZWERK_SPIELER),
                   QStringList{"--abfragen", Wurzel.filePath("a"), Wurzel.filePath("gemeinsam")} + Skript(Zuege, true));
    Partner.start(QStringLiteral(LANGSAMER_PARTNER), {Wurzel.filePath("gemeinsam"), Spalten.join(',')});
    // The partner's last answer comes before the program's last step.
    QVERIFY(Programm.waitForFinished(100'000));
    QVERIFY(Partner.waitForFinished(5000));
    QStringList Gesehen = QString::fromUtf8(Programm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QList<TSpanne> Abfragen = Spannen_Nehmen(Gesehen, QStringLiteral("Abfrage"));
    QCOMPARE(Gesehen, Erwartet(Zuege, true, QStringLiteral("Kein Spieler hat gewonnen!")));
    for (QProcess* Prozess : {&Programm, &Partner}) {
        QCOMPARE(Prozess->exitStatus(), QProcess::NormalExit);
        QCOMPARE(Prozess->exitCode(), 0);
    }
    QStringList Geschrieben = QString::fromUtf8(Partner.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QList<TSpanne> Leer = Spannen_Nehmen(Geschrieben, QStringLiteral("Pause leer"));
    const QList<TSpanne> Falsche_Zeit = Spannen_Nehmen(Geschrieben, QStringLiteral("Pause Zeit"));
    QCOMPARE(Geschrieben, QStringList());
    QCOMPARE(Leer.size(), Zuege.size() / 2);
    QCOMPARE(Falsche_Zeit.size(), Zuege.size() / 2);

    // The polls really met the writes in progress, of both kinds.
    const int In_Leer = Abfragen_In(Abfragen, Leer);
    const int In_Falscher_Zeit = Abfragen_In(Abfragen, Falsche_Zeit);
    qInfo("%d Abfragen, davon %d in der leeren Datei und %d bei falscher Zeit", int(Abfragen.size()), In_Leer,
          In_Falscher_Zeit);
    QVERIFY(In_Leer > 0);
    QVERIFY(In_Falscher_Zeit > 0);

    QCOMPARE(QDir(Wurzel.filePath("gemeinsam")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"KR - Spielstand - Netzwerk.sav"});
}

KULLERREIHE_QT_TEST(Netzwerk_Zwei_Rechner)
#include "Netzwerk_Zwei_Rechner.moc"
