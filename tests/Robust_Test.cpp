/*
 * Feeds the program failing writes, damaged saves and odd options files, and checks the messages
 * it gives, the state it keeps in memory and what is left on disk. The tests work on shared
 * globals such as Spielstand, Optionen, Fehler and Spiel_Fenster, so most of them set up or
 * snapshot this state, trigger one save, load or start-up, and compare afterwards. Records are
 * packed into bytes by the helpers at the top and put on disk with a matching or a wrong file
 * time. A TDialog_Helfer has to get its answer before the action that may open a message, and its
 * list of messages is then compared whole, so a second message fails a test too.
 */
#include "Fenster_Hilfen.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Programm.h"
#include "Schreib_Pruefer.h"
#include "Test_Dateien.h"
#include "kern/DosZeit.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <optional>
#include <sys/stat.h>

namespace {

// Reads the working directory on each call, so a path built before QDir::setCurrent names the old
// folder. Without a name the result ends in a slash, the form the save locations need.
QString Hier(const QString& Name = QString())
{
    return QDir::currentPath() + "/" + Name;
}

// Puts the bytes into the file and gives it the time its stamp names, or one
// seven minutes later, as another tool that edits the file would.
void Datei_Anlegen(const QString& Pfad, const QByteArray& Bytes, bool Zeit_Passend = true)
{
    // QVERIFY leaves only this helper when it fails: the failure is recorded, but the calling test
    // runs on.
    QVERIFY(Gestempelt_Ablegen(Pfad_Kodieren(Pfad), Bytes.constData(), std::size_t(Bytes.size()),
                               Zeit_Passend ? 0 : 7 * 60));
}

QByteArray Als_Bytes(const auto& Satz)
{
    return QByteArray(reinterpret_cast<const char*>(Satz.data()), qsizetype(Satz.size()));
}

QByteArray Spielstand_Bytes(const TFeld& Feld, char AmZug, uint8_t Art = SpielArt_Standard)
{
    return Als_Bytes(Spielstand_Packen(Spielstand_Jetzt(Feld, AmZug, Art)));
}

// An empty board with marks in the cells of these indices.
TFeld Feld_Mit(std::initializer_list<std::pair<int, char>> Zellen)
{
    // Cells are counted column by column: the index is column * Zeilen_Anzahl + row, so index 5 is
    // row 5 of the first column.
    TFeld Feld = Leeres_Feld();
    for (const auto& [Index, Zeichen] : Zellen)
        Feld[std::size_t(Index)] = Zeichen;
    return Feld;
}

// Random bytes that keep a stamp of now in front, so that only the time
// decides whether they get past the time check.
QByteArray Zufall_Mit_Stempel(qsizetype Groesse, quint32 Keim)
{
    QByteArray Bytes(Groesse, Qt::Uninitialized);
    // The fixed seed yields the same bytes on every run, so a row cannot pass one day and fail the
    // next.
    QRandomGenerator Zufall(Keim);
    for (char& Byte : Bytes)
        Byte = char(Zufall.bounded(256));
    // Overwrites the first bytes of the random data, so it has to come after the loop.
    Zeit_Schreiben(std::span(reinterpret_cast<uint8_t*>(Bytes.data()), std::size_t(Bytes.size())), Dos_Zeit_Jetzt());
    return Bytes;
}

QStringList Ordner_Inhalt(const QString& Pfad = Hier())
{
    // Hidden and System are included so that a leftover temporary file or special file also shows
    // up. The names come sorted, which lets two listings be compared as lists.
    return QDir(Pfad).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// What a failed load must leave alone.
struct TAnzeige {
    QImage Brett;
    QString Spieler_Text;
    QString LetzterZug_Text;
    QList<bool> Knoepfe;
    char Spieler_Zeichen;
    uint8_t Art;
    bool Ende;
    // The packed record, so that one comparison covers the fields of the game that the screen does
    // not show.
    TSpielstand_Bytes Satz;
};

TAnzeige Anzeige_Lesen()
{
    // The values follow the order of the fields in TAnzeige. The empty braces stand for Knoepfe,
    // which the loop fills.
    TAnzeige Anzeige{Spiel_Fenster->Spielfeld->Bitmap(),
                     Spiel_Fenster->Spieler_Label->text(),
                     Spiel_Fenster->LetzterZug_Label->text(),
                     {},
                     Spieler,
                     SpielArt,
                     SpielEnde,
                     Spielstand_Packen(Spielstand)};
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        Anzeige.Knoepfe << Spiel_Fenster->Spalte_Button(Spalte)->isEnabled();
    return Anzeige;
}

void Anzeige_Vergleichen(const TAnzeige& Jetzt, const TAnzeige& Vorher)
{
    QVERIFY(Jetzt.Brett == Vorher.Brett);
    QCOMPARE(Jetzt.Spieler_Text, Vorher.Spieler_Text);
    QCOMPARE(Jetzt.LetzterZug_Text, Vorher.LetzterZug_Text);
    QCOMPARE(Jetzt.Knoepfe, Vorher.Knoepfe);
    QCOMPARE(Jetzt.Spieler_Zeichen, Vorher.Spieler_Zeichen);
    QCOMPARE(Jetzt.Art, Vorher.Art);
    QCOMPARE(Jetzt.Ende, Vorher.Ende);
    QVERIFY(Jetzt.Satz == Vorher.Satz);
}

// Where a failure comes from: one step refused with a chosen error number, a limit on what can be
// written, or a directory that occupies the file's path. The table carries it as an int.
enum TFehlerquelle { Pruefer, Knapper_Datentraeger, Verzeichnis_Im_Weg };

}

class TRobust_Test : public QObject {
    Q_OBJECT

private slots:
    void Schreibfehler_Melden_Sich_Einmal_data();
    void Schreibfehler_Melden_Sich_Einmal();
    void Zug_Auf_Vollem_Datentraeger();
    void Schlechte_Spielstaende_Aendern_Nichts_data();
    void Schlechte_Spielstaende_Aendern_Nichts();
    void Riesige_Datei_Laedt_Ihren_Ersten_Satz();
    void Optionen_Zufall_Falsche_Zeit();
    void Optionen_Zufall_Passende_Zeit();
    void Optionen_Riesig();
    void Optionen_Ungueltiges_1252();

private:
    // Kept out of the private slots, since Qt Test would run it there as a test of its own.
    void Schlechte_Spielstaende_Vorbereiten();
};

void TRobust_Test::Schreibfehler_Melden_Sich_Einmal_data()
{
    QTest::addColumn<TDatei_Art>("Art");
    QTest::addColumn<int>("Quelle");
    QTest::addColumn<int>("Schritt");
    QTest::addColumn<int>("Nummer");
    QTest::addColumn<int>("Code");
    QTest::addColumn<QString>("Text");

    struct TFall {
        const char* Name;
        TFehlerquelle Quelle;
        TSchreib_Schritt Schritt;
        // The error number the refused step reports. It and Schritt take effect only with Pruefer;
        // the other sources cause a real failure.
        int Nummer;
        TFehler_Code Code;
        // Anfang and Ende enclose the file's name: "Die Zeit der " + "Optionen-Datei" + " konnte
        // nicht geändert werden!".
        const char* Anfang;
        const char* Ende;
    };
    using S = TSchreib_Schritt;
    // One failure for each code a write can give; which step gives which
    // code, and what each failure leaves on disk, the core's tests show.
    const TFall Faelle[] = {
        {"Verzeichnis im Weg", Verzeichnis_Im_Weg, S::Erstellen, 0, TFehler_Code::Erstellen, "Die ",
         " konnte nicht erstellt werden!"},
#ifndef _WIN32
        // Windows limits no file's size.
        {"kurzer Schreibvorgang", Knapper_Datentraeger, S::Schreiben, 0, TFehler_Code::Schreiben, "Die ",
         " konnte nicht gespeichert werden!"},
#endif
        {"Schliessen", Pruefer, S::Schliessen, EIO, TFehler_Code::Schliessen, "Die ",
         " konnte nicht geschlossen werden!"},
        {"Oeffnen", Pruefer, S::Oeffnen, EMFILE, TFehler_Code::Oeffnen, "Die ", " konnte nicht geöffnet werden!"},
        {"Zeit setzen", Pruefer, S::Zeit_Setzen, EPERM, TFehler_Code::Zeit_Setzen, "Die Zeit der ",
         " konnte nicht geändert werden!"},
    };
    // Both files go through the same failures, which makes ten rows, or eight on Windows.
    for (const TDatei_Art Art : {TDatei_Art::Spielstand, TDatei_Art::Optionen}) {
        const QString Datei = Art == TDatei_Art::Optionen ? "Optionen-Datei" : "Spielstand-Datei";
        for (const TFall& Fall : Faelle)
            QTest::addRow("%s, %s", qPrintable(Datei), Fall.Name)
                << Art << int(Fall.Quelle) << int(Fall.Schritt) << Fall.Nummer << int(Fall.Code)
                << "Fehler|" + QString::fromUtf8(Fall.Anfang) + Datei + QString::fromUtf8(Fall.Ende);
    }
}

// Each step of the stamped write failing in turn: one message, the record in
// memory keeps its fields but gains the new stamp, and the previous save on
// disk still loads.
void TRobust_Test::Schreibfehler_Melden_Sich_Einmal()
{
    QFETCH(TDatei_Art, Art);
    QFETCH(int, Quelle);
    QFETCH(int, Schritt);
    QFETCH(int, Nummer);
    QFETCH(int, Code);
    QFETCH(QString, Text);

    QTemporaryDir Ordner;
    // Has to come before the calls of Hier() below, so that each row works in a fresh folder of
    // its own.
    QVERIFY(QDir::setCurrent(Ordner.path()));
    const bool Optionen_Datei = Art == TDatei_Art::Optionen;
    const QString Pfad = Optionen_Datei ? Hier(Optionen_Dateiname) : Hier(Spielstand_Normal);
    Optionen.Spielstand_Ort = Hier();
    Optionen.Spielstand_Ort_Netzwerk = Hier("Netz/");
    Spielstand.Feld = Feld_Mit({{5, Gelb}, {11, Rot}});
    Spielstand.AmZug = Gelb;
    Spielstand.SpielArt = SpielArt_Standard;
    // Used twice: for the good save that must survive and for the one that fails.
    const auto Speichern = [&] {
        if (Optionen_Datei)
            Optionen_Speichern();
        else
            Spielstand_Speichern(Optionen.Spielstand_Ort, Spielstand_Normal);
    };

    // With a directory in the way there can be no earlier save, so only the other sources write
    // one first.
    if (Quelle == Verzeichnis_Im_Weg) {
        QVERIFY(QDir().mkdir(Pfad));
    } else {
        Speichern();
        QCOMPARE(Fehler, TFehler_Code::Kein);
    }
    const QByteArray Alt = Datei_Inhalt(Pfad);
    const QStringList Inhalt_Vorher = Ordner_Inhalt();

    // Memory now differs from the file on disk. Without these changes a write that got through in
    // spite of the failure could leave the same fields and be harder to notice.
    Spielstand.Feld[17] = Gelb;
    Spielstand.AmZug = Rot;
    Optionen.Spielstand_Ort_Netzwerk = Hier("Neu/");
    const TOptionen Optionen_Vorher = Optionen;
    TSpielstand Spielstand_Vorher = Spielstand;
    // Lower bound for the new stamp; the time after the save is the upper one.
    const int32_t Zeit_Vorher = Dos_Zeit_Jetzt();

    TDialog_Helfer Helfer;
    Helfer.Knopf("OK");
    {
        // The optionals hold the chosen failure just for this block. It is gone before the checks,
        // which need to list the folder and read the file undisturbed.
        std::optional<TKnapper_Datentraeger> Knapp;
        if (Quelle == Knapper_Datentraeger)
            Knapp.emplace();
        std::optional<TSchritt_Verweigern> Verweigerung;
        if (Quelle == Pruefer)
            Verweigerung.emplace(TSchreib_Schritt(Schritt), Nummer);
        Speichern();
    }
    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{Text});
    QCOMPARE(int(Fehler), Code);

