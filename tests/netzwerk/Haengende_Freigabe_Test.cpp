// A network folder whose share hangs: an ext2 image mounted through FUSE with
// fuse2fs, whose server the test stops (SIGSTOP) and lets go on (SIGCONT).
// Every call on the folder then sits in the kernel for as long as the server
// is stopped; the window must answer all the same.
#include "Fenster_Hilfen.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "Warten_Unit.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

class THaengende_Freigabe_Test : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void Warten_Antwortet_Waehrend_Ein_Blick_Haengt();
    void Haengendes_Speichern_Aufgeben();
    void Haengendes_Speichern_Abwarten();

private:
    void Anhalten();
    void Weiter();

    QTemporaryDir Ordner;
    QString Einhaengepunkt;
    QProcess Fuse;
    bool Angehalten = false;
};

namespace {

const QString Frage_Warten = QStringLiteral("Bestätigen|Der Mitspieler hat noch nicht reagiert!\n"
                                            "Möchten Sie das Spiel jetzt abbrechen?");
const QString Frage_Speichern = QStringLiteral("Bestätigen|Der Ordner der Spielstand-Datei antwortet nicht: Das "
                                               "Speichern dauert an.\nMöchten Sie das Speichern aufgeben?");

bool Eingehaengt(const QString& Ordner)
{
    struct stat Innen = {};
    struct stat Aussen = {};
    return ::stat(QFile::encodeName(Ordner).constData(), &Innen) == 0
        && ::stat(QFile::encodeName(Ordner + "/..").constData(), &Aussen) == 0 && Innen.st_dev != Aussen.st_dev;
}

void Partner_Antwortet(const QString& Einhaengepunkt)
{
    Spielstand_Ablegen(Pfad_Kodieren(Einhaengepunkt + '/' + Spielstand_Netzwerk), Feld_Nach_Zuegen("43"), Gelb,
                       SpielArt_Netzwerk);
}

}

void THaengende_Freigabe_Test::init()
{
    if (::geteuid() != 0)
        QSKIP("Nur root darf das Abbild über FUSE einhängen");
    QVERIFY(Ordner.isValid());
    const QString Abbild = Ordner.filePath("ext2.img");
    Einhaengepunkt = Ordner.filePath("mnt");
    QVERIFY(QDir().mkdir(Einhaengepunkt));
    QFile Datei(Abbild);
    QVERIFY(Datei.open(QIODevice::WriteOnly) && Datei.resize(8 << 20));
    Datei.close();
    QCOMPARE(QProcess::execute("mkfs.ext2", {"-q", "-F", Abbild}), 0);
    Fuse.setProgram("fuse2fs");
    Fuse.setArguments({Abbild, Einhaengepunkt, "-f"});
    Fuse.setStandardOutputFile(QProcess::nullDevice());
    Fuse.setStandardErrorFile(QProcess::nullDevice());
    // A test that aborts while the server is stopped runs no cleanup: the
    // server ends with it, or the folder would hang every program that
    // looks at it, for as long as the machine runs.
    Fuse.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    Fuse.start();
    QVERIFY2(Fuse.waitForStarted(), "fuse2fs (Paket fuse2fs) fehlt");
    QTRY_VERIFY_WITH_TIMEOUT(Eingehaengt(Einhaengepunkt), 5000);
    Spiel_Starten(true);
    Optionen.Spielstand_Ort_Netzwerk = Einhaengepunkt + '/';
}

void THaengende_Freigabe_Test::cleanup()
{
    if (Fuse.state() == QProcess::NotRunning)
        return;
    Weiter();
    // The looks and saves that hung end now; then the image can go.
    QTest::qWait(200);
    QProcess::execute("fusermount", {"-u", Einhaengepunkt});
    if (!Fuse.waitForFinished(2000))
        Fuse.kill();
    Fuse.waitForFinished(2000);
}

void THaengende_Freigabe_Test::Anhalten()
{
    QCOMPARE(::kill(pid_t(Fuse.processId()), SIGSTOP), 0);
    Angehalten = true;
}

void THaengende_Freigabe_Test::Weiter()
{
    if (Angehalten)
        ::kill(pid_t(Fuse.processId()), SIGCONT);
    Angehalten = false;
}

