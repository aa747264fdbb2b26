// The wait over a real WebDAV share (tests/netzwerk/freigaben.sh): a davfs2
// mount with its default delay_upload holds this machine's move back, and
// the wait says so; one with delay_upload 0 sends it, and the wait stays
// silent.
#include "Fenster_Hilfen.h"
#include "Server_Ordner.h"
#include "Stempel_Pruefen.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "Warten_Unit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>

class THochladen_Test : public QObject {
    Q_OBJECT
    Q_CLASSINFO("Zeilen_Einzeln", "Eigener_Zug_Zurueckgehalten")

private slots:
    void Eigener_Zug_Zurueckgehalten_data();
    void Eigener_Zug_Zurueckgehalten();
};

namespace {

const QString Frage = QStringLiteral("Bestätigen|Der Mitspieler hat noch nicht reagiert!\n"
                                     "Möchten Sie das Spiel jetzt abbrechen?");
const QString Hinweis = QStringLiteral(
    "Information|Der eigene Zug ist nach 5 Sekunden noch nicht im Netzwerk-Ordner angekommen: Der WebDAV-Client "
    "(davfs2) hält die Spielstand-Datei zurück, der Mitspieler sieht den Zug nicht.\n"
    "Tragen Sie „delay_upload 0“ in die davfs2.conf ein, binden Sie den Ordner neu ein und beginnen Sie ein neues "
    "Spiel.");

}

void THochladen_Test::Eigener_Zug_Zurueckgehalten_data()
{
    QTest::addColumn<QString>("Einhaengung");
    QTest::addColumn<bool>("Zurueckgehalten");
    QTest::newRow("Standard") << "mnt/dav1s" << true;
    QTest::newRow("delay_upload_0") << "mnt/dav1" << false;
}

// Machine A moves and waits; nobody answers. Where the client holds the move
// back, the box comes once, no sooner than Hochlade_Frist after the wait
// began, and the wait goes on after it; where it does not, only the move on
// the server counts, stamped with the time the server gave it.
void THochladen_Test::Eigener_Zug_Zurueckgehalten()
{
    QFETCH(QString, Einhaengung);
    QFETCH(bool, Zurueckgehalten);
    const QDir Freigaben(qEnvironmentVariable("KR_FREIGABEN"));
    if (!Freigaben.exists(QStringLiteral("bereit")))
        QSKIP("Die Freigaben laufen nicht (tests/netzwerk/freigaben.sh)");

    // A folder of its own on the server's disk, which Apache (www-data) must own.
    QTemporaryDir Ordner(Freigaben.filePath("server/dav/spiel-XXXXXX"));
    QVERIFY(Ordner.isValid());
    QVERIFY(Dem_Server_Geben(QFile::encodeName(Ordner.path()).toStdString()));
    const QString Gemeinsam = Freigaben.filePath(Einhaengung + "/" + QFileInfo(Ordner.path()).fileName());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(Gemeinsam).isDir(), 5000);

    Spiel_Starten(true);
    Optionen.Spielstand_Ort_Netzwerk = Gemeinsam + "/";
    QElapsedTimer Uhr;
    qint64 Wartebeginn = -1;
    qint64 Hinweis_Nach = -1;
    bool Wartet_Weiter = false;
    const auto Weiter_Warten_Dann_Abbrechen = [&](QWidget* Dialog) {
        if (!Zurueckgehalten)
            QTest::qWait(int(Hochlade_Frist.count()) + 2000);
        Wartet_Weiter = Dialog == Warten_Fenster && Warten_Fenster->Timer->isActive();
        QTimer::singleShot(0, Warten_Fenster, [] { Warten_Fenster->Abbrechen_Button->click(); });
    };
    TDialog_Helfer Helfer;
    Helfer.Aktion([&](QWidget* Dialog) {
        Wartebeginn = Uhr.elapsed();
        if (!Zurueckgehalten)
            Weiter_Warten_Dann_Abbrechen(Dialog);
    });
    if (Zurueckgehalten) {
        Helfer
            .Aktion([&](QWidget* Box) {
                Hinweis_Nach = Uhr.elapsed() - Wartebeginn;
                Knopf_Druecken(Box, QStringLiteral("OK"));
            })
            .Aktion(Weiter_Warten_Dann_Abbrechen);
    }
    Helfer.Knopf(QStringLiteral("&Ja"));
    // A wait that never says so would hold the test until CTest's time limit.
    QTimer::singleShot(int(Hochlade_Frist.count()) + 5000, Warten_Fenster, [&] {
        if (Zurueckgehalten && Hinweis_Nach < 0)
            qFatal("Kein Hinweis %lld ms nach dem Zug", static_cast<long long>(Uhr.elapsed()));
    });
    Uhr.start();
    Spiel_Fenster->Spalte4_Button->click();

    QVERIFY(Helfer.Fertig());
    if (Zurueckgehalten) {
        QCOMPARE(Helfer.Meldungen, (QStringList{Hinweis, Frage}));
        QVERIFY2(Hinweis_Nach >= Hochlade_Frist.count(), qPrintable(QString::number(Hinweis_Nach)));
        QVERIFY2(Hinweis_Nach < Hochlade_Frist.count() + 2000, qPrintable(QString::number(Hinweis_Nach)));
        QVERIFY2(Wartet_Weiter, "Die Wartezeit endete mit dem Hinweis");
    } else {
        QCOMPARE(Helfer.Meldungen, QStringList{Frage});
        QVERIFY(Wartet_Weiter);
        const std::string Abweichung = Stempel_Abweichung(
            QFile::encodeName(QDir(Ordner.path()).filePath(Spielstand_Netzwerk)).toStdString(), true);
        QVERIFY2(Abweichung.empty(), Abweichung.c_str());
    }
    QCOMPARE(Fehler, TFehler_Code::Kein);
    QCOMPARE(Knoepfe_Frei(), QStringLiteral("0000000"));
}

KULLERREIHE_FENSTER_TEST(THochladen_Test)
#include "Hochladen_Test.moc"