    // The record is stamped before the write is known to succeed, so the new time stays in memory
    // even after a failure.
    const int32_t Neue_Zeit = Optionen_Datei ? Optionen.Zeit : Spielstand.Zeit;
    QVERIFY(Neue_Zeit >= Zeit_Vorher && Neue_Zeit <= Dos_Zeit_Jetzt());
    // The new stamp goes into the expected record, so that the comparison covers every field but
    // the time. For the options file this changes nothing, as the game's record was not saved.
    Spielstand_Vorher.Zeit = Spielstand.Zeit;
    QVERIFY(Spielstand_Packen(Spielstand) == Spielstand_Packen(Spielstand_Vorher));
    QCOMPARE(Optionen.Spielstand_Ort, Optionen_Vorher.Spielstand_Ort);
    QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, Optionen_Vorher.Spielstand_Ort_Netzwerk);

    // Neither a half-written file nor a temporary one may remain, and nothing may be missing.
    QCOMPARE(Ordner_Inhalt(), Inhalt_Vorher);
    if (Quelle == Verzeichnis_Im_Weg) {
        QVERIFY(QFileInfo(Pfad).isDir());
        return;
    }
    QCOMPARE(Datei_Inhalt(Pfad), Alt);
    TOptionen_Bytes Gelesen;
    // Equal bytes say nothing about the file's time, so the old file is also read the way a record
    // is. The options buffer serves both kinds, with the span cut to the length of the file at
    // hand.
    QCOMPARE(Datensatz_Lesen(Pfad_Kodieren(Pfad), std::span(Gelesen.data(), std::size_t(Alt.size()))).Code,
             TFehler_Code::Kein);
}