// The share stops while the wait polls it, with a look under way. Esc asks at
// once, "Ja" ends the wait at once; once the share answers again, the look
// that hung ends, and the next wait takes the partner's move over.
void THaengende_Freigabe_Test::Warten_Antwortet_Waehrend_Ein_Blick_Haengt()
{
    // Esc comes 1.2 s after the share stopped, when a poll's look has hung
    // for at least 0.2 s; the question must follow within 0.2 s of it.
    constexpr qint64 Esc_Nach = 1200;
    QElapsedTimer Seit_Halt;
    qint64 Bis_Frage = -1;
    TDialog_Helfer Helfer;
    Helfer
        .Aktion([&](QWidget* Dialog) {
            QCOMPARE(Dialog, Warten_Fenster);
            Anhalten();
            Seit_Halt.start();
            QTimer::singleShot(Esc_Nach, Warten_Fenster, [] { QTest::keyClick(Warten_Fenster, Qt::Key_Escape); });
        })
        .Aktion([&](QWidget* Box) {
            Bis_Frage = Seit_Halt.elapsed();
            Knopf_Druecken(Box, QStringLiteral("&Ja"));
        });
    Spiel_Fenster->Spalte4_Button->click();
    const qint64 Bis_Ende = Seit_Halt.elapsed();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{Frage_Warten});
    QVERIFY2(Bis_Frage >= Esc_Nach && Bis_Frage < Esc_Nach + 200, qPrintable(QString::number(Bis_Frage)));
    QVERIFY2(Bis_Ende < Esc_Nach + 400, qPrintable(QString::number(Bis_Ende)));
    QVERIFY(!Warten_Fenster->isVisible());
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));

    Weiter();
    Partner_Antwortet(Einhaengepunkt);
    Spiel_Fenster->NetzwerkSpiel1->trigger();
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("1111111"));
    TDialog_Helfer Naechste;
    Naechste.Aktion([&](QWidget*) {
        Spielstand_Ablegen(Pfad_Kodieren(Einhaengepunkt + '/' + Spielstand_Netzwerk), Feld_Nach_Zuegen("4341"), Gelb,
                           SpielArt_Netzwerk);
    });
    Spiel_Fenster->Spalte4_Button->click();
    QVERIFY(Naechste.Fertig());
    QCOMPARE(Naechste.Meldungen, QStringList());
    QVERIFY(Spielstand.Feld == Feld_Nach_Zuegen("4341"));
}

// A move whose save hangs: the wait cursor, then the question; "Ja" gives the
// save up and stops the game on this machine, since the move may still land.
void THaengende_Freigabe_Test::Haengendes_Speichern_Aufgeben()
{
    Anhalten();
    bool Warte_Cursor = false;
    TDialog_Helfer Helfer;
    Helfer
        .Aktion([&](QWidget* Box) {
            Warte_Cursor = QGuiApplication::overrideCursor()
                        && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            Knopf_Druecken(Box, QStringLiteral("&Ja"));
        })
        .Knopf(QStringLiteral("OK"));
    QElapsedTimer Uhr;
    Uhr.start();
    Spiel_Fenster->Spalte4_Button->click();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen,
             QStringList({Frage_Speichern,
                          QStringLiteral("Information|Das Speichern wurde aufgegeben: Ob der Zug im Netzwerk-Ordner "
                                         "ankommt, ist ungewiss.\nDas Spiel ist auf diesem Rechner beendet; laden "
                                         "Sie das Netzwerk-Spiel, sobald der Ordner wieder antwortet.")}));
    QVERIFY(Warte_Cursor);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
    QCOMPARE(Fehler, TFehler_Code::Aufgegeben);
    QVERIFY(!Warten_Fenster->isVisible());
}

// "Nein" waits on: once the share answers, the save ends, the question goes
// by itself and the wait follows as after any save.
void THaengende_Freigabe_Test::Haengendes_Speichern_Abwarten()
{
    Anhalten();
    TDialog_Helfer Helfer;
    Helfer
        .Aktion([&](QWidget* Box) {
            Knopf_Druecken(Box, QStringLiteral("&Nein"));
            QTimer::singleShot(300, Spiel_Fenster, [this] { Weiter(); });
        })
        .Aktion([&](QWidget* Dialog) {
            QCOMPARE(Dialog, Warten_Fenster);
            Partner_Antwortet(Einhaengepunkt);
        });
    Spiel_Fenster->Spalte4_Button->click();

    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{Frage_Speichern});
    QCOMPARE(Fehler, TFehler_Code::Kein);
    QVERIFY(Spielstand.Feld == Feld_Nach_Zuegen("43"));
    QVERIFY(!QGuiApplication::overrideCursor());
}

KULLERREIHE_FENSTER_TEST(THaengende_Freigabe_Test)
#include "Haengende_Freigabe_Test.moc"
