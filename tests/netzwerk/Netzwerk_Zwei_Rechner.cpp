// Two copies of the program, each in a directory of its own, play one network
// game through one shared folder. Machine A starts as yellow and clicks;
// machine B first cancels the new-game dialog, joins by loading the network
// game after A's first move and plays with the keys and the mouse. The shared
// folder is a local one, a real network share that each machine reaches
// through a mount of its own, or a group folder of two ordinary users; or one
// of the machines is the Windows build under Wine. Machine A is also the
// partner program "Kullerreihe – Computer", which begins the game.
#include "Server_Ordner.h"
#include "Stempel_Pruefen.h"
#include "Test_Prozesse.h"

#include "kern/Ansage_Texte.h"
#include "kern/Rechner/Buch.h"
#include "kern/Rechner/Stufen.h"
#include "kern/Rechner/Suche.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <array>
#include <optional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

class TNetzwerk_Zwei_Rechner : public QObject {
    Q_OBJECT
    // The shares are games side by side.
    Q_CLASSINFO("Zeilen_Einzeln",
                "Freigabe Langsamer_Partner Gemischt Gemischt_Speichern Zeitzonen Syncthing Computer Computer_Gemischt")

private slots:
    void Gewinn();
    void Unentschieden();
    void Langsamer_Partner_data();
    void Langsamer_Partner();
    void Freigabe_data();
    void Freigabe();
    void Gruppenordner();
    void Gemischt_data();
    void Gemischt();
    void Gemischt_Speichern_data();
    void Gemischt_Speichern();
    void Zeitzonen_data();
    void Zeitzonen();
    void Syncthing_data();
    void Syncthing();
    void Computer_data();
    void Computer();
    void Computer_Gemischt_data();
    void Computer_Gemischt();
};