// The save after a move fails on a full disk: the move stays on the board and
// the save of the move before it stays on disk.
void TRobust_Test::Zug_Auf_Vollem_Datentraeger()
{
#ifdef _WIN32
    QSKIP("Windows begrenzt keine Dateigröße; der Linux-Build prüft den vollen Datenträger");
#endif
    Spiel_Starten();
    Taste_Druecken(4);
    const QByteArray Alt = Datei_Inhalt(Hier(Spielstand_Normal));
    // Makes sure the first move was really saved; otherwise the comparison with Alt at the end
    // would prove little.
    QCOMPARE(Alt.size(), qsizetype(Spielstand_Groesse));

    TDialog_Helfer Helfer;
    Helfer.Knopf("OK");
    {
        TKnapper_Datentraeger Knapp;
        Taste_Druecken(5);
    }
    // Waits for the message here, as it need not have been answered by the time the key press
    // returns.
    QVERIFY(Helfer.Warten_Bis_Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{"Fehler|Die Spielstand-Datei konnte nicht gespeichert werden!"});
    // Key 5 is column index 4, and the first piece in an empty column lands in row 5. Red made
    // this move, so it is Yellow's turn although the save failed.
    QCOMPARE(Spielstand.Feld[4 * Zeilen_Anzahl + 5], Rot);
    QCOMPARE(Spieler, Gelb);
    QCOMPARE(Spiel_Fenster->LetzterZug_Label->text(), QString("Letzter Zug: Spalte 5"));
    QCOMPARE(Datei_Inhalt(Hier(Spielstand_Normal)), Alt);
    QCOMPARE(Ordner_Inhalt(), (QStringList{Spielstand_Normal, Optionen_Dateiname}));
}

