// The partner program "Kullerreihe – Computer": its window and texts, the
// computer's side of a network game through a real folder (joining, its
// moves, the records it refuses and never answers, the player's new game),
// the adviser, and the command line.
#include "Fenster_Hilfen.h"

#include "Computer_Aufruf.h"
#include "Computer_Optionen.h"
#include "Computer_Unit.h"
#include "DateiStrg_Unit.h"
#include "Ratgeber_Unit.h"
#include "Schreib_Pruefer.h"
#include "Test_Dateien.h"
#include "kern/Rechner/Buch.h"
#include "kern/Satzdatei.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

#include <cerrno>

#include <memory>
#include <tuple>

class TComputer_Test : public QObject {
    Q_OBJECT
    Q_CLASSINFO("Zeilen_Einzeln",
                "Vorgabe_Ordner Verweigert Beitritt_Verweigert Neues_Spiel_Des_Spielers Speichern_Scheitert")

private slots:
    void Fenster_Texte();
    void Vorgabe_Ordner_data();
    void Vorgabe_Ordner();
    void Computer_Beginnt();
    void Antwortet_Und_Wartet();
    void Konfliktkopie_Im_Warten();
    void Verweigert_data();
    void Verweigert();
    void Beitritt_Verweigert_data();
    void Beitritt_Verweigert();
    void Neues_Spiel_Des_Spielers_data();
    void Neues_Spiel_Des_Spielers();
    void Geaendert_Vor_Dem_Zug();
    void Speichern_Scheitert_data();
    void Speichern_Scheitert();
    void Ratgeber();
    void Ratgeber_Standard_Spiel();
    void Befehlszeile_data();
    void Befehlszeile();
    void Ohne_Anzeige();
};

namespace {

const QString Netzwerk_Datei = QStringLiteral("KR - Spielstand - Netzwerk.sav");
const QString Normal_Datei = QStringLiteral("KR - Spielstand - Normal.sav");

// The partner's folder, below the test's own current folder.
QString Netz()
{
    return QDir::current().filePath(QStringLiteral("netz"));
}

std::string Netz_Datei()
{
    return QFile::encodeName(QDir(Netz()).filePath(Netzwerk_Datei)).toStdString();
}

// The window as main() makes it, with the book, watching the folder.
class TPartner {
public:
    explicit TPartner(int Stufe = 5, std::optional<char> Beginnt = std::nullopt, QString Ordner = Netz())
    {
        if (!Buch.Laden(RECHNER_BUCH))
            qFatal("Das Eröffnungsbuch %s fehlt", RECHNER_BUCH);
        QDir().mkpath(Ordner);
        Fenster = std::make_unique<TComputer_Fenster>(&Buch);
        TComputer_Start Start;
        Start.Ordner = Ordner;
        Start.Stufe = Stufe;
        Start.Beginnt = Beginnt;
        Fenster->Erstellen(Start);
        Fenster->show();
    }

    QStringList Verlauf() const
    {
        QStringList Zeilen;
        for (int i = 0; i < Fenster->Verlauf_Liste->count(); ++i)
            Zeilen << Fenster->Verlauf_Liste->item(i)->text();
        return Zeilen;
    }
    QString Status() const { return Fenster->Status_Label->text(); }