namespace {

const QString Ende_Frage = QStringLiteral("Meldung Bestätigen|Möchten Sie dieses Spiel wirklich beenden?");

// What a machine must show: the board column after column from the top, a
// column's button off once the column is full, all of them off at the end.
class TModell {
public:
    void Fallen(int Spalte, char Zeichen) { Feld[(Spalte - 1) * 6 + 5 - Hoehe[Spalte - 1]++] = Zeichen; }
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
        Zeilen << Ende_Frage
               << Modell.Zustand(QStringLiteral("Spieler:"), QStringLiteral("Letzter Zug: Spalte -"), true);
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

// A joining user who loads at once may meet a sync tool's replace of the
// file (Syncthing's first copy has its time only a moment after its name);
// Spaeter_Laden loads 1.5 s after the file is there, as a user would.
QStringList Skript(const QList<int>& Zuege, bool Ist_A, bool Spaeter_Laden = false)
{
    QStringList Schritte = Ist_A         ? QStringList{"neu=netzwerk,gelb"}
                         : Spaeter_Laden ? QStringList{"abbrechen", "nein", "datei", "pause=1500", "laden"}
                                         : QStringList{"abbrechen", "nein", "laden"};
    for (qsizetype i = Ist_A ? 0 : 1, n = 0; i < Zuege.size(); i += 2, ++n)
        Schritte << QStringLiteral("%1=%2").arg(Ist_A || n % 2 ? "klick" : "taste").arg(Zuege[i]);
    return Schritte << "ende"
                    << "ja";
}

// One machine: its own directory, its own path to the shared folder, and how
// it is started when it runs as another user or under Wine.
struct TRechner {
    QString Eigenes;
    QString Gemeinsames;
    QStringList Vorsatz;
    QString Programm = QStringLiteral(NETZWERK_SPIELER);
    // Put before both paths: how the machine names this file system's root.
    QString Laufwerk;
    QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
};

// Ordner is the shared folder as the server (or the local disk) holds it.
void Partie_Spielen(const QList<int>& Zuege, const QString& Ergebnis, const std::array<TRechner, 2>& Rechner,
                    const QString& Ordner, bool Zeit_Im_Schritt = false, bool Spaeter_Laden = false)
{
    QProcess Prozesse[2];
    for (int i = 0; i < 2; ++i) {
        QVERIFY(QFileInfo(Rechner[i].Eigenes).isDir());
        QStringList Aufruf = Rechner[i].Vorsatz;
        Aufruf << Rechner[i].Programm << Rechner[i].Laufwerk + Rechner[i].Eigenes
               << Rechner[i].Laufwerk + Rechner[i].Gemeinsames;
        Prozesse[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
        Prozesse[i].setProcessEnvironment(Rechner[i].Umgebung);
        // As a member of a group that shares files would have it.
        Prozesse[i].setChildProcessModifier([] { ::umask(002); });
        const QString Programm = Aufruf.takeFirst();
        Prozesse[i].start(Programm, Aufruf + Skript(Zuege, i == 0, Spaeter_Laden));
    }
    // A machine that waits for a move that never comes ends only when killed;
    // then what both have shown tells where the game broke.
    const QDeadlineTimer Frist(100'000);
    bool Beendet = true;
    for (QProcess& Prozess : Prozesse)
        Beendet = Prozess.waitForFinished(int(std::max<qint64>(Frist.remainingTime(), 0))) && Beendet;
    QStringList Gesehen[2];
    for (int i = 0; i < 2; ++i) {
        if (Prozesse[i].state() != QProcess::NotRunning) {
            Prozesse[i].kill();
            Prozesse[i].waitForFinished();
        }
        // A Windows program ends its lines with a carriage return too.
        Gesehen[i]
            = QString::fromUtf8(Prozesse[i].readAllStandardOutput()).remove('\r').split('\n', Qt::SkipEmptyParts);
    }
    if (!Beendet || Gesehen[0] != Erwartet(Zuege, true, Ergebnis) || Gesehen[1] != Erwartet(Zuege, false, Ergebnis)) {
        for (int i = 0; i < 2; ++i)
            qInfo().noquote() << (i == 0 ? "A:\n" : "B:\n") + Gesehen[i].join('\n');
    }
    QVERIFY2(Beendet, "Die Partie endete nicht");
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(Prozesse[i].exitStatus(), QProcess::NormalExit);
        QCOMPARE(Prozesse[i].exitCode(), 0);
        QCOMPARE(Gesehen[i], Erwartet(Zuege, i == 0, Ergebnis));
    }
    // The network game writes its one shared file and nothing else.
    const QString Datei = QStringLiteral("KR - Spielstand - Netzwerk.sav");
    QCOMPARE(QDir(Ordner).entryList(QDir::Files | QDir::Hidden), QStringList{Datei});
    for (const TRechner& Einer : Rechner)
        QCOMPARE(QDir(Einer.Eigenes).entryList(QDir::Files | QDir::Hidden), QStringList{"Optionen.cfg"});
    const std::string Abweichung = Stempel_Abweichung(QFile::encodeName(QDir(Ordner).filePath(Datei)).toStdString(),
                                                      Zeit_Im_Schritt);
    QVERIFY2(Abweichung.empty(), Abweichung.c_str());
}

// Machine A and B in two fresh directories below Basis.
std::array<TRechner, 2> Zwei_Rechner(const QDir& Basis, const QString& Gemeinsam_A, const QString& Gemeinsam_B)
{
    std::array<TRechner, 2> Rechner;
    for (int i = 0; i < 2; ++i) {
        const QString Name = i == 0 ? QStringLiteral("a") : QStringLiteral("b");
        Basis.mkdir(Name);
        Rechner[i].Eigenes = Basis.filePath(Name);
        Rechner[i].Gemeinsames = i == 0 ? Gemeinsam_A : Gemeinsam_B;
    }
    return Rechner;
}

const QList<int> Gelb_Gewinnt = {4, 4, 4, 4, 4, 4, 1, 2, 1, 2, 1, 2, 1};

void Lokal_Spielen(const QList<int>& Zuege, const QString& Ergebnis)
{
    QTemporaryDir Basis;
    QVERIFY(Basis.isValid());
    const QDir Wurzel(Basis.path());
    QVERIFY(Wurzel.mkdir("gemeinsam"));
    auto Rechner = Zwei_Rechner(Wurzel, Wurzel.filePath("gemeinsam"), Wurzel.filePath("gemeinsam"));
    Partie_Spielen(Zuege, Ergebnis, Rechner, Wurzel.filePath("gemeinsam"));
}

}

// Column 4 filled without a line, then yellow's four in column 1.
void TNetzwerk_Zwei_Rechner::Gewinn()
{
    Lokal_Spielen(Gelb_Gewinnt, QStringLiteral("Spieler Gelb hat gewonnen!"));
}

// Red's 21st disc fills the board, and nobody has four in a line.
void TNetzwerk_Zwei_Rechner::Unentschieden()
{
    Lokal_Spielen({1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 5, 4, 4,
                   4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7},
                  QStringLiteral("Kein Spieler hat gewonnen!"));
}

// The shares of tests/netzwerk/freigaben.sh: the folder on the server, and
// the same folder through the mount of machine A and of machine B; SMB and
// SFTP with attr_timeout=0 and with the clients' default options, and SMB and
// SFTP with default options through the relay of 20 ms round trip; WebDAV
// (davfs2 with delay_upload 0) on the loopback and through the relay.
void TNetzwerk_Zwei_Rechner::Freigabe_data()
{
    QTest::addColumn<QString>("Server");
    QTest::addColumn<QString>("Einhaengung_A");
    QTest::addColumn<QString>("Einhaengung_B");
    QTest::newRow("Samba") << "server/smb"
                           << "mnt/smb1/127.0.0.1/kr"
                           << "mnt/smb2/127.0.0.1/kr";
    QTest::newRow("SFTP") << "server/sftp"
                          << "mnt/ssh1"
                          << "mnt/ssh2";
    QTest::newRow("SMB_Standard") << "server/smb"
                                  << "mnt/smb1s/127.0.0.1/kr"
                                  << "mnt/smb2s/127.0.0.1/kr";
    QTest::newRow("SFTP_Standard") << "server/sftp"
                                   << "mnt/ssh1s"
                                   << "mnt/ssh2s";
    QTest::newRow("WebDAV") << "server/dav"
                            << "mnt/dav1"
                            << "mnt/dav2";
    QTest::newRow("SMB_20ms") << "server/smb"
                              << "mnt/smb1l/127.0.0.2/kr"
                              << "mnt/smb2l/127.0.0.2/kr";
    QTest::newRow("SFTP_20ms") << "server/sftp"
                               << "mnt/ssh1l"
                               << "mnt/ssh2l";
    QTest::newRow("WebDAV_20ms") << "server/dav"
                                 << "mnt/dav1l"
                                 << "mnt/dav2l";
}

void TNetzwerk_Zwei_Rechner::Freigabe()
{
    QFETCH(QString, Server);
    QFETCH(QString, Einhaengung_A);
    QFETCH(QString, Einhaengung_B);
    const QDir Freigaben(qEnvironmentVariable("KR_FREIGABEN"));
    if (!Freigaben.exists(QStringLiteral("bereit")))
        QSKIP("Die Freigaben laufen nicht (tests/netzwerk/freigaben.sh)");

    // A folder of its own on the share, so that other tests on it do not meet this one.
    QTemporaryDir Ordner(Freigaben.filePath(Server + "/spiel-XXXXXX"));
    QVERIFY(Ordner.isValid());
    QVERIFY(Dem_Server_Geben(QFile::encodeName(Ordner.path()).toStdString()));
    const QString Name = QFileInfo(Ordner.path()).fileName();
    QTemporaryDir Basis;
    QVERIFY(Basis.isValid());
    auto Rechner = Zwei_Rechner(QDir(Basis.path()), Freigaben.filePath(Einhaengung_A + "/" + Name),
                                Freigaben.filePath(Einhaengung_B + "/" + Name));
    // A client that lists a folder from its cache sees the new one a moment later.
    for (const TRechner& Einer : Rechner)
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(Einer.Gemeinsames).isDir(), 5000);
    Partie_Spielen(Gelb_Gewinnt, QStringLiteral("Spieler Gelb hat gewonnen!"), Rechner, Ordner.path(),
                   Server == QStringLiteral("server/dav"));
}

// A plays as kr_spieler1 and B as kr_spieler2 (tests/netzwerk/konten.sh)
// through a folder of the group kr_gruppe with the sticky bit, where nobody
// may remove or rename the other's files.
void TNetzwerk_Zwei_Rechner::Gruppenordner()
{
    if (::geteuid() != 0)
        QSKIP("Nur root kann als die beiden Spieler spielen");
    const group* Gruppe = ::getgrnam("kr_gruppe");
    QVERIFY2(Gruppe, "Gruppe kr_gruppe fehlt (tests/netzwerk/konten.sh)");
    const gid_t Gruppen_Id = Gruppe->gr_gid;

    QTemporaryDir Basis;
    QVERIFY(Basis.isValid());
    const QDir Wurzel(Basis.path());
    QVERIFY(QFile::setPermissions(Basis.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup
                                                    | QFile::ExeOther));
    QVERIFY(Wurzel.mkdir("gemeinsam"));
    const QByteArray Gemeinsam = QFile::encodeName(Wurzel.filePath("gemeinsam"));
    QCOMPARE(::chown(Gemeinsam, 0, Gruppen_Id), 0);
    QCOMPARE(::chmod(Gemeinsam, 03770), 0);

    auto Rechner = Zwei_Rechner(Wurzel, Wurzel.filePath("gemeinsam"), Wurzel.filePath("gemeinsam"));
    for (int i = 0; i < 2; ++i) {
        const char* Konto = i == 0 ? "kr_spieler1" : "kr_spieler2";
        const passwd* Benutzer = ::getpwnam(Konto);
        QVERIFY2(Benutzer, "Konto fehlt (tests/netzwerk/konten.sh)");
        const uid_t Uid = Benutzer->pw_uid;
        const gid_t Gid = Benutzer->pw_gid;
        // Its own directory, where the program also finds its runtime directory.
        const QString Laufzeit = Rechner[i].Eigenes + "/laufzeit";
        QVERIFY(QDir().mkdir(Laufzeit));
        for (const QString& Verzeichnis : {Rechner[i].Eigenes, Laufzeit}) {
            QCOMPARE(::chown(QFile::encodeName(Verzeichnis), Uid, Gid), 0);
            QCOMPARE(::chmod(QFile::encodeName(Verzeichnis), 0700), 0);
        }
        Rechner[i].Vorsatz = {"setpriv", QStringLiteral("--reuid=%1").arg(Uid), QStringLiteral("--regid=%1").arg(Gid),
                              "--init-groups", "--"};
        Rechner[i].Umgebung.insert("HOME", Rechner[i].Eigenes);
        Rechner[i].Umgebung.insert("XDG_RUNTIME_DIR", Laufzeit);
    }
    Partie_Spielen(Gelb_Gewinnt, QStringLiteral("Spieler Gelb hat gewonnen!"), Rechner, Wurzel.filePath("gemeinsam"));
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
// Over a share each plays on its own mount with the client's default options,
// where a poll that met a pause goes on seeing the empty file, or the wrong
// time, for the second that the kernel keeps a file's size and times.
void TNetzwerk_Zwei_Rechner::Langsamer_Partner_data()
{
    QTest::addColumn<QString>("Server");
    QTest::addColumn<QString>("Einhaengung_Programm");
    QTest::addColumn<QString>("Einhaengung_Partner");
    QTest::newRow("Lokal") << QString() << QString() << QString();
    QTest::newRow("Samba") << "server/smb"
                           << "mnt/smb1s/127.0.0.1/kr"
                           << "mnt/smb2s/127.0.0.1/kr";
    QTest::newRow("SFTP") << "server/sftp"
                          << "mnt/ssh1s"
                          << "mnt/ssh2s";
}

void TNetzwerk_Zwei_Rechner::Langsamer_Partner()
{
    QFETCH(QString, Server);
    QFETCH(QString, Einhaengung_Programm);
    QFETCH(QString, Einhaengung_Partner);
    const QList<int> Zuege = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 5, 4, 4,
                              4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7};
    QTemporaryDir Basis;
    QVERIFY(Basis.isValid());
    const QDir Wurzel(Basis.path());
    QVERIFY(Wurzel.mkdir("a"));
    std::optional<QTemporaryDir> Auf_Server;
    QString Ordner = Wurzel.filePath("gemeinsam");
    QString Fuer_Programm = Ordner;
    QString Fuer_Partner = Ordner;
    if (Server.isEmpty()) {
        QVERIFY(Wurzel.mkdir("gemeinsam"));
    } else {
        const QDir Freigaben(qEnvironmentVariable("KR_FREIGABEN"));
        if (!Freigaben.exists(QStringLiteral("bereit")))
            QSKIP("Die Freigaben laufen nicht (tests/netzwerk/freigaben.sh)");
        Auf_Server.emplace(Freigaben.filePath(Server + "/langsam-XXXXXX"));
        QVERIFY(Auf_Server->isValid());
        QVERIFY(Dem_Server_Geben(QFile::encodeName(Auf_Server->path()).toStdString()));
        Ordner = Auf_Server->path();
        const QString Name = QFileInfo(Ordner).fileName();
        Fuer_Programm = Freigaben.filePath(Einhaengung_Programm + "/" + Name);
        Fuer_Partner = Freigaben.filePath(Einhaengung_Partner + "/" + Name);
    }
    QStringList Spalten;
    for (int Spalte : Zuege)
        Spalten << QString::number(Spalte);

    QProcess Programm;
    QProcess Partner;
    for (QProcess* Prozess : {&Programm, &Partner})
        Prozess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Programm.start(QStringLiteral(NETZWERK_SPIELER),
                   QStringList{"--abfragen", Wurzel.filePath("a"), Fuer_Programm} + Skript(Zuege, true));
    Partner.start(QStringLiteral(LANGSAMER_PARTNER), {Fuer_Partner, Spalten.join(',')});
    // The partner's last answer comes before the program's last step; a
    // partner still running waits for a move that a lost game never made.
    QVERIFY(Programm.waitForFinished(100'000));
    const bool Partner_Fertig = Partner.waitForFinished(5000);
    if (!Partner_Fertig) {
        Partner.kill();
        Partner.waitForFinished();
    }
    QStringList Gesehen = QString::fromUtf8(Programm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QList<TSpanne> Abfragen = Spannen_Nehmen(Gesehen, QStringLiteral("Abfrage"));
    QCOMPARE(Gesehen, Erwartet(Zuege, true, QStringLiteral("Kein Spieler hat gewonnen!")));
    QVERIFY(Partner_Fertig);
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

    QCOMPARE(QDir(Ordner).entryList(QDir::Files | QDir::Hidden), QStringList{"KR - Spielstand - Netzwerk.sav"});
}

KULLERREIHE_QT_TEST(TNetzwerk_Zwei_Rechner)
namespace {

// How the Windows build under Wine is started, from the Windows build's tests;
// empty when they did not name it.
std::optional<TRechner> Windows_Rechner()
{
    const QString Spieler = qEnvironmentVariable("KR_WINDOWS_SPIELER");
    const QStringList Wine = qEnvironmentVariable("KR_WINE").split('|', Qt::SkipEmptyParts);
    if (Spieler.isEmpty() || Wine.isEmpty())
        return std::nullopt;
    TRechner Rechner;
    Rechner.Programm = Spieler;
    Rechner.Vorsatz = Wine;
    // Wine's drive Z: is the root of the file system.
    Rechner.Laufwerk = QStringLiteral("Z:");
    return Rechner;
}

// One machine played by its script alone, until it ends; what it showed.
QStringList Allein_Spielen(const TRechner& Rechner, const QStringList& Schritte)
{
    QProcess Prozess;
    Prozess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Prozess.setProcessEnvironment(Rechner.Umgebung);
    QStringList Aufruf = Rechner.Vorsatz;
    Aufruf << Rechner.Programm << Rechner.Laufwerk + Rechner.Eigenes << Rechner.Laufwerk + Rechner.Gemeinsames;
    const QString Programm = Aufruf.takeFirst();
    Prozess.start(Programm, Aufruf + Schritte);
    if (!Prozess.waitForFinished(100'000))
        Prozess.kill();
    Prozess.waitForFinished();
    return QString::fromUtf8(Prozess.readAllStandardOutput()).remove('\r').split('\n', Qt::SkipEmptyParts);
}

}

// The Windows build under Wine and the Linux build play one game to a win
// through one folder, each of them starting once. Each reads every record of
// the other with its verified read, which rejects any stamp that is not the
// file's time; the test checks the last one's too.
// Also from two time zones, the Windows build in one and Linux in the other
// (Wine takes the zone from TZ at its start).
void TNetzwerk_Zwei_Rechner::Gemischt_data()
{
    QTest::addColumn<int>("Windows");
    QTest::addColumn<QString>("Zone_Windows");
    QTest::addColumn<QString>("Zone_Linux");
    QTest::newRow("Windows_beginnt") << 0 << QString() << QString();
    QTest::newRow("Linux_beginnt") << 1 << QString() << QString();
    QTest::newRow("Windows_New_York_Linux_Berlin") << 0 << "America/New_York"
                                                   << "Europe/Berlin";
    QTest::newRow("Linux_Kathmandu_Windows_London") << 1 << "Europe/London"
                                                    << "Asia/Kathmandu";
}

namespace {

// Each machine in its zone, where one is named; the check of the last
// record's stamp in the zone of its writer, A.
void Zonen_Setzen(std::array<TRechner, 2>& Rechner, int Windows, const QString& Zone_Windows, const QString& Zone_Linux)
{
    if (Zone_Windows.isEmpty())
        return;
    Rechner[Windows].Umgebung.insert("TZ", Zone_Windows);
    Rechner[1 - Windows].Umgebung.insert("TZ", Zone_Linux);
    qputenv("TZ", (Windows == 0 ? Zone_Windows : Zone_Linux).toUtf8());
    ::tzset();
}

}

void TNetzwerk_Zwei_Rechner::Gemischt()
{
    QFETCH(int, Windows);
    QFETCH(QString, Zone_Windows);
    QFETCH(QString, Zone_Linux);
    const std::optional<TRechner> Fenster = Windows_Rechner();
    if (!Fenster)
        QSKIP("Läuft mit den Tests des Windows-Programms (Preset windows)");
    QVERIFY2(QFileInfo::exists(Fenster->Programm), qPrintable(Fenster->Programm + " fehlt"));

    QTemporaryDir Basis;
    QVERIFY(Basis.isValid());
    const QDir Wurzel(Basis.path());
    QVERIFY(Wurzel.mkdir("gemeinsam"));
    auto Rechner = Zwei_Rechner(Wurzel, Wurzel.filePath("gemeinsam"), Wurzel.filePath("gemeinsam"));
    TRechner Windows_Maschine = *Fenster;
    Windows_Maschine.Eigenes = Rechner[Windows].Eigenes;
    Windows_Maschine.Gemeinsames = Rechner[Windows].Gemeinsames;
    Rechner[Windows] = Windows_Maschine;
    Zonen_Setzen(Rechner, Windows, Zone_Windows, Zone_Linux);
    Partie_Spielen(Gelb_Gewinnt, QStringLiteral("Spieler Gelb hat gewonnen!"), Rechner, Wurzel.filePath("gemeinsam"));
}

// A standard game saved after every move by one build is loaded by the
// other: the same board, the same player to move, no message.
// Also a game saved in one time zone and loaded in another.
void TNetzwerk_Zwei_Rechner::Gemischt_Speichern_data()
{
    QTest::addColumn<int>("Windows");
    QTest::addColumn<QString>("Zone_Windows");
    QTest::addColumn<QString>("Zone_Linux");
    QTest::newRow("Windows_schreibt") << 0 << QString() << QString();
    QTest::newRow("Linux_schreibt") << 1 << QString() << QString();
    QTest::newRow("Windows_Berlin_schreibt_Linux_Los_Angeles") << 0 << "Europe/Berlin"
                                                               << "America/Los_Angeles";
}

void TNetzwerk_Zwei_Rechner::Gemischt_Speichern()
{
    QFETCH(int, Windows);
    QFETCH(QString, Zone_Windows);
    QFETCH(QString, Zone_Linux);
    const std::optional<TRechner> Fenster = Windows_Rechner();
    if (!Fenster)
        QSKIP("Läuft mit den Tests des Windows-Programms (Preset windows)");

    QTemporaryDir Basis;
    QVERIFY(Basis.isValid());
    const QDir Wurzel(Basis.path());
    // Both use one folder, and both save there.
    QVERIFY(Wurzel.mkdir("gemeinsam"));
    std::array<TRechner, 2> Rechner{};
    Rechner[Windows] = *Fenster;
    for (TRechner& Einer : Rechner) {
        Einer.Eigenes = Wurzel.filePath("gemeinsam");
        Einer.Gemeinsames = Wurzel.filePath("gemeinsam");
    }
    Zonen_Setzen(Rechner, Windows, Zone_Windows, Zone_Linux);
    const QStringList Geschrieben = Allein_Spielen(
        Rechner[0], {"neu=standard,gelb", "klick=4", "klick=3", "klick=4", "taste=5", "klick=1", "ende", "ja"});
    // After the last move, before the question on "Ende".
    const qsizetype Ende = Geschrieben.indexOf(Ende_Frage);
    QVERIFY2(Ende > 0, qPrintable(Geschrieben.join('\n')));
    const QString Stand = Geschrieben[Ende - 1];
    QVERIFY2(Stand.startsWith(QStringLiteral("Zustand Spieler: Rot|")), qPrintable(Stand));
    QCOMPARE(QDir(Wurzel.filePath("gemeinsam")).entryList(QDir::Files),
             (QStringList{"KR - Spielstand - Normal.sav", "Optionen.cfg"}));
    const std::string Abweichung = Stempel_Abweichung(
        QFile::encodeName(Wurzel.filePath("gemeinsam/KR - Spielstand - Normal.sav")).toStdString());
    QVERIFY2(Abweichung.empty(), Abweichung.c_str());

    const QStringList Geladen = Allein_Spielen(Rechner[1], {"abbrechen", "nein", "laden=standard", "ende", "ja"});
    // The dialog cancelled, the question answered, the game loaded.
    QVERIFY2(Geladen.size() > 3, qPrintable(Geladen.join('\n')));
    QCOMPARE(Geladen[0], Ende_Frage);
    const QString Board = Stand.section('|', 3);
    QCOMPARE(Geladen[2].section('|', 0, 0), Stand.section('|', 0, 0));
    QCOMPARE(Geladen[2].section('|', 3), Board);
    QCOMPARE(Geladen.filter(QStringLiteral("Meldung ")), (QStringList{Ende_Frage, Ende_Frage}));
}

// Two machines in different time zones, each stamping its own local time,
// play a whole game through one folder: each read takes the partner's stamp
// for the file's time in the partner's zone.
void TNetzwerk_Zwei_Rechner::Zeitzonen_data()
{
    QTest::addColumn<QString>("Zone_A");
    QTest::addColumn<QString>("Zone_B");
    QTest::newRow("Berlin_New_York") << "Europe/Berlin"
                                     << "America/New_York";
    QTest::newRow("Kathmandu_London") << "Asia/Kathmandu"
                                      << "Europe/London";
    QTest::newRow("Kolkata_Los_Angeles") << "Asia/Kolkata"
                                         << "America/Los_Angeles";
    QTest::newRow("Chatham_Marquesas") << "Pacific/Chatham"
                                       << "Pacific/Marquesas";
}

void TNetzwerk_Zwei_Rechner::Zeitzonen()
{
    QFETCH(QString, Zone_A);
    QFETCH(QString, Zone_B);
    QTemporaryDir Basis;
    QVERIFY(Basis.isValid());
    const QDir Wurzel(Basis.path());
    QVERIFY(Wurzel.mkdir("gemeinsam"));
    auto Rechner = Zwei_Rechner(Wurzel, Wurzel.filePath("gemeinsam"), Wurzel.filePath("gemeinsam"));
    Rechner[0].Umgebung.insert("TZ", Zone_A);
    Rechner[1].Umgebung.insert("TZ", Zone_B);
    // The last record is B's or A's, as the game ends: checked in its own zone.
    qputenv("TZ", (Gelb_Gewinnt.size() % 2 ? Zone_A : Zone_B).toUtf8());
    ::tzset();
    Partie_Spielen(Gelb_Gewinnt, QStringLiteral("Spieler Gelb hat gewonnen!"), Rechner, Wurzel.filePath("gemeinsam"));
}

// A folder kept in sync by two real Syncthing instances over 40 ms round trip
// (tests/netzwerk/syncthing.sh), each machine on its own copy: quick players,
// a whole game, also from two time zones far apart. Neither copy of the
// game's folder holds anything but the save afterwards: no conflict copy, no
// temporary file.
void TNetzwerk_Zwei_Rechner::Syncthing_data()
{
    QTest::addColumn<QString>("Zone_A");
    QTest::addColumn<QString>("Zone_B");
    QTest::newRow("eine_Zone") << QString() << QString();
    QTest::newRow("Kathmandu_London") << "Asia/Kathmandu"
                                      << "Europe/London";
}

void TNetzwerk_Zwei_Rechner::Syncthing()
{
    QFETCH(QString, Zone_A);
    QFETCH(QString, Zone_B);
    const QDir Zustand(qEnvironmentVariable("KR_SYNCTHING"));
    if (!Zustand.exists(QStringLiteral("bereit")))
        QSKIP("Syncthing läuft nicht (tests/netzwerk/syncthing.sh)");
    // A folder of its own for each game, made on A and synced to B.
    QTemporaryDir Ordner(Zustand.filePath("a/ordner/spiel-XXXXXX"));
    QVERIFY(Ordner.isValid());
    const QString Name = QFileInfo(Ordner.path()).fileName();
    const QString Bei_B = Zustand.filePath("b/ordner/" + Name);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(Bei_B).isDir(), 20000);
    QTemporaryDir Basis;
    QVERIFY(Basis.isValid());
    auto Rechner = Zwei_Rechner(QDir(Basis.path()), Ordner.path(), Bei_B);
    if (!Zone_A.isEmpty()) {
        Rechner[0].Umgebung.insert("TZ", Zone_A);
        Rechner[1].Umgebung.insert("TZ", Zone_B);
        qputenv("TZ", (Gelb_Gewinnt.size() % 2 ? Zone_A : Zone_B).toUtf8());
        ::tzset();
    }
    Partie_Spielen(Gelb_Gewinnt, QStringLiteral("Spieler Gelb hat gewonnen!"), Rechner, Ordner.path(), false, true);
    const QStringList Nur_Der_Spielstand{"KR - Spielstand - Netzwerk.sav"};
    QCOMPARE(QDir(Bei_B).entryList(QDir::Files | QDir::Hidden), Nur_Der_Spielstand);
}

namespace {

// The game against the partner program: the computer begins as yellow at the
// strongest level, which plays its book's moves and then the search's, and the
// player's moves are those of level 1 with fixed seeds. Both are the engine's,
// so the game is known before it is played; the computer wins it, in 17
// moves, which keeps it short now that every answer in the step of the move
// before waits for the next two-second step.
QList<int> Partie_Gegen_Computer()
{
    TBuch Buch;
    if (!Buch.Laden(RECHNER_BUCH))
        qFatal("Das Eröffnungsbuch %s fehlt", RECHNER_BUCH);
    TSuche Computer(Spiel_Tabelle_Bytes);
    Computer.Buch_Setzen(&Buch);
    TSuche Spieler(std::size_t{16} << 20);
    TStellung Stellung = Stellung_Leer(Gelb);
    QList<int> Zuege;
    for (uint64_t i = 0; !Stellung_Beendet(Stellung); ++i) {
        const auto Zug = i % 2 == 0 ? Zug_Waehlen(Stellung, Stufen_Anzahl, 0, Computer)
                                    : Zug_Waehlen(Stellung, 1, 1000 + i, Spieler);
        Zuege << *Zug + 1;
        Stellung = Stellung_Ziehen(Stellung, *Zug);
    }
    if (Zuege.size() % 2 == 0 || !Stellung_Gewonnen(Stellung))
        qFatal("Die stärkste Stufe gewinnt das Spiel nicht");
    return Zuege;
}

// The partner's log: its new game, every move as the game's screen reader
// says it, and the result.
QStringList Verlauf_Des_Computers(const QList<int>& Zuege)
{
    QStringList Zeilen{QStringLiteral("Neues Netzwerk-Spiel: Der Computer beginnt mit Gelb.")};
    TFeld Feld;
    Feld.fill(Leer);
    for (qsizetype i = 0; i < Zuege.size(); ++i) {
        const char Zeichen = i % 2 == 0 ? Gelb : Rot;
        const int Spalte = Zuege[i] - 1;
        const int Zeile = Zielzeile_Finden(Feld, Spalte);
        Feld[std::size_t(Zelle(Spalte, Zeile))] = Zeichen;
        Zeilen << QString::fromStdString(Zug_Ansagen(Feld, Spalte, Zeile, Zeichen, Gegenspieler(Zeichen)));
    }
    return Zeilen << QStringLiteral("Spieler Gelb hat gewonnen!");
}

// Computer is machine A, the partner program in an empty folder of its own,
// started with the shared folder, the strongest level and yellow to begin;
// Spieler is machine B, the real game, which joins by loading the network
// game. The partner goes on watching after the game and is ended by the test.
void Gegen_Computer_Spielen(const TRechner& Computer, const TRechner& Spieler, const QString& Ordner)
{
    const QList<int> Zuege = Partie_Gegen_Computer();
    QProcess Partner;
    QProcess Spiel;
    for (QProcess* Prozess : {&Partner, &Spiel})
        Prozess->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Partner.setProcessEnvironment(Computer.Umgebung);
    Partner.setWorkingDirectory(Computer.Eigenes);
    QStringList Aufruf = Computer.Vorsatz;
    Aufruf << Computer.Programm << "--ordner" << Computer.Laufwerk + Computer.Gemeinsames << "--stufe"
           << "99"
           << "--beginnt"
           << "gelb";
    const QString Programm = Aufruf.takeFirst();
    Partner.start(Programm, Aufruf);
    Spiel.setProcessEnvironment(Spieler.Umgebung);
    QStringList Spiel_Aufruf = Spieler.Vorsatz;
    Spiel_Aufruf << Spieler.Programm << Spieler.Laufwerk + Spieler.Eigenes << Spieler.Laufwerk + Spieler.Gemeinsames;
    const QString Spiel_Programm = Spiel_Aufruf.takeFirst();
    Spiel.start(Spiel_Programm, Spiel_Aufruf + Skript(Zuege, false));

    const bool Beendet = Spiel.waitForFinished(100'000);
    if (!Beendet)
        Spiel.kill();
    Spiel.waitForFinished();
    // The computer's result is in its log before the player's wait reads the move.
    QStringList Verlauf;
    const QDeadlineTimer Frist(5000);
    while (!Verlauf.contains(QStringLiteral("Spieler Gelb hat gewonnen!")) && !Frist.hasExpired()
           && Partner.state() == QProcess::Running) {
        Partner.waitForReadyRead(100);
        Verlauf = QString::fromUtf8(Partner.peek(1 << 20)).remove('\r').split('\n', Qt::SkipEmptyParts);
    }
    Partner.kill();
    Partner.waitForFinished();
    Verlauf = QString::fromUtf8(Partner.readAllStandardOutput()).remove('\r').split('\n', Qt::SkipEmptyParts);
    const QStringList Gesehen
        = QString::fromUtf8(Spiel.readAllStandardOutput()).remove('\r').split('\n', Qt::SkipEmptyParts);
    if (!Beendet || Gesehen != Erwartet(Zuege, false, QStringLiteral("Spieler Gelb hat gewonnen!"))
        || Verlauf != Verlauf_Des_Computers(Zuege))
        qInfo().noquote() << "Computer:\n" + Verlauf.join('\n') + "\nSpieler:\n" + Gesehen.join('\n');
    QVERIFY2(Beendet, "Die Partie endete nicht");
    QCOMPARE(Spiel.exitCode(), 0);
    QCOMPARE(Gesehen, Erwartet(Zuege, false, QStringLiteral("Spieler Gelb hat gewonnen!")));
    QCOMPARE(Verlauf, Verlauf_Des_Computers(Zuege));

    // The partner writes the network file and nothing else.
    const QString Datei = QStringLiteral("KR - Spielstand - Netzwerk.sav");
    QCOMPARE(QDir(Ordner).entryList(QDir::Files | QDir::Hidden), QStringList{Datei});
    QCOMPARE(QDir(Computer.Eigenes).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(QDir(Spieler.Eigenes).entryList(QDir::Files | QDir::Hidden), QStringList{"Optionen.cfg"});
    const std::string Abweichung = Stempel_Abweichung(QFile::encodeName(QDir(Ordner).filePath(Datei)).toStdString());
    QVERIFY2(Abweichung.empty(), Abweichung.c_str());
}

TRechner Computer_Rechner()
{
    TRechner Rechner;
    Rechner.Programm = QStringLiteral(KULLERREIHE_COMPUTER);
    return Rechner;
}

}

// The computer wins against the real game through a local folder and through
// the SFTP and SMB shares with the clients' default options, each machine on
// its own mount.
void TNetzwerk_Zwei_Rechner::Computer_data()
{
    QTest::addColumn<QString>("Server");
    QTest::addColumn<QString>("Einhaengung_Computer");
    QTest::addColumn<QString>("Einhaengung_Spieler");
    QTest::newRow("Lokal") << QString() << QString() << QString();
    QTest::newRow("SFTP") << "server/sftp"
                          << "mnt/ssh1s"
                          << "mnt/ssh2s";
    QTest::newRow("Samba") << "server/smb"
                           << "mnt/smb1s/127.0.0.1/kr"
                           << "mnt/smb2s/127.0.0.1/kr";
}

void TNetzwerk_Zwei_Rechner::Computer()
{
    QFETCH(QString, Server);
    QFETCH(QString, Einhaengung_Computer);
    QFETCH(QString, Einhaengung_Spieler);
    QTemporaryDir Basis;
    QVERIFY(Basis.isValid());
    const QDir Wurzel(Basis.path());
    std::optional<QTemporaryDir> Auf_Server;
    QString Ordner = Wurzel.filePath("gemeinsam");
    auto Rechner = Zwei_Rechner(Wurzel, Ordner, Ordner);
    if (Server.isEmpty()) {
        QVERIFY(Wurzel.mkdir("gemeinsam"));
    } else {
        const QDir Freigaben(qEnvironmentVariable("KR_FREIGABEN"));
        if (!Freigaben.exists(QStringLiteral("bereit")))
            QSKIP("Die Freigaben laufen nicht (tests/netzwerk/freigaben.sh)");
        Auf_Server.emplace(Freigaben.filePath(Server + "/computer-XXXXXX"));
        QVERIFY(Auf_Server->isValid());
        QVERIFY(Dem_Server_Geben(QFile::encodeName(Auf_Server->path()).toStdString()));
        Ordner = Auf_Server->path();
        const QString Name = QFileInfo(Ordner).fileName();
        Rechner[0].Gemeinsames = Freigaben.filePath(Einhaengung_Computer + "/" + Name);
        Rechner[1].Gemeinsames = Freigaben.filePath(Einhaengung_Spieler + "/" + Name);
        for (const TRechner& Einer : Rechner)
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(Einer.Gemeinsames).isDir(), 5000);
    }
    TRechner Partner = Computer_Rechner();
    Partner.Eigenes = Rechner[0].Eigenes;
    Partner.Gemeinsames = Rechner[0].Gemeinsames;
    Gegen_Computer_Spielen(Partner, Rechner[1], Ordner);
}

// The Windows partner program under Wine against the Linux game, and against
// the Windows game under Wine, through one folder.
void TNetzwerk_Zwei_Rechner::Computer_Gemischt_data()
{
    QTest::addColumn<bool>("Windows_Spieler");
    QTest::newRow("Linux_Spieler") << false;
    QTest::newRow("Windows_Spieler") << true;
}

void TNetzwerk_Zwei_Rechner::Computer_Gemischt()
{
    QFETCH(bool, Windows_Spieler);
    const QString Computer_Programm = qEnvironmentVariable("KR_WINDOWS_COMPUTER");
    const std::optional<TRechner> Fenster = Windows_Rechner();
    if (!Fenster || Computer_Programm.isEmpty())
        QSKIP("Läuft mit den Tests des Windows-Programms (Preset windows)");
    QVERIFY2(QFileInfo::exists(Computer_Programm), qPrintable(Computer_Programm + " fehlt"));

    QTemporaryDir Basis;
    QVERIFY(Basis.isValid());
    const QDir Wurzel(Basis.path());
    QVERIFY(Wurzel.mkdir("gemeinsam"));
    auto Rechner = Zwei_Rechner(Wurzel, Wurzel.filePath("gemeinsam"), Wurzel.filePath("gemeinsam"));
    TRechner Partner = *Fenster;
    Partner.Programm = Computer_Programm;
    Partner.Eigenes = Rechner[0].Eigenes;
    Partner.Gemeinsames = Rechner[0].Gemeinsames;
    if (Windows_Spieler) {
        TRechner Spieler = *Fenster;
        Spieler.Eigenes = Rechner[1].Eigenes;
        Spieler.Gemeinsames = Rechner[1].Gemeinsames;
        Rechner[1] = Spieler;
    }
    Gegen_Computer_Spielen(Partner, Rechner[1], Wurzel.filePath("gemeinsam"));
}

#include "Netzwerk_Zwei_Rechner.moc"