void TRobust_Test::Schlechte_Spielstaende_Aendern_Nichts_data()
{
    QTest::addColumn<bool>("Netzwerk");
    QTest::addColumn<QString>("Art");
    QTest::addColumn<QByteArray>("Inhalt");
    QTest::addColumn<bool>("Zeit_Passend");
    QTest::addColumn<QString>("Meldung");

    const QString Nicht_Gelesen = "Fehler|Die Spielstand-Datei konnte nicht gelesen werden!";
    const QString Geaendert = "Fehler|Die Spielstand-Datei wurde geändert!";
    // The stamps are taken while the table is built. A row that runs later still matches, because
    // Datei_Anlegen sets the file's time from the stamp and not from the clock.
    const QByteArray Gut = Spielstand_Bytes(Feld_Mit({{5, Rot}}), Gelb);
    const QByteArray Zufall = Zufall_Mit_Stempel(Spielstand_Groesse, 7);
    TSpielstand_Bytes Zufall_Satz;
    std::copy(Zufall.begin(), Zufall.end(), Zufall_Satz.begin());
    // The row with random bytes and a matching time needs bytes that are no valid game. Another
    // seed has to pass this check too.
    QVERIFY(!Spielstand_Gueltig(Spielstand_Entpacken(Zufall_Satz)));

    QTest::newRow("47 Bytes") << false << "Datei" << Gut.left(47) << true << Nicht_Gelesen;
    QTest::newRow("leer") << false << "Datei" << QByteArray() << true << Nicht_Gelesen;
    // This row and the next use the same bytes: with a matching time their content is refused,
    // with a wrong time the message is about the change. The time is therefore judged before the
    // content.
    QTest::newRow("Zufall, passende Zeit") << false << "Datei" << Zufall << true << Nicht_Gelesen;
    QTest::newRow("Zufall, falsche Zeit") << false << "Datei" << Zufall << false << Geaendert;
    QTest::newRow("Zufall, falsche Zeit, Netzwerk") << true << "Datei" << Zufall << false << Geaendert;
    // Good content does not help when the time is wrong.
    QTest::newRow("gültig, falsche Zeit") << false << "Datei" << Gut << false << Geaendert;
    QTest::newRow("Kleinbuchstabe im Feld")
        << false << "Datei" << Spielstand_Bytes(Feld_Mit({{5, 'x'}}), Gelb) << true << Nicht_Gelesen;
    QTest::newRow("Nullbyte im Feld") << false << "Datei" << Spielstand_Bytes(Feld_Mit({{0, '\0'}}), Gelb) << true
                                      << Nicht_Gelesen;
    // Leer is allowed in a cell but not as the player to move.
    QTest::newRow("AmZug leer") << false << "Datei" << Spielstand_Bytes(Feld_Mit({}), Leer) << true << Nicht_Gelesen;
    QTest::newRow("AmZug Kleinbuchstabe")
        << true << "Datei" << Spielstand_Bytes(Feld_Mit({}), 'o', SpielArt_Netzwerk) << true << Nicht_Gelesen;
    // A directory under the save's name counts as no save at all, so the message is an Information
    // and not a Fehler.
    QTest::newRow("Verzeichnis") << false << "Verzeichnis" << QByteArray() << true
                                 << "Information|Spielstand nicht gefunden!";
    QTest::newRow("Verzeichnis, Netzwerk")
        << true << "Verzeichnis" << QByteArray() << true << "Information|Netzwerk-Spielstand nicht gefunden!";
#ifndef _WIN32
    // Windows has no named pipe in a folder.
    QTest::newRow("Pipe") << false << "Pipe" << QByteArray() << true
                          << "Fehler|Die Spielstand-Datei konnte nicht geöffnet werden!";
#endif
    QTest::newRow("Ordner verschwunden") << false << "Ordner verschwunden" << Gut << true
                                         << "Information|Spielstand nicht gefunden!";
}