    TBuch Buch;
    std::unique_ptr<TComputer_Fenster> Fenster;
};

// The network record as the file holds it now; none when it cannot be read.
std::optional<TSpielstand> Lesen()
{
    const TGelesen<TSpielstand> Gelesen = Spielstand_Datei_Lesen(Netz_Datei());
    if (Gelesen.Code != TFehler_Code::Kein)
        return std::nullopt;
    return Gelesen.Satz;
}

// The player's record, stamped as the game saves it.
void Spieler_Schreibt(const TFeld& Feld, char AmZug, uint8_t Art = SpielArt_Netzwerk)
{
    Spielstand_Ablegen(Netz_Datei(), Feld, AmZug, Art);
}

// Waits until the file holds that many discs; the record then.
TSpielstand Warten_Auf_Steine(int Steine)
{
    std::optional<TSpielstand> Stand;
    const auto Gelesen = [&] {
        Stand = Lesen();
        return Stand && Steine_Zaehlen(Stand->Feld) == Steine;
    };
    if (!QTest::qWaitFor(Gelesen, 20'000))
        qFatal("Kein Zug des Computers mit %d Steinen im Netzwerk-Ordner", Steine);
    return *Stand;
}

// The bytes and the time of a file, or nothing when there is none: what must
// stay as it is.
struct TAbdruck {
    bool Vorhanden;
    QByteArray Inhalt;
    QDateTime Zeit;
    bool operator==(const TAbdruck&) const = default;
};
TAbdruck Abdruck(const QString& Pfad)
{
    const QFileInfo Info(Pfad);
    return {Info.exists(), Datei_Inhalt(Pfad), Info.exists() ? Info.lastModified() : QDateTime()};
}

// What a record that does not continue the computer's game, or cannot be
// read, is made of.
enum TFehlbild { Fehlt, Kurz, Geaendert, Zwei_Steine, Veraendert, Zu_Ende, Kein_Netzwerk_Spiel, Unmoeglich };

void Fehlbild_Ablegen(TFehlbild Bild)
{
    const std::string Pfad = Netz_Datei();
    const auto Bytes = Spielstand_Packen(Spielstand_Jetzt(Feld_Nach_Zuegen("41"), Gelb, SpielArt_Netzwerk));
    switch (Bild) {
    case Fehlt: QFile::remove(QString::fromStdString(Pfad)); return;
    case Kurz: QVERIFY(Gestempelt_Ablegen(Pfad, Bytes.data(), Bytes.size() - 1)); return;
    // Seven minutes later than the stamp: the offset of no time zone.
    case Geaendert: QVERIFY(Gestempelt_Ablegen(Pfad, Bytes.data(), Bytes.size(), 420)); return;
    case Zwei_Steine:
        Spieler_Schreibt(Feld_Aus({".......", ".......", ".......", ".......", ".......", "OO.X..."}), Gelb);
        return;
    case Veraendert:
        Spieler_Schreibt(Feld_Aus({".......", ".......", ".......", ".......", ".......", "..XO..."}), Gelb);
        return;
    case Zu_Ende: Spieler_Schreibt(Feld_Nach_Zuegen("1212121"), Rot); return;
    case Kein_Netzwerk_Spiel: Spieler_Schreibt(Feld_Nach_Zuegen("4"), Rot, SpielArt_Standard); return;
    case Unmoeglich:
        Spieler_Schreibt(Feld_Aus({".......", ".......", "O......", "O......", "X......", "X......"}), Gelb);
        return;
    }
}

}

void TComputer_Test::Fenster_Texte()
{
    TPartner Partner(3);
    TComputer_Fenster& F = *Partner.Fenster;
    QCOMPARE(F.windowTitle(), QStringLiteral("Kullerreihe – Computer"));
    QCOMPARE(F.Ordner_Label->text(), QStringLiteral("&Netzwerk-Ordner:"));
    QCOMPARE(F.Ordner_Label->buddy(), F.Ordner_Edit);
    QCOMPARE(F.Ordner_Suchen_Button->text(), QStringLiteral("&Durchsuchen..."));
    QCOMPARE(F.Stufe_Label->text(), QStringLiteral("&Stärke:"));
    QCOMPARE(F.Stufe_Label->buddy(), F.Stufe_Combo);
    QStringList Stufen;
    for (int i = 0; i < F.Stufe_Combo->count(); ++i)
        Stufen << F.Stufe_Combo->itemText(i);
    QCOMPARE(Stufen,
             (QStringList{"Stufe 1 (die schwächste)", "Stufe 2", "Stufe 3", "Stufe 4", "Stufe 5 (die stärkste)"}));
    QCOMPARE(F.Stufe_Combo->currentIndex(), 2);
    QCOMPARE(F.Farbe_RGroup->title(), QStringLiteral("Computer beginnt mit:"));
    QCOMPARE(F.Gelb_Radio->text(), QStringLiteral("&Gelb"));
    QVERIFY(F.Gelb_Radio->isChecked());
    QCOMPARE(F.Rot_Radio->text(), QStringLiteral("&Rot"));
    QCOMPARE(F.Beginnen_Button->text(), QStringLiteral("Computer &beginnt"));
    QCOMPARE(F.Verlauf_Label->text(), QStringLiteral("&Verlauf:"));
    QCOMPARE(F.Verlauf_Label->buddy(), F.Verlauf_Liste);
    QCOMPARE(F.Ratgeber_Button->text(), QStringLiteral("R&atgeber..."));
    QCOMPARE(F.Status_Label->accessibleName(), QStringLiteral("Status"));
    QCOMPARE(F.Ordner_Edit->text(), QDir::toNativeSeparators(Netz()));
    QCOMPARE(Partner.Status(), QStringLiteral("Wartet auf ein Netzwerk-Spiel im Ordner."));
    QCOMPARE(F.Farbe_Label->text(), QStringLiteral("Der Computer spielt in keinem Spiel."));
    QCOMPARE(Partner.Verlauf(), QStringList());

    // Every caption has the room of its control.
    for (QLabel* Label : {F.Ordner_Label, F.Stufe_Label, F.Verlauf_Label, F.Farbe_Label})
        QVERIFY2(Label->sizeHint().width() <= Label->width(), qPrintable(Label->text()));
    for (QAbstractButton* Knopf : std::initializer_list<QAbstractButton*>{F.Ordner_Suchen_Button, F.Beginnen_Button,
                                                                          F.Ratgeber_Button, F.Gelb_Radio, F.Rot_Radio})
        QVERIFY2(Knopf->sizeHint().width() <= Knopf->width(), qPrintable(Knopf->text()));
    QVERIFY(F.Stufe_Combo->sizeHint().width() <= F.Stufe_Combo->width());

    // A folder that does not exist is said so, and the computer cannot begin there.
    F.Ordner_Edit->setText(QDir::current().filePath("fehlt"));
    F.Ordner_EditExit();
    QCOMPARE(Partner.Status(),
             QStringLiteral("Den Netzwerk-Ordner „%1“ gibt es nicht.").arg(QDir::current().filePath("fehlt")));
    QVERIFY(!F.Beginnen_Button->isEnabled());

    // The adviser's window.
    F.Ratgeber_Button->click();
    TRatgeber_Fenster& R = *F.Ratgeber_Fenster;
    QVERIFY(R.isVisible());
    QVERIFY(!R.isModal());
    QCOMPARE(R.windowTitle(), QStringLiteral("Ratgeber"));
    QCOMPARE(R.Quelle_RGroup->title(), QStringLiteral("Stellung aus:"));
    QCOMPARE(R.Netzwerk_Radio->text(), QStringLiteral("&Netzwerk-Spiel"));
    QCOMPARE(R.Standard_Radio->text(), QStringLiteral("S&tandard-Spiel"));
    QCOMPARE(R.Schliessen_Button->text(), QStringLiteral("&Schließen"));
    QTRY_COMPARE(R.Lage_Label->text(), QStringLiteral("Im Netzwerk-Ordner liegt kein Netzwerk-Spiel."));
    for (int Spalte = 0; Spalte < 7; ++Spalte)
        QCOMPARE(R.Spalte_Label(Spalte)->text(), QStringLiteral("Spalte %1: –").arg(Spalte + 1));
    // Esc closes it.
    QTest::keyClick(R.Netzwerk_Radio, Qt::Key_Escape);
    QVERIFY(!R.isVisible());
}

// The folder at start: the network folder of the game's options in the
// current folder, else the current folder itself.
void TComputer_Test::Vorgabe_Ordner_data()
{
    QTest::addColumn<QString>("Optionen");
    QTest::addColumn<bool>("Aus_Optionen");
    QTest::newRow("Keine") << QString() << false;
    QTest::newRow("Gueltig") << "gueltig" << true;
    QTest::newRow("Kurz") << "kurz" << false;
}

void TComputer_Test::Vorgabe_Ordner()
{
    QFETCH(QString, Optionen);
    QFETCH(bool, Aus_Optionen);
    const QString Anderer = QDir::toNativeSeparators(QDir::current().filePath("anderswo")) + QDir::separator();
    QVERIFY(QDir().mkdir(Anderer));
    if (!Optionen.isEmpty()) {
        TOptionen_Datensatz Datensatz;
        Datensatz.Spielstand_Ort = Datensatz.Spielstand_Ort_Netzwerk = QFile::encodeName(Anderer).toStdString();
        QCOMPARE(Optionen_Datei_Schreiben("Optionen.cfg", Datensatz).Code, TFehler_Code::Kein);
        if (Optionen == QLatin1String("kurz"))
            QVERIFY(QFile::resize("Optionen.cfg", 100));
    }
    const TAbdruck Vorher = Abdruck("Optionen.cfg");
    TPartner Partner(5, std::nullopt, Optionen_Netzwerk_Ordner());
    QCOMPARE(Partner.Fenster->Ordner_Edit->text(), Aus_Optionen ? Anderer : Standard_Verzeichnis());
    QCOMPARE(Abdruck("Optionen.cfg"), Vorher);
}

// "Computer beginnt" in red: its first move is the record of a new network
// game, red in AmZug no more, the player's yellow to move.
void TComputer_Test::Computer_Beginnt()
{
    TAnsagen_Hoerer Hoerer;
    // A finished game of before is replaced.
    QDir().mkpath(Netz());
    Spieler_Schreibt(Feld_Nach_Zuegen("1212121"), Rot);
    TPartner Partner;
    QTRY_VERIFY(Partner.Verlauf().contains(
        QStringLiteral("Das Netzwerk-Spiel im Ordner ist zu Ende: Spieler Gelb hat gewonnen!")));
    Partner.Fenster->Rot_Radio->setChecked(true);
    Partner.Fenster->Beginnen_Button->click();
    QCOMPARE(Partner.Status(), QStringLiteral("Rechnet …"));
    const TSpielstand Stand = Warten_Auf_Steine(1);
    QCOMPARE(QByteArray(Stand.Feld.data(), 42), Feld_Text(Feld_Nach_Zuegen("4", Rot)));
    QCOMPARE(Stand.AmZug, Gelb);
    QCOMPARE(Stand.SpielArt, SpielArt_Netzwerk);
    QTRY_COMPARE(Partner.Status(), QStringLiteral("Hat in Spalte 4 gesetzt. Wartet auf den Zug von Gelb."));
    QCOMPARE(Partner.Fenster->Farbe_Label->text(), QStringLiteral("Der Computer spielt Rot."));
    QCOMPARE(Partner.Verlauf().mid(1), (QStringList{"Neues Netzwerk-Spiel: Der Computer beginnt mit Rot.",
                                                    "Rot in Spalte 4, Reihe 1. Gelb ist am Zug."}));
    // Told once the window is active, or after a second when it is not.
    QTRY_VERIFY(Hoerer.Texte.contains(QStringLiteral("Rechnet …")));
    QTRY_VERIFY(Hoerer.Texte.contains(QStringLiteral("Hat in Spalte 4 gesetzt. Wartet auf den Zug von Gelb.")));
}

// The computer joins the player's game as red, answers after a short pause at
// least, waits, and answers the next move too.
void TComputer_Test::Antwortet_Und_Wartet()
{
    TPartner Partner;
    QTRY_COMPARE(Partner.Status(), QStringLiteral("Wartet auf ein Netzwerk-Spiel im Ordner."));
    Spieler_Schreibt(Feld_Nach_Zuegen("4"), Rot);
    QElapsedTimer Uhr;
    Uhr.start();
    const TSpielstand Antwort = Warten_Auf_Steine(2);
    QVERIFY2(Uhr.elapsed() >= 500, qPrintable(QString::number(Uhr.elapsed())));
    QCOMPARE(Antwort.AmZug, Gelb);
    QCOMPARE(Antwort.SpielArt, SpielArt_Netzwerk);
    int Spalte = -1;
    for (int s = 0; s < 7; ++s)
        if (Antwort.Feld[std::size_t(Zelle(s, 5))] == Rot || Antwort.Feld[std::size_t(Zelle(s, 4))] == Rot)
            Spalte = s;
    QVERIFY(Spalte >= 0);
    QTRY_COMPARE(Partner.Status(),
                 QStringLiteral("Hat in Spalte %1 gesetzt. Wartet auf den Zug von Gelb.").arg(Spalte + 1));
    QCOMPARE(Partner.Fenster->Farbe_Label->text(), QStringLiteral("Der Computer spielt Rot."));
    const QStringList Verlauf = Partner.Verlauf();
    QCOMPARE(Verlauf.size(), 3);
    QCOMPARE(Verlauf[0],
             QStringLiteral("Spiel geladen: Spalte 4: Gelb; die anderen Spalten sind leer. Rot ist am Zug."));
    QCOMPARE(Verlauf[1], QStringLiteral("Spielt im Netzwerk-Spiel mit: Der Computer ist Rot."));
    QVERIFY2(Verlauf[2].startsWith(QStringLiteral("Rot in Spalte %1, Reihe ").arg(Spalte + 1)), qPrintable(Verlauf[2]));

    // The player's next move, by the game's own save.
    TFeld Feld = Antwort.Feld;
    const int Zeile = Zielzeile_Finden(Feld, 0);
    Feld[std::size_t(Zelle(0, Zeile))] = Gelb;
    Spieler_Schreibt(Feld, Rot);
    const TSpielstand Zweite = Warten_Auf_Steine(4);
    QCOMPARE(Zweite.AmZug, Gelb);
    QCOMPARE(Zweite.Feld[std::size_t(Zelle(0, Zeile))], Gelb);
    QTRY_COMPARE(Partner.Verlauf().size(), 5);
    QCOMPARE(Partner.Verlauf()[3],
             QStringLiteral("Gelb in Spalte 1, Reihe %1. Rot ist am Zug.").arg(Zeilen_Anzahl - Zeile));
}

// A folder that a sync tool keeps, where the player's move and another save
// met: the conflict copy that appears while the computer waits is told in the
// log once, naming the lost move, and the wait goes on; one that an earlier
// game left is not told.
void TComputer_Test::Konfliktkopie_Im_Warten()
{
    const QDir Ordner(Netz());
    const std::string Alt = "KR - Spielstand - Netzwerk.sync-conflict-20260101-120000-ALTALTA.sav";
    const std::string Neu = "KR - Spielstand - Netzwerk.sync-conflict-20270105-031500-7QKJ3MA.sav";
    QDir().mkpath(Netz());
    Spielstand_Ablegen(Pfad_Kodieren(Ordner.filePath(QString::fromStdString(Alt))), Feld_Nach_Zuegen("1"), Rot,
                       SpielArt_Netzwerk);
    TPartner Partner;
    Spieler_Schreibt(Feld_Nach_Zuegen("4"), Rot);
    QCOMPARE(Warten_Auf_Steine(2).Feld, Feld_Nach_Zuegen("44"));
    QTRY_COMPARE(Partner.Status(), QStringLiteral("Hat in Spalte 4 gesetzt. Wartet auf den Zug von Gelb."));
    // Past the wait's first look, which takes the copies there as known.
    QTest::qWait(3000);
    Spielstand_Ablegen(Pfad_Kodieren(Ordner.filePath(QString::fromStdString(Neu))), Feld_Nach_Zuegen("443"), Rot,
                       SpielArt_Netzwerk);
    const QStringList Gemeldet{
        QStringLiteral("Beide Rechner haben zugleich im Netzwerk-Ordner gespeichert: Der Zug von Spieler Gelb in "
                       "Spalte 3 ist dabei verloren gegangen."),
        QStringLiteral("Der Synchronisationsdienst hat ihn in der Konfliktkopie „%1“ abgelegt.")
            .arg(QString::fromStdString(Neu))};
    QTRY_VERIFY_WITH_TIMEOUT(Partner.Verlauf().size() >= 5, 10'000);
    QCOMPARE(Partner.Verlauf().mid(3), Gemeldet);
    QCOMPARE(Partner.Status(), QStringLiteral("Hat in Spalte 4 gesetzt. Wartet auf den Zug von Gelb."));

    // The player's move still comes through.
    Spieler_Schreibt(Feld_Nach_Zuegen("441"), Rot);
    QCOMPARE(Warten_Auf_Steine(4).AmZug, Gelb);
    QTRY_VERIFY(Partner.Verlauf().size() >= 7);
    QCOMPARE(Partner.Verlauf().filter(QStringLiteral("Konfliktkopie")).size(), 1);
}

// While the computer waits for the player's move, the file holds what no move
// of the player's leaves: it is shown, never answered, and nothing is
// written; the player's standard save is not touched either.
void TComputer_Test::Verweigert_data()
{
    QTest::addColumn<int>("Bild");
    QTest::addColumn<QString>("Meldung");
    QTest::newRow("Fehlt") << int(Fehlt) << "Die Spielstand-Datei konnte nicht geöffnet werden!";
    QTest::newRow("Kurz") << int(Kurz) << "Die Spielstand-Datei konnte nicht gelesen werden!";
    QTest::newRow("Geaendert") << int(Geaendert) << "Die Spielstand-Datei wurde geändert!";
    QTest::newRow("Zwei_Steine") << int(Zwei_Steine)
                                 << "Der Spielstand im Netzwerk-Ordner setzt das Spiel nicht fort: Es sind 2 Steine "
                                    "auf einmal hinzugekommen.";
    QTest::newRow("Veraendert") << int(Veraendert)
                                << "Der Spielstand im Netzwerk-Ordner setzt das Spiel nicht fort: Steine, die schon "
                                   "auf dem Spielfeld lagen, fehlen oder haben eine andere Farbe.";
}

void TComputer_Test::Verweigert()
{
    QFETCH(int, Bild);
    QFETCH(QString, Meldung);
    Spielstand_Ablegen(Normal_Datei.toStdString(), Feld_Nach_Zuegen("44"), Gelb, SpielArt_Standard);
    const TAbdruck Normal_Vorher = Abdruck(Normal_Datei);
    TPartner Partner(5, Gelb);
    Warten_Auf_Steine(1);
    QTRY_VERIFY(Partner.Status().startsWith(QStringLiteral("Hat in Spalte 4 gesetzt.")));

    Fehlbild_Ablegen(TFehlbild(Bild));
    const TAbdruck Vorher = Abdruck(QString::fromStdString(Netz_Datei()));
    QTRY_VERIFY_WITH_TIMEOUT(Partner.Verlauf().contains(Meldung), 5000);
    QCOMPARE(Partner.Status(), Meldung + QStringLiteral(" Wartet auf ein neues Netzwerk-Spiel."));
    QCOMPARE(Partner.Fenster->Farbe_Label->text(), QStringLiteral("Der Computer spielt in keinem Spiel."));
    QTest::qWait(2000);
    QCOMPARE(Abdruck(QString::fromStdString(Netz_Datei())), Vorher);
    QCOMPARE(QDir(Netz()).entryList(QDir::Files | QDir::Hidden),
             Vorher.Vorhanden ? QStringList{Netzwerk_Datei} : QStringList());
    QCOMPARE(QDir::current().entryList(QDir::Files | QDir::Hidden), QStringList{Normal_Datei});
    QCOMPARE(Abdruck(Normal_Datei), Normal_Vorher);
    // Told once.
    QCOMPARE(Partner.Verlauf().count(Meldung), 1);
}

// While the computer plays in no game, a record that no game in progress
// leaves is shown and not joined; nothing is written.
void TComputer_Test::Beitritt_Verweigert_data()
{
    QTest::addColumn<int>("Bild");
    QTest::addColumn<QString>("Meldung");
    QTest::newRow("Kurz") << int(Kurz) << "Die Spielstand-Datei konnte nicht gelesen werden!";
    QTest::newRow("Geaendert") << int(Geaendert) << "Die Spielstand-Datei wurde geändert!";
    QTest::newRow("Zu_Ende") << int(Zu_Ende) << "Das Netzwerk-Spiel im Ordner ist zu Ende: Spieler Gelb hat gewonnen!";
    QTest::newRow("Kein_Netzwerk_Spiel") << int(Kein_Netzwerk_Spiel)
                                         << "Der Spielstand im Netzwerk-Ordner ist kein Netzwerk-Spiel.";
    QTest::newRow("Unmoeglich") << int(Unmoeglich) << "Der Spielstand im Netzwerk-Ordner ist kein mögliches Spiel.";
}

void TComputer_Test::Beitritt_Verweigert()
{
    QFETCH(int, Bild);
    QFETCH(QString, Meldung);
    QDir().mkpath(Netz());
    Fehlbild_Ablegen(TFehlbild(Bild));
    const TAbdruck Vorher = Abdruck(QString::fromStdString(Netz_Datei()));
    TPartner Partner;
    QTRY_VERIFY_WITH_TIMEOUT(Partner.Verlauf().contains(Meldung), 5000);
    QCOMPARE(Partner.Status(), Meldung + QStringLiteral(" Wartet auf ein Netzwerk-Spiel im Ordner."));
    QTest::qWait(2000);
    QCOMPARE(Abdruck(QString::fromStdString(Netz_Datei())), Vorher);
    QCOMPARE(QDir(Netz()).entryList(QDir::Files | QDir::Hidden), QStringList{Netzwerk_Datei});
    QCOMPARE(Partner.Verlauf(), QStringList{Meldung});
}

// The player begins a new network game while the computer waits: with
// yellow, so that the computer, yellow before, is now red; or with red. The
// computer joins it in the colour it names to move and answers.
void TComputer_Test::Neues_Spiel_Des_Spielers_data()
{
    QTest::addColumn<char>("Spieler");
    QTest::newRow("Spieler_Gelb") << Gelb;
    QTest::newRow("Spieler_Rot") << Rot;
}

void TComputer_Test::Neues_Spiel_Des_Spielers()
{
    QFETCH(char, Spieler);
    const char Computer = Gegenspieler(Spieler);
    TPartner Partner(5, Gelb);
    Warten_Auf_Steine(1);
    QTRY_VERIFY(Partner.Status().startsWith(QStringLiteral("Hat in Spalte 4 gesetzt.")));
    Spieler_Schreibt(Feld_Nach_Zuegen("1", Spieler), Computer);
    const TSpielstand Antwort = Warten_Auf_Steine(2);
    QCOMPARE(Antwort.AmZug, Spieler);
    QCOMPARE(Antwort.Feld[std::size_t(Zelle(0, 5))], Spieler);
    QTRY_COMPARE(Partner.Fenster->Farbe_Label->text(), Computer == Gelb ? QStringLiteral("Der Computer spielt Gelb.")
                                                                        : QStringLiteral("Der Computer spielt Rot."));
    QVERIFY(Partner.Verlauf().contains(QStringLiteral("Der Mitspieler hat ein neues Netzwerk-Spiel begonnen.")));
    // The game's hint how to join is for the player at the game, not here.
    QVERIFY2(!Partner.Verlauf().join('\n').contains(QStringLiteral("Sie können")),
             qPrintable(Partner.Verlauf().join('\n')));
}

// The player writes another record while the computer thinks about its move:
// the computer reads the file once more before it saves, and writes nothing.
void TComputer_Test::Geaendert_Vor_Dem_Zug()
{
    TPartner Partner;
    QTRY_COMPARE(Partner.Status(), QStringLiteral("Wartet auf ein Netzwerk-Spiel im Ordner."));
    Spieler_Schreibt(Feld_Nach_Zuegen("4"), Rot);
    QTRY_COMPARE_WITH_TIMEOUT(Partner.Status(), QStringLiteral("Rechnet …"), 5000);
    Spieler_Schreibt(Feld_Nach_Zuegen("41"), Gelb);
    const TAbdruck Vorher = Abdruck(QString::fromStdString(Netz_Datei()));
    QTRY_VERIFY(Partner.Verlauf().contains(QStringLiteral(
        "Der Spielstand im Netzwerk-Ordner hat sich geändert, während der Computer rechnete: Er setzt keinen Stein.")));
    QCOMPARE(Partner.Status(), QStringLiteral("Wartet auf ein neues Netzwerk-Spiel."));
    QTest::qWait(1500);
    QCOMPARE(Abdruck(QString::fromStdString(Netz_Datei())), Vorher);
}

// The computer's save fails: the flow takes the disc back and says so, and
// the computer tries twice more, two seconds apart; then its game ends.
void TComputer_Test::Speichern_Scheitert_data()
{
    QTest::addColumn<int>("Fehlschlaege");
    QTest::newRow("Einmal") << 1;
    QTest::newRow("Immer") << -1;
}

void TComputer_Test::Speichern_Scheitert()
{
    QFETCH(int, Fehlschlaege);
    TSchritt_Verweigern Verweigert(TSchreib_Schritt::Erstellen, EACCES, Fehlschlaege);
    TPartner Partner(5, Gelb);
    const QString Zug = QStringLiteral("Gelb in Spalte 4, Reihe 1. Rot ist am Zug.");
    const QStringList Gescheitert = {Zug, "Die Spielstand-Datei konnte nicht erstellt werden!",
                                     "Der Zug wurde nicht an den Mitspieler übergeben: Die Spielstand-Datei im "
                                     "Netzwerk-Ordner konnte nicht gespeichert werden.",
                                     "Der Stein wurde zurückgenommen; versuchen Sie den Zug noch einmal."};
    QTRY_COMPARE(Partner.Status(), QStringLiteral("Versucht den Zug in 2 Sekunden noch einmal."));
    if (Fehlschlaege > 0) {
        QCOMPARE(Warten_Auf_Steine(1).AmZug, Rot);
        QTRY_COMPARE(Partner.Status(), QStringLiteral("Hat in Spalte 4 gesetzt. Wartet auf den Zug von Rot."));
        QCOMPARE(Partner.Verlauf(),
                 QStringList{"Neues Netzwerk-Spiel: Der Computer beginnt mit Gelb."} + Gescheitert + QStringList{Zug});
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(Partner.Status().endsWith(QStringLiteral("Wartet auf ein neues Netzwerk-Spiel.")), 10'000);
    QCOMPARE(Partner.Status(), Gescheitert[2] + QStringLiteral(" Wartet auf ein neues Netzwerk-Spiel."));
    QCOMPARE(Partner.Verlauf(), QStringList{"Neues Netzwerk-Spiel: Der Computer beginnt mit Gelb."} + Gescheitert
                                    + Gescheitert + Gescheitert);
    QCOMPARE(QDir(Netz()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

namespace {

QStringList Spalten_Texte(const TRatgeber_Fenster& Ratgeber)
{
    QStringList Texte;
    for (int Spalte = 0; Spalte < 7; ++Spalte)
        Texte << Ratgeber.Spalte_Label(Spalte)->text();
    return Texte;
}

QStringList Spalten(std::initializer_list<const char*> Texte)
{
    QStringList Zeilen;
    int Spalte = 0;
    for (const char* Text : Texte)
        Zeilen << QStringLiteral("Spalte %1: %2").arg(++Spalte).arg(QString::fromUtf8(Text));
    return Zeilen;
}

}

// The adviser on positions whose outcomes are known: the empty board (only
// the centre wins, and with the last disc; its neighbours draw), one where
// yellow wins at once and loses everywhere else (the block in column 4, past
// the book's depth, takes the search a while, so that it says "wird berechnet
// …" first), a full
// column, a finished game, and no file. It follows the file as it changes.
void TComputer_Test::Ratgeber()
{
    QDir().mkpath(Netz());
    TPartner Partner(3);
    TRatgeber_Fenster& R = *Partner.Fenster->Ratgeber_Fenster;
    Spieler_Schreibt(Leeres_Feld(), Gelb);
    Partner.Fenster->Ratgeber_Button->click();
    QTRY_COMPARE(R.Lage_Label->text(),
                 QStringLiteral("Gelb ist am Zug. Jede Spalte, wenn beide Seiten perfekt spielen:"));
    QTRY_COMPARE(Spalten_Texte(R),
                 Spalten({"verliert", "verliert", "unentschieden", "gewinnt mit dem 21. eigenen Stein", "unentschieden",
                          "verliert", "verliert"}));

    Spieler_Schreibt(Feld_Nach_Zuegen("17343434"), Gelb);
    QTRY_COMPARE(R.Spalte_Label(3)->text(), QStringLiteral("Spalte 4: wird berechnet …"));
    QTRY_COMPARE_WITH_TIMEOUT(Spalten_Texte(R),
                              Spalten({"verliert", "verliert", "gewinnt mit dem 1. eigenen Stein", "verliert",
                                       "verliert", "verliert", "verliert"}),
                              50'000);

    Spieler_Schreibt(Feld_Nach_Zuegen("4444443"), Rot);
    QTRY_COMPARE(R.Lage_Label->text(),
                 QStringLiteral("Rot ist am Zug. Jede Spalte, wenn beide Seiten perfekt spielen:"));
    QCOMPARE(R.Spalte_Label(3)->text(), QStringLiteral("Spalte 4: voll"));

    Spieler_Schreibt(Feld_Nach_Zuegen("1212121"), Rot);
    QTRY_COMPARE(R.Lage_Label->text(), QStringLiteral("Das Spiel ist zu Ende."));
    QCOMPARE(Spalten_Texte(R), Spalten({"–", "–", "–", "–", "–", "–", "–"}));

    QVERIFY(QFile::remove(QString::fromStdString(Netz_Datei())));
    QTRY_COMPARE(R.Lage_Label->text(), QStringLiteral("Im Netzwerk-Ordner liegt kein Netzwerk-Spiel."));
    // Read only: the adviser writes nothing.
    QCOMPARE(QDir(Netz()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The adviser on the player's standard save, where the game's options name
// its folder; the partner leaves the file as it is.
void TComputer_Test::Ratgeber_Standard_Spiel()
{
    const QString Standard = QDir::current().filePath("standard") + QDir::separator();
    QVERIFY(QDir().mkdir(Standard));
    TOptionen_Datensatz Datensatz;
    Datensatz.Spielstand_Ort = QFile::encodeName(Standard).toStdString();
    Datensatz.Spielstand_Ort_Netzwerk = Datensatz.Spielstand_Ort;
    QCOMPARE(Optionen_Datei_Schreiben("Optionen.cfg", Datensatz).Code, TFehler_Code::Kein);
    TPartner Partner(3);
    TRatgeber_Fenster& R = *Partner.Fenster->Ratgeber_Fenster;
    Partner.Fenster->Ratgeber_Button->click();
    R.Standard_Radio->setChecked(true);
    QTRY_COMPARE(R.Lage_Label->text(), QStringLiteral("Es ist kein Standard-Spiel gespeichert."));
    const QString Datei = Standard + Normal_Datei;
    Spielstand_Ablegen(QFile::encodeName(Datei).toStdString(), Feld_Nach_Zuegen("4"), Rot, SpielArt_Standard);
    const TAbdruck Vorher = Abdruck(Datei);
    QTRY_COMPARE(R.Lage_Label->text(),
                 QStringLiteral("Rot ist am Zug. Jede Spalte, wenn beide Seiten perfekt spielen:"));
    QTRY_COMPARE(Spalten_Texte(R),
                 Spalten({"verliert", "verliert", "verliert", "verliert", "verliert", "verliert", "verliert"}));
    R.Netzwerk_Radio->setChecked(true);
    QTRY_COMPARE(R.Lage_Label->text(), QStringLiteral("Im Netzwerk-Ordner liegt kein Netzwerk-Spiel."));
    QCOMPARE(Abdruck(Datei), Vorher);
}

void TComputer_Test::Befehlszeile_data()
{
    QTest::addColumn<QStringList>("Argumente");
    QTest::addColumn<QString>("Ordner");
    QTest::addColumn<int>("Stufe");
    QTest::addColumn<QString>("Beginnt");
    QTest::addColumn<int>("Bewerten");
    QTest::addColumn<QString>("Fehler");
    QTest::newRow("nichts") << QStringList() << QString() << 0 << QString() << -1 << QString();
    QTest::newRow("alles") << QStringList{"--ordner", "/srv/kr", "--stufe", "2", "--beginnt", "rot"} << "/srv/kr" << 2
                           << "O" << -1 << QString();
    QTest::newRow("stufe_1") << QStringList{"--stufe", "1"} << QString() << 1 << QString() << -1 << QString();
    QTest::newRow("stufe_5") << QStringList{"--stufe", "5"} << QString() << 5 << QString() << -1 << QString();
    QTest::newRow("stufe_99") << QStringList{"--stufe", "99"} << QString() << 5 << QString() << -1 << QString();
    QTest::newRow("stufe_gross") << QStringList{"--stufe", "99999999999999"} << QString() << 5 << QString() << -1
                                 << QString();
    QTest::newRow("beginnt_Gelb") << QStringList{"--beginnt", "Gelb"} << QString() << 0 << "X" << -1 << QString();
    QTest::newRow("bewerten") << QStringList{"--bewerten"} << QString() << 0 << QString() << 0 << QString();
    QTest::newRow("zug") << QStringList{"--zug"} << QString() << 0 << QString() << 1 << QString();
    QTest::newRow("stufe_0") << QStringList{"--stufe", "0"} << QString() << 0 << QString() << -1
                             << "--stufe braucht eine ganze Zahl ab 1, nicht „0“.";
    QTest::newRow("stufe_zwei") << QStringList{"--stufe", "zwei"} << QString() << 0 << QString() << -1
                                << "--stufe braucht eine ganze Zahl ab 1, nicht „zwei“.";
    QTest::newRow("stufe_ohne") << QStringList{"--stufe"} << QString() << 0 << QString() << -1
                                << "Nach --stufe fehlt der Wert.";
    QTest::newRow("beginnt_blau") << QStringList{"--beginnt", "blau"} << QString() << 0 << QString() << -1
                                  << "--beginnt braucht „gelb“ oder „rot“, nicht „blau“.";
    QTest::newRow("zug_und_bewerten") << QStringList{"--zug", "--bewerten"} << QString() << 0 << QString() << -1
                                      << "--bewerten und --zug schließen einander aus.";
    QTest::newRow("zug_mit_stufe") << QStringList{"--zug", "--stufe", "3"} << QString() << 0 << QString() << -1
                                   << "--zug steht allein, ohne --ordner, --stufe und --beginnt.";
    QTest::newRow("unbekannt") << QStringList{"--farbe"} << QString() << 0 << QString() << -1
                               << "Unbekannte Angabe „--farbe“.";
}

void TComputer_Test::Befehlszeile()
{
    QFETCH(QStringList, Argumente);
    QFETCH(QString, Ordner);
    QFETCH(int, Stufe);
    QFETCH(QString, Beginnt);
    QFETCH(int, Bewerten);
    QFETCH(QString, Fehler);
    const TComputer_Aufruf Aufruf = Aufruf_Lesen(Argumente);
    QCOMPARE(Aufruf.Fehler, Fehler);
    if (!Fehler.isEmpty())
        return;
    QCOMPARE(Aufruf.Ordner.value_or(QString()), Ordner);
    QCOMPARE(Aufruf.Stufe.value_or(0), Stufe);
    QCOMPARE(Aufruf.Beginnt ? QString(QChar(*Aufruf.Beginnt)) : QString(), Beginnt);
    QCOMPARE(Aufruf.Bewerten ? int(*Aufruf.Bewerten) : -1, Bewerten);
}

// The scoring, the usage and a wrong command line need no display.
void TComputer_Test::Ohne_Anzeige()
{
    QProcessEnvironment Umgebung = QProcessEnvironment::systemEnvironment();
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Umgebung.remove(Name);
    // Without a UTF-8 locale (a minimal Debian sets none) Qt warns on the
    // standard error before the program's own lines.
    Umgebung.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const auto Ausfuehren = [&](const QStringList& Argumente, const QByteArray& Eingabe) {
        QProcess Prozess;
        Prozess.setProcessEnvironment(Umgebung);
        Prozess.start(QStringLiteral(KULLERREIHE_COMPUTER), Argumente);
        Prozess.write(Eingabe);
        Prozess.closeWriteChannel();
        if (!Prozess.waitForFinished(30'000))
            qFatal("kullerreihe-computer endet nicht");
        // A Windows program ends its lines with a carriage return too.
        return std::tuple{Prozess.exitCode(), QString::fromUtf8(Prozess.readAllStandardOutput()).remove('\r'),
                          QString::fromUtf8(Prozess.readAllStandardError()).remove('\r')};
    };
    const auto Erste_Spalte = [](const QString& Text) {
        QStringList Werte;
        for (const QString& Zeile : Text.split('\n', Qt::SkipEmptyParts))
            Werte << Zeile.section(' ', 0, 0);
        return Werte;
    };

    auto [Code, Aus, Fehler] = Ausfuehren({"--zug"}, "4\n44\n1212121\n");
    QCOMPARE(Code, 1);
    QCOMPARE(Erste_Spalte(Aus), (QStringList{"4", "4"}));
    QCOMPARE(Fehler, QStringLiteral("Zeile 3: das Spiel ist zu Ende, es gibt keinen Zug\n"));

    std::tie(Code, Aus, Fehler) = Ausfuehren({"--bewerten"}, "\n4\n4444444\n");
    QCOMPARE(Code, 1);
    QCOMPARE(Erste_Spalte(Aus), QStringList{"-1"});
    QCOMPARE(Fehler, QStringLiteral("Zeile 1: keine Züge\nZeile 3: Zug 7: Spalte 4 ist schon voll\n"));

    std::tie(Code, Aus, Fehler) = Ausfuehren({"--stufe", "0"}, {});
    QCOMPARE(Code, 2);
    QVERIFY2(Fehler.startsWith(
                 QStringLiteral("kullerreihe-computer: --stufe braucht eine ganze Zahl ab 1, nicht „0“.\nAufruf:")),
             qPrintable(Fehler));

    std::tie(Code, Aus, Fehler) = Ausfuehren({"--hilfe"}, {});
    QCOMPARE(Code, 0);
    QVERIFY2(Aus.startsWith(QStringLiteral("Aufruf: kullerreihe-computer")), qPrintable(Aus));
}

KULLERREIHE_FENSTER_TEST(TComputer_Test)

#include "Computer_Test.moc"