// A game in progress, with a column button that a loaded game would enable.
void TRobust_Test::Schlechte_Spielstaende_Vorbereiten()
{
    Spiel_Starten();
    // Filling column 3 to the top disables its button, index 2. The colours alternate, so the
    // column holds no row of four that would end the game.
    for (int Zug = 0; Zug < Zeilen_Anzahl; ++Zug)
        Taste_Druecken(3);
    Taste_Druecken(1);
    QVERIFY(!Spiel_Fenster->Spalte_Button(2)->isEnabled());
}

// Every bad file in the place of a save, loaded from the menu: its message,
// and the game on screen goes on as it was.
void TRobust_Test::Schlechte_Spielstaende_Aendern_Nichts()
{
    QFETCH(bool, Netzwerk);
    QFETCH(QString, Art);
    QFETCH(QByteArray, Inhalt);
    QFETCH(bool, Zeit_Passend);
    QFETCH(QString, Meldung);

    // Rows that find a window go on with its game. That works because no row may change it.
    if (!Spiel_Fenster)
        Schlechte_Spielstaende_Vorbereiten();
    const TAnzeige Vorher = Anzeige_Lesen();
    QTemporaryDir Ordner;
    // The trailing slash is needed, since a location and a file name are joined without a
    // separator.
    const QString Verzeichnis = Ordner.path() + "/";
    const QString Pfad = Verzeichnis + (Netzwerk ? Spielstand_Netzwerk : Spielstand_Normal);
    (Netzwerk ? Optionen.Spielstand_Ort_Netzwerk : Optionen.Spielstand_Ort) = Verzeichnis;
    if (Art == "Datei" || Art == "Ordner verschwunden")
        Datei_Anlegen(Pfad, Inhalt, Zeit_Passend);
    // The file is created first and then vanishes together with its folder, so the location in the
    // options points nowhere.
    if (Art == "Ordner verschwunden")
        QVERIFY(Ordner.remove());
    if (Art == "Verzeichnis")
        QVERIFY(QDir().mkdir(Pfad));
#ifndef _WIN32
    // Opening a pipe for reading normally blocks until a writer comes. This row therefore also
    // shows that loading returns with a message instead of hanging.
    if (Art == "Pipe")
        QCOMPARE(::mkfifo(Pfad_Kodieren(Pfad).c_str(), 0600), 0);
#endif

    TDialog_Helfer Helfer;
    Helfer.Knopf("OK");
    (Netzwerk ? Spiel_Fenster->NetzwerkSpiel1 : Spiel_Fenster->StandardSpiel1)->trigger();
    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{Meldung});
    // Holds for the Information messages as well: a save that is not found also sets an error
    // code.
    QVERIFY(Fehler != TFehler_Code::Kein);
    Anzeige_Vergleichen(Anzeige_Lesen(), Vorher);
    // The other kinds leave no regular file whose bytes could be compared.
    if (Art == "Datei")
        QCOMPARE(Datei_Inhalt(Pfad), Inhalt);
}

// The reader takes only the first record: whatever follows it in a file of
// 10 MB is never read, and the game loads.
void TRobust_Test::Riesige_Datei_Laedt_Ihren_Ersten_Satz()
{
    Spiel_Starten();
    // Two yellow pieces and one red one, so Red is to move, which the checks on Spieler and its
    // label rely on.
    const QByteArray Satz = Spielstand_Bytes(Feld_Mit({{5, Gelb}, {11, Rot}, {10, Gelb}}), Rot);
    const QByteArray Riesig = Satz + QByteArray(10 * 1024 * 1024 - Satz.size(), '\xff');
    Datei_Anlegen(Hier(Spielstand_Normal), Riesig);

    TDialog_Helfer Helfer;
    // No message is expected, but an unexpected one gets its answer this way and fails the
    // comparison below instead of blocking the test.
    Helfer.Knopf("OK");
    Spiel_Fenster->StandardSpiel1->trigger();
    QCOMPARE(Helfer.Meldungen, QStringList());
    QCOMPARE(Fehler, TFehler_Code::Kein);
    // Compares the stamp too: loading takes over the time of the file and sets no new one.
    QCOMPARE(Als_Bytes(Spielstand_Packen(Spielstand)), Satz);
    QCOMPARE(Spieler, Rot);
    QCOMPARE(Spiel_Fenster->Spieler_Label->text(), QString("Spieler: Rot"));
    // Loading must not write the file back, which would cut it down to one record.
    QCOMPARE(QFileInfo(Hier(Spielstand_Normal)).size(), Riesig.size());
}

// Start-up with a bad options file: the window is built as the program does
// it, and the messages of its creation are answered.
namespace {

QStringList Programm_Starten()
{
    // The options are read while the window is being created, so the options file must be in place
    // before this function is called and the answer ready before Fenster_Anlegen.
    TDialog_Helfer Helfer;
    Helfer.Knopf("OK");
    Fenster_Anlegen();
    return Helfer.Meldungen;
}

// Takes the locations as raw bytes, so that a test can store a byte that no text encoding would
// produce.
QByteArray Optionen_Bytes(const QByteArray& Ort, const QByteArray& Ort_Netzwerk)
{
    TOptionen_Datensatz Satz;
    Satz.Zeit = Dos_Zeit_Jetzt();
    Satz.Spielstand_Ort = Ort.toStdString();
    Satz.Spielstand_Ort_Netzwerk = Ort_Netzwerk.toStdString();
    return Als_Bytes(Optionen_Packen(Satz));
}

void Standard_Erwarten()
{
    QCOMPARE(Optionen.Spielstand_Ort, Standard_Verzeichnis());
    QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, Standard_Verzeichnis());
}

}

void TRobust_Test::Optionen_Zufall_Falsche_Zeit()
{
    Datei_Anlegen(Optionen_Dateiname, Zufall_Mit_Stempel(Optionen_Groesse, 11), false);
    QCOMPARE(Programm_Starten(), QStringList{"Fehler|Die Optionen-Datei wurde geändert!"});
    Standard_Erwarten();
    TOptionen_Bytes Gelesen;
    // The file put there had a wrong time, so reading it without an error shows that start-up
    // replaced it with one holding the default locations.
    QCOMPARE(Datensatz_Lesen(Optionen_Dateiname.toStdString(), Gelesen).Code, TFehler_Code::Kein);
    QCOMPARE(Ort_Dekodieren(Optionen_Entpacken(Gelesen).Spielstand_Ort), Standard_Verzeichnis());
}

// Random bytes whose time is right cannot be told from a file this program
// wrote: every byte is a Windows-1252 character, so they load as they are.
void TRobust_Test::Optionen_Zufall_Passende_Zeit()
{
    const QByteArray Zufall = Zufall_Mit_Stempel(Optionen_Groesse, 13);
    Datei_Anlegen(Optionen_Dateiname, Zufall);
    QCOMPARE(Programm_Starten(), QStringList());
    // The stamp fills bytes 0 to 3, byte 4 is the length of the first location and its text starts
    // at byte 5. A length of 200 would mean bytes 5 to 204.
    const auto Laenge = uint8_t(Zufall[4]);
    QCOMPARE(Optionen.Spielstand_Ort.size(), Laenge);
    // Encoding the loaded location again has to give the bytes of the file, so no character was
    // dropped or replaced on the way in.
    const auto Kodiert = Ort_Kodieren(Optionen.Spielstand_Ort);
    QVERIFY(Kodiert);
    QCOMPARE(QByteArray::fromStdString(*Kodiert), Zufall.mid(5, Laenge));
    QCOMPARE(Datei_Inhalt(Optionen_Dateiname), Zufall);
}

void TRobust_Test::Optionen_Riesig()
{
    const QByteArray Satz = Optionen_Bytes("/tmp/Spiele/", "/mnt/Netz/");
    const QByteArray Riesig = Satz + QByteArray(10 * 1024 * 1024 - Satz.size(), 'A');
    Datei_Anlegen(Optionen_Dateiname, Riesig);
    QCOMPARE(Programm_Starten(), QStringList());
    QCOMPARE(Optionen.Spielstand_Ort, QString("/tmp/Spiele/"));
    QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, QString("/mnt/Netz/"));
    // An accepted options file is left as it is, including what follows the record.
    QCOMPARE(QFileInfo(Optionen_Dateiname).size(), Riesig.size());
}

// 0x81 has no character in Windows-1252; it loads as U+0081, the control
// character Windows gives it, and a game saved afterwards lands in the
// directory of that name.
void TRobust_Test::Optionen_Ungueltiges_1252()
{
    const QByteArray Ort = QDir::currentPath().toLatin1() + "/\x81/";
    Datei_Anlegen(Optionen_Dateiname, Optionen_Bytes(Ort, Ort));
    const QByteArray Vorher = Datei_Inhalt(Optionen_Dateiname);
    QCOMPARE(Programm_Starten(), QStringList());
    const QString Erwartet = Hier() + QChar(0x81) + "/";
    QCOMPARE(Optionen.Spielstand_Ort, Erwartet);
    QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, Erwartet);
    QCOMPARE(Datei_Inhalt(Optionen_Dateiname), Vorher);

    // Created only now: the location was loaded while its directory did not exist, but the save
    // below needs it.
    QVERIFY(QDir().mkdir(Erwartet));
    TDialog_Helfer Helfer;
    // Queued before show(), because the dialog for a new game opens once the window is visible.
    Helfer.Aktion([](QWidget* Dialog) { NeuesSpiel_Waehlen(Dialog, false, false); });
    Spiel_Fenster->show();
    QVERIFY(Helfer.Warten_Bis_Fertig());
    // A modal dialog blocks input to the game window, so the key press has to wait until it is
    // gone.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    Taste_Druecken(1);
    QCOMPARE(Fehler, TFehler_Code::Kein);
    QVERIFY(QFileInfo(Erwartet + Spielstand_Normal).isFile());
}

KULLERREIHE_FENSTER_TEST(TRobust_Test)
#include "Robust_Test.moc"
