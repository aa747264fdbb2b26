/*
 * Tests, through the program's real windows, how the two save-game directories get from the
 * options file into Optionen, from there into the options dialog, and back to the file on OK.
 * Programm_Starten creates the windows and answers whatever the start-up shows; Optionen_Oeffnen
 * then triggers the menu item while a TDialog_Helfer plays steps that were queued beforehand. The
 * steps only act and note what they see, and the test functions compare the notes once the dialog
 * is closed. The tests share the globals Optionen, Optionen_Fenster and Spiel_Fenster and work
 * with relative names in the current directory. Files are checked byte by byte, with Stand_Lesen
 * snapshots taken before and after showing that a file was left alone.
 */
#include "Fenster_Hilfen.h"

#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Optionen_Unit.h"
#include "Programm.h"
#include "Schreib_Pruefer.h"
#include "Test_Dateien.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QtEndian>

#include <cerrno>
#include <ctime>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Expected messages are written as a heading, a bar and the text, the form in which
// TDialog_Helfer::Meldungen is compared. The comparison is exact, line breaks included.
const QString Meldung_Leer = QStringLiteral("Information|Sie müssen einen Pfad für Netzwerkspiele\n"
                                            "und einen Pfad für normale Spiele angeben,\n"
                                            "um dort die Spielstände abzuspeichern!");
const QString Meldung_Falsch = QStringLiteral("Information|Eine oder beide Pfadangaben zum Speichern sind nicht "
                                              "korrekt!\nÜberprüfen Sie die Angaben!");

// Asks at each call instead of keeping the path, since some tests change the current directory on
// the way. In a removed directory the result is empty.
QString Hier()
{
    return QDir::currentPath();
}

// The form in which the program stores and proposes a directory: with the separator at the end.
QString Hier_Ort()
{
    return Hier() + '/';
}

// What a path names, down to the nanosecond of its time and the last byte.
struct TStand {
    // The file type bits of the mode without the permissions. 0 is no file type, so a default
    // TStand stands for a path that does not exist.
    mode_t Art = 0;
    qint64 Zeit_ns = 0;
    // Filled for regular files only; empty for directories, FIFOs and files that could not be
    // opened.
    QByteArray Inhalt;
    // Compares all three members, so a file rewritten with the same bytes still counts as changed
    // through its time.
    bool operator==(const TStand&) const = default;
};

// Takes a snapshot of a path for a later comparison. Any failure of lstat gives the default value,
// which the tests read as "nothing there".
TStand Stand_Lesen(const QString& Pfad)
{
    struct stat Info;
    // lstat does not follow a symbolic link, so a link in place of the file would show up as a
    // link.
    if (::lstat(QFile::encodeName(Pfad).constData(), &Info) != 0)
        return {};
    // Seconds and nanoseconds are joined in 64 bits: 2 s and 5 ns become 2000000005.
    TStand Stand{Info.st_mode & S_IFMT, qint64(Info.st_mtim.tv_sec) * 1000000000 + Info.st_mtim.tv_nsec, {}};
    // Only regular files are opened. Opening the FIFO of the row "Fifo" for reading would block
    // until someone writes to it.
    if (S_ISREG(Info.st_mode)) {
        QFile Datei(Pfad);
        if (Datei.open(QIODevice::ReadOnly))
            Stand.Inhalt = Datei.readAll();
    }
    return Stand;
}

// Builds an options file by hand: the time in bytes 0 to 3, little-endian, then two fields of one
// length byte and 255 bytes each, at 4 and at 260, so 4 + 256 + 256 = 516. Each directory may have
// at most 255 bytes; a longer one would neither fit its length byte nor its field.
QByteArray Optionen_Bytes(int32_t Zeit, const QByteArray& Ort, const QByteArray& Netz)
{
    // The bytes behind each directory carry no meaning; readers must skip them.
    QByteArray Bytes(516, '\xAA');
    qToLittleEndian(Zeit, Bytes.data());
    // A length of 255 becomes the byte 0xFF, which is negative where char is signed;
    // Optionen_Datei_Lesen therefore goes through uchar.
    Bytes[4] = char(Ort.size());
    std::copy(Ort.begin(), Ort.end(), Bytes.begin() + 5);
    Bytes[260] = char(Netz.size());
    std::copy(Netz.begin(), Netz.end(), Bytes.begin() + 261);
    return Bytes;
}

// A failing QVERIFY leaves only this function, not the test that called it. Callers must ask
// QTest::currentTestFailed() before they go on.
void Datei_Schreiben(const QString& Pfad, const QByteArray& Inhalt, std::time_t Zeit)
{
    QVERIFY(Datei_Ablegen(Pfad_Kodieren(Pfad), Inhalt.constData(), std::size_t(Inhalt.size()), Zeit));
}

// The fields of an options file as raw bytes in the file's encoding, so that tests can check the
// encoding itself.
struct TOptionen_Datei {
    int32_t Zeit = 0;
    QByteArray Ort;
    QByteArray Netz;
};

// The counterpart of Optionen_Bytes: cuts each directory to its length byte and ignores the filler
// behind it.
TOptionen_Datei Optionen_Datei_Lesen(const QByteArray& Bytes)
{
    // Any other size yields time 0 and empty directories, so a missing or cut-off file fails the
    // comparisons that expect content.
    if (Bytes.size() != 516)
        return {};
    // Without uchar a length byte of 0xFF could turn into -1, and mid() would then return
    // everything up to the end instead of 255 bytes.
    return {qFromLittleEndian<int32_t>(Bytes.constData()), Bytes.mid(5, uchar(Bytes[4])),
            Bytes.mid(261, uchar(Bytes[260]))};
}

// The file as the defaults leave it: the current directory in both fields,
// stamped with the file's own time.
void Standard_Datei_Pruefen()
{
    const TStand Stand = Stand_Lesen(Optionen_Dateiname);
    // A failure here returns at once, so the checks below work on a regular file.
    QCOMPARE(Stand.Art, mode_t(S_IFREG));
    QCOMPARE(Stand.Inhalt.size(), 516);
    const TOptionen_Datei Datei = Optionen_Datei_Lesen(Stand.Inhalt);
    QCOMPARE(Datei.Ort, QFile::encodeName(Hier_Ort()));
    QCOMPARE(Datei.Netz, QFile::encodeName(Hier_Ort()));
    // The time inside the file has to match the file's own time; the row "geaendert" shows that a
    // difference is reported as a change at the next start.
    QCOMPARE(Datei.Zeit, Dos_Zeit_Der_Datei(Optionen_Dateiname));
}

// Ends every modal window still open, so that a test whose steps did not
// match what the program showed fails instead of hanging.
class TWache {
public:
    // Modal windows run event loops of their own, and these still deliver the timeout, so the
    // timer also works while a test is blocked inside a dialog.
    TWache()
    {
        // There is one sweep only, over the windows open at that moment. If the guard goes out of
        // scope earlier, the timer is destroyed with it and nothing happens.
        Takt.setSingleShot(true);
        QObject::connect(&Takt, &QTimer::timeout, [] {
            for (QWidget* Fenster : QApplication::topLevelWidgets())
                if (auto* Dialog = qobject_cast<QDialog*>(Fenster);
                    Dialog && Dialog->isVisible() && Dialog->isModal()) {
                    qWarning("Übrig geblieben: %s", qPrintable(Dialog->windowTitle()));
                    // reject() ends the dialog's event loop, so the blocked call returns and the
                    // test can reach its checks.
                    Dialog->reject();
                }
        });
        // The time limit for everything done within the guard's scope, 10000 ms, so steps that
        // wait for something must stay well below it.
        Takt.start(10000);
    }

private:
    QTimer Takt;
};

// Posts the click to the event loop, so the step that asks for it returns first. Clicked directly,
// a button that opens another modal window would keep the step from returning until that window is
// closed. With Knopf as the context object the click is dropped if the button is gone by then.
void Spaeter_Klicken(QAbstractButton* Knopf)
{
    QTimer::singleShot(0, Knopf, &QAbstractButton::click);
}

// Every box gets its OK until the new-game dialog comes, which starts a
// standard game with yellow. Notes whether the main window was already
// showing when each box came.
void Start_Beantworten(TDialog_Helfer& Helfer, QList<bool>& Fenster_Sichtbar, QWidget* Fenster)
{
    if (qobject_cast<QMessageBox*>(Fenster)) {
        Fenster_Sichtbar << Spiel_Fenster->isVisible();
        // The next step is queued before OK is pressed, because the press can lead straight to the
        // next box. Each box renews the chain in this way; any other window ends it.
        Helfer.Aktion([&Helfer, &Fenster_Sichtbar](QWidget* Naechstes) {
            Start_Beantworten(Helfer, Fenster_Sichtbar, Naechstes);
        });
        Knopf_Druecken(Fenster, QStringLiteral("OK"));
        return;
    }
    // A window that is neither a box nor this dialog gets no answer here. If it is modal, the
    // guard in Programm_Starten ends it.
    if (Fenster == NeuesSpiel_Fenster)
        NeuesSpiel_Waehlen(Fenster, false, false);
}

// Starts the program in the current directory: the messages of its start-up,
// and whether all of them came before the main window showed.
bool Programm_Starten(QStringList& Meldungen, bool& Vor_Dem_Fenster)
{
    TWache Wache;
    TDialog_Helfer Helfer;
    QList<bool> Fenster_Sichtbar;
    // The step refers to Helfer and Fenster_Sichtbar by reference, so both must outlive the
    // start-up; they are locals of this function, and the waiting below is done before it returns.
    Helfer.Aktion([&](QWidget* Fenster) { Start_Beantworten(Helfer, Fenster_Sichtbar, Fenster); });
    Fenster_Anlegen();
    Spiel_Fenster->show();
    // Waits for both: the helper has to be through its steps, and the last modal window has to be
    // gone. Otherwise a test could begin while a dialog is still closing.
    const bool Fertig = Helfer.Warten_Bis_Fertig()
                     && QTest::qWaitFor([] { return !QApplication::activeModalWidget(); });
    Meldungen = Helfer.Meldungen;
    // With no message at all the list is empty and the result is true, as the rows without
    // messages expect.
    Vor_Dem_Fenster = !Fenster_Sichtbar.contains(true);
    return Fertig;
}

// The dialog tests start from a program that found no options file.
bool Programm_Bereit()
{
    // Starts the program only if the main window does not exist yet, so one process makes do with
    // one start. The start must be silent: a message would mean that an options file was there and
    // not usable, or could not be written.
    QStringList Meldungen;
    bool Vor_Dem_Fenster = false;
    return Spiel_Fenster || (Programm_Starten(Meldungen, Vor_Dem_Fenster) && Meldungen.isEmpty());
}

// Opens the options dialog by its menu item; the steps answer it and all it
// opens, and must close it. The helper remembers the last window it answered,
// so every opening needs a helper of its own.
bool Optionen_Oeffnen(const std::function<void(TDialog_Helfer&)>& Schritte, QStringList* Meldungen = nullptr)
{
    TWache Wache;
    TDialog_Helfer Helfer;
    // The steps are queued before the menu item is triggered, since the dialog opens, is answered
    // and closes again within trigger(). Directly after that call the results can be read.
    Schritte(Helfer);
    Spiel_Fenster->Optionen1->trigger();
    if (Meldungen)
        *Meldungen = Helfer.Meldungen;
    // Both conditions matter: a step left over means that an expected window did not come, and a
    // visible dialog means that the steps did not close it.
    return Helfer.Fertig() && Optionen_Fenster->isHidden();
}

// The ways to leave the options dialog without OK: its button, the Esc key and closing the window.
enum class TAbbruch { Knopf, Esc, Schliessfeld };
// What the start-up finds or runs into. The values up to Fifo concern the options file and its
// directory, the last three make writing the defaults fail.
enum class TStart {
    Gueltig,
    Fehlt,
    Ordner,
    Geloescht,
    Geaendert,
    Zu_Kurz,
    Fifo,
    Dateigroesse,
    Zeit_Setzen,
    Umbenennen
};
// What Optionen must hold after the start: the directories of the file, the current directory in
// both, or nothing.
enum class TOptionen_Danach { Datei_Inhalt, Standard, Leer };
// What must lie at the options file's name after the start: the same as before, a new file with
// the defaults, or nothing.
enum class TDatei_Danach { Unveraendert, Standard, Fehlt };

// "Grüße" in Windows-1252. The literal is split before the "e" because e is a hexadecimal digit
// and would otherwise be read as part of the \xDF escape.
const QByteArray Gueltig_Ort = QByteArray("/tmp/Gr\xFC\xDF") + "e/";
// 1 + 253 + 1 = 255 bytes, the most a length byte can express, so this directory fills its field
// to the last byte.
const QByteArray Gueltig_Netz = '/' + QByteArray(253, 'n') + '/';

// What makes the start-up's write fail, until it has run.
std::optional<TKnapper_Datentraeger> Knapper_Datentraeger;
// Both are optionals so that a test can decide when the disturbance begins, with emplace(), and
// when it ends, with reset() in Start_Aufraeumen.
std::optional<TSchritt_Verweigern> Verweigerung;

// Puts the current directory into the state that a row asks for, before the program starts. It
// reports trouble through QVERIFY, so callers check currentTestFailed() afterwards.
void Start_Vorbereiten(TStart Fall)
{
    // One day back, so that a file written anew by the start-up can be told from the prepared one
    // by its time.
    const std::time_t Damals = std::time(nullptr) - 86400;
    const QByteArray Gueltig = Optionen_Bytes(Dos_Zeit(Damals), Gueltig_Ort, Gueltig_Netz);
    switch (Fall) {
    case TStart::Gueltig: Datei_Schreiben(Optionen_Dateiname, Gueltig, Damals); break;
    // The content still carries Damals while the file itself is stamped 7 minutes later, which the
    // program must take for a change made by someone else.
    case TStart::Geaendert: Datei_Schreiben(Optionen_Dateiname, Gueltig, Damals + 7 * 60); break;
    // One byte less than the 516 of a complete file.
    case TStart::Zu_Kurz: Datei_Schreiben(Optionen_Dateiname, Gueltig.left(515), Damals); break;
    case TStart::Ordner: QVERIFY(QDir().mkdir(Optionen_Dateiname)); break;
    case TStart::Fifo: QCOMPARE(::mkfifo(QFile::encodeName(Optionen_Dateiname).constData(), 0666), 0); break;
    case TStart::Geloescht:
        // Nobody, root included, can create a file in a removed directory.
        QVERIFY(QDir().mkdir(QStringLiteral("weg")));
        QVERIFY(QDir::setCurrent(QStringLiteral("weg")));
        // The process stays in the removed directory. "../weg" is resolved from inside it, so the
        // call works although the directory is the current one.
        QCOMPARE(::rmdir("../weg"), 0);
        break;
    case TStart::Dateigroesse:
        // 100 is less than the 516 bytes of an options file, so writing the defaults cannot
        // succeed.
        Knapper_Datentraeger.emplace(100);
        QVERIFY(Knapper_Datentraeger->Gesetzt());
        break;
    case TStart::Zeit_Setzen:
    case TStart::Umbenennen:
        // Both cases share this branch and differ only in the step that is made to fail with EIO.
        Verweigerung.emplace(Fall == TStart::Zeit_Setzen ? TSchreib_Schritt::Zeit_Setzen : TSchreib_Schritt::Umbenennen,
                             EIO);
        break;
    case TStart::Fehlt: break;
    }
}

// Has to run before the first check after the start: a failing check returns from the test, and
// the disturbance would then stay in force for whatever follows. Resetting an empty optional does
// nothing, so it suits every row.
void Start_Aufraeumen()
{
    Verweigerung.reset();
    Knapper_Datentraeger.reset();
}

// Lists everything in the current directory. Hidden covers temporary files with a leading dot, and
// System is needed for the FIFO, which the list would otherwise leave out.
QStringList Eintraege()
{
    return QDir().entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Points both edits at the given texts and presses OK.
auto OK_Mit(const QString& Ort, const QString& Netz)
{
    // Captures by value, because the step runs later, when the arguments given to OK_Mit may be
    // gone.
    return [=](QWidget*) {
        Optionen_Fenster->Spielstand_Ort_Edit->setText(Ort);
        Optionen_Fenster->Spielstand_Ort_Netzwerk_Edit->setText(Netz);
        Spaeter_Klicken(Optionen_Fenster->OK_Button);
    };
}

}

// Qt Test runs the private slots in the order declared; a slot with the suffix _data supplies the
// rows for the slot of the same name, which fetches them by column name.
class TOptionen_Test : public QObject {
    Q_OBJECT
    // The options start-up happens once per program run, and the file dialog's
    // name field starts as "Spielstand" only at its first showing.
    Q_CLASSINFO("Zeilen_Einzeln", "Optionen_Start Durchsuchen")

private slots:
    void Optionen_Start_data();
    void Optionen_Start();
    void Unlesbar_Standard_Verwenden();
    void Oeffnen_Fuellen_data();
    void Oeffnen_Fuellen();
    void Abbrechen_data();
    void Abbrechen();
    void OK_Pruefen_data();
    void OK_Pruefen();
    void OK_Spielstand_Ziel();
    void OK_Schreibfehler();
    void Durchsuchen_data();
    void Durchsuchen();
    void Dateiname_Merken();
    void Standard_Unpassend_data();
    void Standard_Unpassend();
    void Qt_Deutsch();
    void Datei_Liste_Deutsch();
};

// Each row runs in a process of its own (Zeilen_Einzeln): the start-up
// happens once per program run.
void TOptionen_Test::Optionen_Start_data()
{
    // Each row names the starting state and what must be true afterwards: messages, directories in
    // memory, file on disk and error code.
    QTest::addColumn<TStart>("Fall");
    QTest::addColumn<QStringList>("Meldungen");
    QTest::addColumn<TOptionen_Danach>("Optionen_Danach");
    QTest::addColumn<TDatei_Danach>("Datei_Danach");
    // Fehler after the start: the code of the step that failed last.
    QTest::addColumn<int>("Fehler_Danach");

    // Within this function the lambda hides the global Fehler, which Optionen_Start compares. It
    // turns a text into a list of one message, decoding UTF-8 for the umlauts.
    const auto Fehler = [](const char* Text) {
        return QStringList{QStringLiteral("Fehler|") + QString::fromUtf8(Text)};
    };
    using O = TOptionen_Danach;
    using D = TDatei_Danach;
    QTest::newRow("gueltig") << TStart::Gueltig << QStringList() << O::Datei_Inhalt << D::Unveraendert
                             << int(TFehler_Code::Kein);
    // A missing file is the normal first start: no message, and the defaults are written at once.
    QTest::newRow("fehlt") << TStart::Fehlt << QStringList() << O::Standard << D::Standard << int(TFehler_Code::Kein);
    // The directory blocks the file's name, so the defaults apply in memory only and the directory
    // has to survive.
    QTest::newRow("Ordner") << TStart::Ordner << Fehler("Die Optionen-Datei konnte nicht erstellt werden!")
                            << O::Standard << D::Unveraendert << int(TFehler_Code::Erstellen);
    QTest::newRow("Verzeichnis_entfernt")
        << TStart::Geloescht << Fehler("Die Optionen-Datei konnte nicht erstellt werden!") << O::Standard << D::Fehlt
        << int(TFehler_Code::Erstellen);
    // The defaults that replace the changed file are saved.
    QTest::newRow("geaendert") << TStart::Geaendert << Fehler("Die Optionen-Datei wurde geändert!") << O::Standard
                               << D::Standard << int(TFehler_Code::Kein);
    // A file that cannot be read is kept as it is, and the directories stay empty instead of
    // getting the defaults. The row "geaendert" is the opposite case, where the defaults replace
    // the file.
    QTest::newRow("zu_kurz") << TStart::Zu_Kurz << Fehler("Die Optionen-Datei konnte nicht gelesen werden!") << O::Leer
                             << D::Unveraendert << int(TFehler_Code::Lesen);
    // A FIFO must be turned down without waiting for a writer; a start that blocked here would not
    // come to its end.
    QTest::newRow("Fifo") << TStart::Fifo << Fehler("Die Optionen-Datei konnte nicht geöffnet werden!") << O::Leer
                          << D::Unveraendert << int(TFehler_Code::Oeffnen);
    QTest::newRow("Dateigroesse") << TStart::Dateigroesse
                                  << Fehler("Die Optionen-Datei konnte nicht gespeichert werden!") << O::Standard
                                  << D::Fehlt << int(TFehler_Code::Schreiben);
    QTest::newRow("Zeit_setzen") << TStart::Zeit_Setzen
                                 << Fehler("Die Zeit der Optionen-Datei konnte nicht geändert werden!") << O::Standard
                                 << D::Fehlt << int(TFehler_Code::Zeit_Setzen);
    // A failed rename is reported with the same text and code as a failed write; only a failed
    // time stamp has its own.
    QTest::newRow("Umbenennen") << TStart::Umbenennen << Fehler("Die Optionen-Datei konnte nicht gespeichert werden!")
                                << O::Standard << D::Fehlt << int(TFehler_Code::Schreiben);
}

void TOptionen_Test::Optionen_Start()
{
    QFETCH(TStart, Fall);
    QFETCH(QStringList, Meldungen);
    QFETCH(TOptionen_Danach, Optionen_Danach);
    QFETCH(TDatei_Danach, Datei_Danach);
    QFETCH(int, Fehler_Danach);

    Start_Vorbereiten(Fall);
    if (QTest::currentTestFailed())
        return;
    // Taken after the preparation and directly before the start, so any difference later is the
    // program's doing.
    const TStand Vorher = Stand_Lesen(Optionen_Dateiname);
    QStringList Gezeigt;
    bool Vor_Dem_Fenster = false;
    const bool Gestartet = Programm_Starten(Gezeigt, Vor_Dem_Fenster);
    // Ends the simulated failures before the first check, so that an early return cannot leave
    // them active.
    Start_Aufraeumen();

    QVERIFY(Gestartet);
    QCOMPARE(Gezeigt, Meldungen);
    QCOMPARE(int(Fehler), Fehler_Danach);
    QVERIFY(Vor_Dem_Fenster);
    // An enabled column button shows that the start went on past the messages and the new-game
    // dialog into a running game.
    QVERIFY(Spiel_Fenster->Spalte1_Button->isEnabled());

    switch (Optionen_Danach) {
    case TOptionen_Danach::Datei_Inhalt:
        QCOMPARE(Optionen.Spielstand_Ort, QStringLiteral("/tmp/Grüße/"));
        // This path is pure ASCII, so Latin-1 decodes it correctly; the path above, with its
        // umlauts, is the one that tests the decoding.
        QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, QString::fromLatin1(Gueltig_Netz));
        break;
    case TOptionen_Danach::Standard: {
        // In a removed directory there is no current directory to name.
        const QString Standard = Fall == TStart::Geloescht ? QString() : Hier_Ort();
        QCOMPARE(Optionen.Spielstand_Ort, Standard);
        QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, Standard);
        break;
    }
    case TOptionen_Danach::Leer:
        QCOMPARE(Optionen.Spielstand_Ort, QString());
        QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, QString());
        break;
    }

    switch (Datei_Danach) {
    case TDatei_Danach::Unveraendert: QCOMPARE(Stand_Lesen(Optionen_Dateiname), Vorher); break;
    case TDatei_Danach::Standard: Standard_Datei_Pruefen(); break;
    // Equal to a default TStand means that the path does not exist.
    case TDatei_Danach::Fehlt: QCOMPARE(Stand_Lesen(Optionen_Dateiname), TStand()); break;
    }
    // No temporary file of a failed write is left behind.
    QCOMPARE(Eintraege(), Datei_Danach == TDatei_Danach::Fehlt ? QStringList() : QStringList{Optionen_Dateiname});
}

// An unreadable file leaves the directories empty: the dialog offers the
// current directory, and games are saved there.
void TOptionen_Test::Unlesbar_Standard_Verwenden()
{
    // Calls Programm_Starten directly, since Programm_Bereit would refuse a start that shows a
    // message.
    Start_Vorbereiten(TStart::Zu_Kurz);
    if (QTest::currentTestFailed())
        return;
    const TStand Vorher = Stand_Lesen(Optionen_Dateiname);
    QStringList Meldungen;
    bool Vor_Dem_Fenster = false;
    QVERIFY(Programm_Starten(Meldungen, Vor_Dem_Fenster));
    QCOMPARE(Meldungen.size(), 1);

    // The step stores the texts and the comparison follows outside: inside the lambda a failing
    // QCOMPARE would leave only the lambda, with the dialog still open.
    QString Ort, Netz;
    QVERIFY(Optionen_Oeffnen([&](TDialog_Helfer& Helfer) {
        Helfer.Aktion([&](QWidget*) {
            Ort = Optionen_Fenster->Spielstand_Ort_Edit->text();
            Netz = Optionen_Fenster->Spielstand_Ort_Netzwerk_Edit->text();
            Spaeter_Klicken(Optionen_Fenster->Cancel_Button);
        });
    }));
    QCOMPARE(Ort, Hier_Ort());
    QCOMPARE(Netz, Hier_Ort());

    // A move makes the program save the game. Spielstand_Normal is a name without a directory, so
    // the check looks in the current directory.
    Taste_Druecken(1);
    QCOMPARE(Stand_Lesen(Spielstand_Normal).Inhalt.size(), 48);
    // Neither the start nor the cancelled dialog nor the move may touch the unreadable file.
    QCOMPARE(Stand_Lesen(Optionen_Dateiname), Vorher);
}

void TOptionen_Test::Oeffnen_Fuellen_data()
{
    QTest::addColumn<QString>("Ort");
    QTest::addColumn<QString>("Netz");

    // The directories need not exist, since the test only looks at what is shown and cancels.
    QTest::newRow("beide") << "/srv/Spiele/"
                           << "/mnt/Netz/";
    QTest::newRow("Ort_leer") << ""
                              << "/mnt/Netz/";
    QTest::newRow("Netz_leer") << "/srv/Spiele/"
                               << "";
    QTest::newRow("Umlaut") << "/srv/Grüße/"
                            << "/mnt/€/";
}

// The edits come from Optionen at each opening, whatever they showed before.
void TOptionen_Test::Oeffnen_Fuellen()
{
    QFETCH(QString, Ort);
    QFETCH(QString, Netz);
    QVERIFY(Programm_Bereit());

    // Written straight into the global, past the dialog, so that values can be shown that OK would
    // refuse.
    Optionen.Spielstand_Ort = Ort;
    Optionen.Spielstand_Ort_Netzwerk = Netz;
    QString Ort_Gezeigt, Netz_Gezeigt;
    QVERIFY(Optionen_Oeffnen([&](TDialog_Helfer& Helfer) {
        Helfer.Aktion([&](QWidget*) {
            Ort_Gezeigt = Optionen_Fenster->Spielstand_Ort_Edit->text();
            Netz_Gezeigt = Optionen_Fenster->Spielstand_Ort_Netzwerk_Edit->text();
            // Leaves a text behind in the edit and cancels. If an opening did not fill the edits
            // anew, the next row would find "getippt".
            Optionen_Fenster->Spielstand_Ort_Edit->setText(QStringLiteral("getippt"));
            Spaeter_Klicken(Optionen_Fenster->Cancel_Button);
        });
    }));
    // An empty directory is shown as the current one with its separator, each edit on its own.
    QCOMPARE(Ort_Gezeigt, Ort.isEmpty() ? Hier_Ort() : Ort);
    QCOMPARE(Netz_Gezeigt, Netz.isEmpty() ? Hier_Ort() : Netz);
}

void TOptionen_Test::Abbrechen_data()
{
    QTest::addColumn<TAbbruch>("Weg");
    QTest::newRow("Abbrechen") << TAbbruch::Knopf;
    QTest::newRow("Esc") << TAbbruch::Esc;
    QTest::newRow("Schliessfeld") << TAbbruch::Schliessfeld;
}

void TOptionen_Test::Abbrechen()
{
    QFETCH(TAbbruch, Weg);
    QVERIFY(Programm_Bereit());
    QVERIFY(QDir().mkpath(QStringLiteral("gespeichert")));
    QVERIFY(QDir().mkpath(QStringLiteral("anders")));
    // Stored values other than the defaults, which an opening also shows.
    QVERIFY(Optionen_Oeffnen(
        [&](TDialog_Helfer& Helfer) { Helfer.Aktion(OK_Mit(Hier() + "/gespeichert/", Hier() + "/gespeichert")); }));
    const TOptionen Vorher = Optionen;
    // The second path was entered without a separator at the end and must be stored with one.
    QCOMPARE(Vorher.Spielstand_Ort_Netzwerk, Hier() + "/gespeichert/");
    const TStand Datei_Vorher = Stand_Lesen(Optionen_Dateiname);

    QStringList Meldungen;
    QVERIFY(Optionen_Oeffnen(
        [&](TDialog_Helfer& Helfer) {
            // Both edits get an existing directory, so OK would have accepted them; that they are
            // not taken over is due to the cancelling alone.
            Helfer.Aktion([&](QWidget* Dialog) {
                Optionen_Fenster->Spielstand_Ort_Edit->setText(Hier() + "/anders");
                Optionen_Fenster->Spielstand_Ort_Netzwerk_Edit->setText(Hier() + "/anders/");
                switch (Weg) {
                case TAbbruch::Knopf: Spaeter_Klicken(Optionen_Fenster->Cancel_Button); break;
                case TAbbruch::Esc: QTest::keyClick(Optionen_Fenster->Spielstand_Ort_Edit, Qt::Key_Escape); break;
                case TAbbruch::Schliessfeld: Dialog->close(); break;
                }
            });
        },
        &Meldungen));
    // Cancelling must not check the texts or ask anything.
    QCOMPARE(Meldungen, QStringList());
    QCOMPARE(Optionen.Spielstand_Ort, Vorher.Spielstand_Ort);
    QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, Vorher.Spielstand_Ort_Netzwerk);
    QCOMPARE(Stand_Lesen(Optionen_Dateiname), Datei_Vorher);

    // A third opening must show the stored values again, not the texts typed before the
    // cancelling.
    QString Ort, Netz;
    QVERIFY(Optionen_Oeffnen([&](TDialog_Helfer& Helfer) {
        Helfer.Aktion([&](QWidget*) {
            Ort = Optionen_Fenster->Spielstand_Ort_Edit->text();
            Netz = Optionen_Fenster->Spielstand_Ort_Netzwerk_Edit->text();
            Spaeter_Klicken(Optionen_Fenster->Cancel_Button);
        });
    }));
    QCOMPARE(Ort, Vorher.Spielstand_Ort);
    QCOMPARE(Netz, Vorher.Spielstand_Ort_Netzwerk);
}

// The texts are relative to the current directory, "%1" standing for its
// full path. "Bytes" are what the file must hold behind that path where the
// Windows-1252 form differs from the text; empty otherwise.
void TOptionen_Test::OK_Pruefen_data()
{
    // The first two columns are typed in. Meldung is empty where OK must succeed. The "_Danach"
    // columns are the edits' texts after a refusal, or the stored directories after a success.
    QTest::addColumn<QString>("Ort");
    QTest::addColumn<QString>("Netz");
    QTest::addColumn<QString>("Meldung");
    QTest::addColumn<QString>("Ort_Danach");
    QTest::addColumn<QString>("Netz_Danach");
    QTest::addColumn<QByteArray>("Ort_Bytes");
    QTest::addColumn<QByteArray>("Netz_Bytes");

    // Full path of exactly the given length in bytes (Windows-1252), ending
    // in "ä/" so that its UTF-8 form is one byte longer.
    const auto Lang = [](int Laenge) {
        // The 2 stands for "ä" and the last separator. If Hier_Ort() has 20 characters, a length
        // of 255 leaves 233 times "l", and 20 + 233 + 2 = 255. The sum holds for a current
        // directory whose characters take one byte each.
        const int Rest = Laenge - int(Hier_Ort().size()) - 2;
        return "%1/" + QString(Rest, QLatin1Char('l')) + "ä/";
    };
    // The part of that path behind Hier_Ort(), as the file must hold it: "ä" is the single byte
    // E4.
    const QByteArray Rest255 = QByteArray(255 - int(Hier_Ort().size()) - 2, 'l') + "\xE4/";

    // An empty text is refused before anything is completed, so "%1/a" comes back without a
    // separator.
    QTest::newRow("Ort_leer") << ""
                              << "%1/a" << Meldung_Leer << ""
                              << "%1/a" << QByteArray() << QByteArray();
    QTest::newRow("Netz_leer") << "%1/a/"
                               << "" << Meldung_Leer << "%1/a/"
                               << "" << QByteArray() << QByteArray();
    // Here the separators have been added before the refusal, as the expected texts show. This
    // differs from the rows with an empty text.
    QTest::newRow("Ort_fehlt") << "%1/fehlt"
                               << "%1/a" << Meldung_Falsch << "%1/fehlt/"
                               << "%1/a/" << QByteArray() << QByteArray();
    QTest::newRow("Netz_fehlt") << "%1/a"
                                << "%1/fehlt" << Meldung_Falsch << "%1/a/"
                                << "%1/fehlt/" << QByteArray() << QByteArray();
    // The path exists, but a file is not a directory to save in.
    QTest::newRow("Datei_statt_Ordner") << "%1/a"
                                        << "%1/datei" << Meldung_Falsch << "%1/a/"
                                        << "%1/datei/" << QByteArray() << QByteArray();
    // The directory is created by the test, so the refusal comes from the letter, which
    // Windows-1252 does not have.
    QTest::newRow("Ж_nicht_darstellbar") << "%1/Ж"
                                         << "%1/a" << Meldung_Falsch << "%1/Ж/"
                                         << "%1/a/" << QByteArray() << QByteArray();
    // One byte more than a length byte can count. This directory exists as well, so only its
    // length speaks against it.
    QTest::newRow("256_Bytes") << Lang(256) << "%1/a/" << Meldung_Falsch << Lang(256) << "%1/a/" << QByteArray()
                               << QByteArray();
    QTest::newRow("ohne_Trenner") << "%1/a"
                                  << "%1/b"
                                  << ""
                                  << "%1/a/"
                                  << "%1/b/" << QByteArray("a/") << QByteArray("b/");
    QTest::newRow("mit_Trenner") << "%1/a/"
                                 << "%1/b/"
                                 << ""
                                 << "%1/a/"
                                 << "%1/b/" << QByteArray("a/") << QByteArray("b/");
    // The euro sign is the byte 80 in Windows-1252, a place where that code differs from Latin-1.
    QTest::newRow("Windows_1252") << "%1/ä"
                                  << "%1/€"
                                  << ""
                                  << "%1/ä/"
                                  << "%1/€/" << QByteArray("\xE4/") << QByteArray("\x80/");
    // Exactly at the limit and accepted. In UTF-8 the path has 256 bytes, so the row fails if the
    // length is measured in the wrong encoding.
    QTest::newRow("255_Bytes") << Lang(255) << "%1/a"
                               << "" << Lang(255) << "%1/a/" << Rest255 << QByteArray("a/");
    // A relative directory is taken as typed, with only the separator added, and not turned into a
    // full path.
    QTest::newRow("relativ") << "a"
                             << "b/"
                             << ""
                             << "a/"
                             << "b/" << QByteArray() << QByteArray();
}

void TOptionen_Test::OK_Pruefen()
{
    QFETCH(QString, Ort);
    QFETCH(QString, Netz);
    QFETCH(QString, Meldung);
    QFETCH(QString, Ort_Danach);
    QFETCH(QString, Netz_Danach);
    QFETCH(QByteArray, Ort_Bytes);
    QFETCH(QByteArray, Netz_Bytes);
    QVERIFY(Programm_Bereit());

    // Creates what the rows refer to, except "fehlt", so that each refusal has the one cause its
    // row is about.
    for (const char* Ordner : {"a", "b", "Ж", "ä", "€"})
        QVERIFY(QDir().mkpath(QString::fromUtf8(Ordner)));
    // Creates an empty file; the temporary QFile closes it at the end of the statement.
    QFile(QStringLiteral("datei")).open(QIODevice::WriteOnly);
    for (int Laenge : {255, 256}) {
        const int Rest = Laenge - int(Hier_Ort().size()) - 2;
        // The same names as in Lang, without the separator: for a Hier_Ort() of 20 characters 233
        // and 234 times "l", each followed by "ä".
        QVERIFY(QDir().mkpath(QString(Rest, QLatin1Char('l')) + "ä"));
    }
    // Takes the text by value, since replace() changes the string it is called on.
    const auto Voll = [](QString Text) { return Text.replace(QStringLiteral("%1"), Hier()); };

    const TOptionen Vorher = Optionen;
    const TStand Datei_Vorher = Stand_Lesen(Optionen_Dateiname);
    QString Ort_Gezeigt, Netz_Gezeigt;
    QStringList Meldungen;
    QVERIFY(Optionen_Oeffnen(
        [&](TDialog_Helfer& Helfer) {
            Helfer.Aktion(OK_Mit(Voll(Ort), Voll(Netz)));
            // After a refusal two more windows are to be answered: the message with OK, then the
            // options dialog, which is still there and gets cancelled. In the other rows these
            // steps must not be queued, as steps left over make Optionen_Oeffnen fail.
            if (!Meldung.isEmpty())
                Helfer.Knopf(QStringLiteral("OK")).Aktion([&](QWidget* Dialog) {
                    if (Dialog != Optionen_Fenster)
                        return;
                    Ort_Gezeigt = Optionen_Fenster->Spielstand_Ort_Edit->text();
                    Netz_Gezeigt = Optionen_Fenster->Spielstand_Ort_Netzwerk_Edit->text();
                    Spaeter_Klicken(Optionen_Fenster->Cancel_Button);
                });
        },
        &Meldungen));

    // A refusal changes neither the options in memory nor the file, and the edits keep what was
    // typed.
    if (!Meldung.isEmpty()) {
        QCOMPARE(Meldungen, QStringList{Meldung});
        QCOMPARE(Ort_Gezeigt, Voll(Ort_Danach));
        QCOMPARE(Netz_Gezeigt, Voll(Netz_Danach));
        QCOMPARE(Optionen.Spielstand_Ort, Vorher.Spielstand_Ort);
        QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, Vorher.Spielstand_Ort_Netzwerk);
        QCOMPARE(Stand_Lesen(Optionen_Dateiname), Datei_Vorher);
        return;
    }
    QCOMPARE(Meldungen, QStringList());
    QCOMPARE(Optionen.Spielstand_Ort, Voll(Ort_Danach));
    QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, Voll(Netz_Danach));
    const TOptionen_Datei Datei = Optionen_Datei_Lesen(Stand_Lesen(Optionen_Dateiname).Inhalt);
    const auto Gespeichert = [&](const QString& Text, const QByteArray& Bytes) {
        // Without given bytes the text is plain ASCII and toLatin1() is enough. Otherwise the
        // current directory is encoded as the system names it and the given bytes follow.
        return Bytes.isEmpty() ? Voll(Text).toLatin1() : QFile::encodeName(Hier_Ort()) + Bytes;
    };
    QCOMPARE(Datei.Ort, Gespeichert(Ort_Danach, Ort_Bytes));
    QCOMPARE(Datei.Netz, Gespeichert(Netz_Danach, Netz_Bytes));
    QCOMPARE(Datei.Zeit, Dos_Zeit_Der_Datei(Optionen_Dateiname));
}

// A confirmed change applies to the game in progress, from its next move on.
void TOptionen_Test::OK_Spielstand_Ziel()
{
    QVERIFY(Programm_Bereit());
    QVERIFY(QDir().mkpath(QStringLiteral("neu")));
    const QString Neu = Hier() + "/neu/";

    // The second directory is only there because OK refuses an empty one; the game saved below
    // uses the first.
    QVERIFY(Optionen_Oeffnen([&](TDialog_Helfer& Helfer) { Helfer.Aktion(OK_Mit(Neu, Hier())); }));
    Taste_Druecken(4);
    const QByteArray Zug = Stand_Lesen(Neu + Spielstand_Normal).Inhalt;
    QCOMPARE(Zug.size(), 48);
    // Behind 4 leading bytes the cells come column by column, six to each. Column 4 begins at 4 +
    // 3 * 6 = 22, and its cell 5, the lowest, is byte 27. The test needs this column to be empty
    // at first.
    QCOMPARE(Zug.at(4 + 3 * 6 + 5), 'X');
    QCOMPARE(Stand_Lesen(Spielstand_Normal), TStand());

    QVERIFY(Optionen_Oeffnen([&](TDialog_Helfer& Helfer) { Helfer.Aktion(OK_Mit(Hier(), Hier())); }));
    Taste_Druecken(4);
    // The second piece in column 4 lies on top of the first, one cell earlier: byte 26.
    QCOMPARE(Stand_Lesen(Spielstand_Normal).Inhalt.at(4 + 3 * 6 + 4), 'O');
    // The earlier file stays as the first move left it; changing the directory neither moves nor
    // updates it.
    QCOMPARE(Stand_Lesen(Neu + Spielstand_Normal).Inhalt, Zug);
}

// A failed write is reported, yet the dialog closes and the new directories
// hold for the rest of the run.
void TOptionen_Test::OK_Schreibfehler()
{
    QVERIFY(Programm_Bereit());
    QVERIFY(QDir().mkpath(QStringLiteral("neu")));
    // The file exists because the silent start wrote the defaults. Its place is taken by a
    // directory, as in the start-up row "Ordner", so that the file cannot be created.
    QVERIFY(QFile::remove(Optionen_Dateiname));
    QVERIFY(QDir().mkdir(Optionen_Dateiname));

    QStringList Meldungen;
    QVERIFY(Optionen_Oeffnen(
        [&](TDialog_Helfer& Helfer) {
            // The steps are chained: OK_Mit confirms the dialog, and the button step then answers
            // the error message. No further step follows, because the dialog must close by itself.
            Helfer.Aktion(OK_Mit(Hier() + "/neu", Hier() + "/neu")).Knopf(QStringLiteral("OK"));
        },
        &Meldungen));
    QCOMPARE(Meldungen, QStringList{"Fehler|Die Optionen-Datei konnte nicht erstellt werden!"});
    QCOMPARE(Optionen.Spielstand_Ort, Hier() + "/neu/");
    QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, Hier() + "/neu/");
    // The move shows that the directories are in use, not merely stored in Optionen.
    Taste_Druecken(1);
    QCOMPARE(Stand_Lesen(Hier() + "/neu/" + Spielstand_Normal).Inhalt.size(), 48);
}

// What is done in the file dialog: accept a name in an existing folder, cancel, or try a folder
// that does not exist.
enum class TWahl { Datei_Im_Ordner, Abbrechen, Ordner_Fehlt };

void TOptionen_Test::Durchsuchen_data()
{
    QTest::addColumn<bool>("Netzwerk");
    QTest::addColumn<TWahl>("Wahl");

    // Both browse buttons go through the same cases, each of which also checks that the other edit
    // is left alone.
    for (const bool Netzwerk : {false, true}) {
        const char* Knopf = Netzwerk ? "Netzwerk_" : "Standard_";
        QTest::addRow("%sDatei", Knopf) << Netzwerk << TWahl::Datei_Im_Ordner;
        QTest::addRow("%sAbbrechen", Knopf) << Netzwerk << TWahl::Abbrechen;
        QTest::addRow("%sOrdner_fehlt", Knopf) << Netzwerk << TWahl::Ordner_Fehlt;
    }
}

// Drives the real file dialog as a user would: a name typed into its field
// and its accept button, or its cancel button.
void TOptionen_Test::Durchsuchen()
{
    QFETCH(bool, Netzwerk);
    QFETCH(TWahl, Wahl);
    QVERIFY(Programm_Bereit());
    QVERIFY(QDir().mkpath(QStringLiteral("start")));
    QVERIFY(QDir().mkpath(QStringLiteral("ziel")));
    // An existing file must not bring up an overwrite question.
    Datei_Schreiben(QStringLiteral("ziel/Spielstand.sav"), "alt", std::time(nullptr) - 100);
    if (QTest::currentTestFailed())
        return;
    // The file was stamped 100 seconds back, so writing to it would show in its time even with
    // equal bytes.
    const TStand Ziel_Vorher = Stand_Lesen(QStringLiteral("ziel/Spielstand.sav"));

    QLineEdit* const Edit = Netzwerk ? Optionen_Fenster->Spielstand_Ort_Netzwerk_Edit
                                     : Optionen_Fenster->Spielstand_Ort_Edit;
    QLineEdit* const Anderes = Netzwerk ? Optionen_Fenster->Spielstand_Ort_Edit
                                        : Optionen_Fenster->Spielstand_Ort_Netzwerk_Edit;
    QPushButton* const Knopf = Netzwerk ? Optionen_Fenster->Spielstand_Suchen_Netzwerk_Button
                                        : Optionen_Fenster->Spielstand_Suchen_Button;
    const QString Start = Hier() + "/start/";
    const QString Verzeichnis_Vorher = Hier();
    const TOptionen Vorher = Optionen;
    const TStand Datei_Vorher = Stand_Lesen(Optionen_Dateiname);

    // Set and checked as proof that a file dialog came. After the steps it must not be
    // dereferenced, as the dialog may be gone.
    QFileDialog* Gezeigt = nullptr;
    QString Titel, Ordner, Name, Suffix;
    QStringList Filter;
    // The initial values are the opposite of what is expected, so a step that did not run cannot
    // pass the checks.
    bool Ueberschreiben_Fragen = true, Speichern = false, Blieb_Offen = false;
    QString Edit_Danach, Anderes_Danach, Warnung;
    QWidget* Zurueck = nullptr;

    QStringList Meldungen;
    const auto Schritte = [&](TDialog_Helfer& Helfer) {
        Helfer.Aktion([&](QWidget*) {
            Edit->setText(Start);
            Spaeter_Klicken(Knopf);
        });
        Helfer.Aktion([&](QWidget* Fenster) {
            Gezeigt = qobject_cast<QFileDialog*>(Fenster);
            // If another window comes, it is closed and the test goes on, to fail below at
            // QVERIFY(Gezeigt).
            if (!Gezeigt) {
                Fenster->close();
                return;
            }
            Titel = Gezeigt->windowTitle();
            Ordner = Gezeigt->directory().absolutePath();
            // "fileNameEdit" and "buttonBox" are the object names inside Qt's own dialog; a native
            // dialog has no such children.
            auto* Name_Edit = Gezeigt->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            Name = Name_Edit->text();
            Suffix = Gezeigt->defaultSuffix();
            Filter = Gezeigt->nameFilters();
            Ueberschreiben_Fragen = !Gezeigt->testOption(QFileDialog::DontConfirmOverwrite);
            Speichern = Gezeigt->acceptMode() == QFileDialog::AcceptSave;
            auto* Knoepfe = Gezeigt->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QAbstractButton* Annehmen = nullptr;
            QAbstractButton* Verwerfen = nullptr;
            // The buttons are found by role, since their texts depend on the translation.
            for (QAbstractButton* Eintrag : Knoepfe->buttons()) {
                if (Knoepfe->buttonRole(Eintrag) == QDialogButtonBox::AcceptRole)
                    Annehmen = Eintrag;
                if (Knoepfe->buttonRole(Eintrag) == QDialogButtonBox::RejectRole)
                    Verwerfen = Eintrag;
            }
            switch (Wahl) {
            case TWahl::Datei_Im_Ordner:
                Name_Edit->setText(Hier() + "/ziel/Spielstand.sav");
                Annehmen->click();
                break;
            case TWahl::Abbrechen:
                // A valid name is typed before cancelling too, so that a dialog which took it over
                // anyway would be noticed.
                Name_Edit->setText(Hier() + "/ziel/Spielstand.sav");
                Verwerfen->click();
                break;
            case TWahl::Ordner_Fehlt:
                Name_Edit->setText(Hier() + "/fehlt/Spielstand.sav");
                // The warning over the file dialog is answered from its own
                // event loop.
                QTimer::singleShot(0, [&] {
                    if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                        Warnung = Box->windowTitle() + "|" + Box->text();
                        Knopf_Druecken(Box, QStringLiteral("OK"));
                    }
                });
                // The click returns only after the warning has been answered, so the answer had to
                // be queued before it. Then the dialog is checked for being still open and finally
                // cancelled.
                Annehmen->click();
                Blieb_Offen = Gezeigt->isVisible();
                Verwerfen->click();
                break;
            }
        });
        // After the file dialog the options dialog must be the active window again. It is closed
        // without OK, so nothing chosen may reach Optionen.
        Helfer.Aktion([&](QWidget* Fenster) {
            Zurueck = Fenster;
            Edit_Danach = Edit->text();
            Anderes_Danach = Anderes->text();
            Fenster->close();
        });
    };
    QVERIFY(Optionen_Oeffnen(Schritte, &Meldungen));

    QVERIFY(Gezeigt);
    QCOMPARE(Titel, Netzwerk ? QStringLiteral("Speicherort für Spielstände im Netzwerk suchen...")
                             : QStringLiteral("Speicherort für Spielstände suchen..."));
    // The file dialog opens in the folder written in the edit, not in the stored one.
    QCOMPARE(Ordner, Hier() + "/start");
    QCOMPARE(Name, QStringLiteral("Spielstand"));
    QCOMPARE(Suffix, QStringLiteral("sav"));
    QCOMPARE(Filter, QStringList{QStringLiteral("Spielstand (*.sav)")});
    QVERIFY(Speichern);
    QVERIFY(!Ueberschreiben_Fragen);

    QCOMPARE(Meldungen, QStringList());
    // A missing folder is named in a warning over the file dialog, which
    // stays open.
    const QString Warnung_Ordner = Titel + "|" + Hier() + "/fehlt\nDas Verzeichnis konnte nicht gefunden werden.\n"
                                 + "Stellen Sie sicher, dass der Verzeichnisname richtig ist.";
    QCOMPARE(Warnung, Wahl == TWahl::Ordner_Fehlt ? Warnung_Ordner : QString());
    QCOMPARE(Zurueck, Optionen_Fenster);
    // Only the folder of the chosen name is taken, with a separator at the end; without a choice
    // the edit keeps its text.
    QCOMPARE(Edit_Danach, Wahl == TWahl::Datei_Im_Ordner ? Hier() + "/ziel/" : Start);
    // The other edit still shows what the opening put in, the stored directory.
    QCOMPARE(Anderes_Danach, Netzwerk ? Vorher.Spielstand_Ort : Vorher.Spielstand_Ort_Netzwerk);
    if (Wahl == TWahl::Ordner_Fehlt)
        QVERIFY(Blieb_Offen);

    // Browsing through folders must not move the current directory, on which all relative names
    // depend.
    QCOMPARE(Hier(), Verzeichnis_Vorher);
    QCOMPARE(Stand_Lesen(QStringLiteral("ziel/Spielstand.sav")), Ziel_Vorher);
    QVERIFY(!QFileInfo::exists(QStringLiteral("fehlt")));
    QCOMPARE(Optionen.Spielstand_Ort, Vorher.Spielstand_Ort);
    QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, Vorher.Spielstand_Ort_Netzwerk);
    QCOMPARE(Stand_Lesen(Optionen_Dateiname), Datei_Vorher);
}

namespace {

// Finds a button independent of its text; nullptr if no button has the role.
QAbstractButton* Datei_Dialog_Knopf(QFileDialog* Dialog, QDialogButtonBox::ButtonRole Rolle)
{
    auto* const Knoepfe = Dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (QAbstractButton* Knopf : Knoepfe->buttons())
        if (Knoepfe->buttonRole(Knopf) == Rolle)
            return Knopf;
    return nullptr;
}

QLineEdit* Datei_Name_Edit(QFileDialog* Dialog)
{
    return Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

}

// The file dialog's name field shows "Spielstand" at first and afterwards the
// last name chosen with either button, never a name typed and cancelled, and
// never with a folder in front: the folder shown is the folder taken. The
// steps follow one another in one run; "%1" stands for the current directory.
void TOptionen_Test::Dateiname_Merken()
{
    QVERIFY(Programm_Bereit());
    for (const char* Ordner : {"start", "ziel", "anders"})
        QVERIFY(QDir().mkpath(QString::fromLatin1(Ordner)));
    // One search in the file dialog: which button opens it, what is entered and how it ends, and
    // what must be seen before and after.
    struct TSuche {
        // True for the browse button of the network directory, false for the other.
        bool Netzwerk;
        // The name that must stand in the field when the dialog opens.
        QString Name_Gezeigt;
        QString Eingabe; // empty: the name shown is kept
        bool Annehmen;
        // The text of the edit belonging to the button once the file dialog is closed.
        QString Edit_Danach;
    };
    // "getippt" is cancelled, so the second search still shows "Spielstand". It accepts
    // "Gewaehlt", which the third one shows with its suffix although the other button opens it.
    // The fourth keeps that name and gets "%1/ziel/", not "%1/anders/", where the name was first
    // chosen. "Kurz.sav" has no folder, so the fifth gets the folder shown, "%1/start/".
    const TSuche Suchen[] = {
        {false, "Spielstand", "getippt", false, "%1/start/"},
        {true, "Spielstand", "%1/anders/Gewaehlt", true, "%1/anders/"},
        {false, "Gewaehlt.sav", "%1/ziel/Verworfen.sav", false, "%1/start/"},
        {true, "Gewaehlt.sav", "", true, "%1/ziel/"},
        {false, "Gewaehlt.sav", "Kurz.sav", true, "%1/start/"},
        {true, "Kurz.sav", "", false, "%1/ziel/"},
    };
    const auto Voll = [](QString Text) { return Text.replace(QStringLiteral("%1"), Hier()); };
    for (const TSuche& Suche : Suchen) {
        // Labels the failure messages, as the searches are no rows of their own that Qt Test could
        // name.
        const QString Fall = QStringLiteral("%1 %2").arg(Suche.Netzwerk ? "Netzwerk" : "Standard", Suche.Eingabe);
        QLineEdit* const Edit = Suche.Netzwerk ? Optionen_Fenster->Spielstand_Ort_Netzwerk_Edit
                                               : Optionen_Fenster->Spielstand_Ort_Edit;
        QPushButton* const Knopf = Suche.Netzwerk ? Optionen_Fenster->Spielstand_Suchen_Netzwerk_Button
                                                  : Optionen_Fenster->Spielstand_Suchen_Button;
        QString Name, Ordner, Edit_Danach;
        QVERIFY(Optionen_Oeffnen([&](TDialog_Helfer& Helfer) {
            Helfer.Aktion([&](QWidget*) {
                // Both edits are set anew for each search, so the folder shown depends on the
                // button alone and not on the search before.
                Optionen_Fenster->Spielstand_Ort_Edit->setText(Hier() + "/start/");
                Optionen_Fenster->Spielstand_Ort_Netzwerk_Edit->setText(Hier() + "/ziel/");
                Spaeter_Klicken(Knopf);
            });
            Helfer.Aktion([&](QWidget* Fenster) {
                auto* const Dialog = qobject_cast<QFileDialog*>(Fenster);
                if (!Dialog) {
                    Fenster->close();
                    return;
                }
                Name = Datei_Name_Edit(Dialog)->text();
                Ordner = Dialog->directory().absolutePath();
                // Pressed at once: the file dialog's model, filled in the
                // background, may otherwise select a file in between.
                if (!Suche.Eingabe.isEmpty())
                    Datei_Name_Edit(Dialog)->setText(Voll(Suche.Eingabe));
                Datei_Dialog_Knopf(Dialog, Suche.Annehmen ? QDialogButtonBox::AcceptRole : QDialogButtonBox::RejectRole)
                    ->click();
            });
            Helfer.Aktion([&](QWidget* Fenster) {
                Edit_Danach = Edit->text();
                Fenster->close();
            });
        }));
        // A failure ends the whole test, which is right here: the later searches build on the
        // names chosen earlier.
        QVERIFY2(Name == Suche.Name_Gezeigt, qPrintable(Fall + ": " + Name));
        QVERIFY2(Ordner == (Suche.Netzwerk ? Hier() + "/ziel" : Hier() + "/start"), qPrintable(Fall + ": " + Ordner));
        QVERIFY2(Edit_Danach == Voll(Suche.Edit_Danach), qPrintable(Fall + ": " + Edit_Danach));
    }
}

// Why the options file cannot hold the current directory: a letter outside Windows-1252, or more
// than 255 bytes.
enum class TUnpassend { Nicht_1252, Zu_Lang };
// What is changed before OK: nothing, the separator removed from the first edit, another directory
// in the network edit, or a subfolder in the first edit.
enum class TEdits { Unveraendert, Ohne_Trenner, Netz_Anders, Ort_Unterordner };

void TOptionen_Test::Standard_Unpassend_data()
{
    QTest::addColumn<TUnpassend>("Verzeichnis");
    QTest::addColumn<TEdits>("Edits");
    QTest::addColumn<bool>("Angenommen");

    QTest::newRow("Ж, unverändert") << TUnpassend::Nicht_1252 << TEdits::Unveraendert << true;
    QTest::newRow("lang, unverändert") << TUnpassend::Zu_Lang << TEdits::Unveraendert << true;
    // The current directory without its separator still counts as the proposal.
    QTest::newRow("Ж, ohne Trenner") << TUnpassend::Nicht_1252 << TEdits::Ohne_Trenner << true;
    QTest::newRow("lang, Netz anders") << TUnpassend::Zu_Lang << TEdits::Netz_Anders << true;
    // Only the proposal itself stands for the current directory.
    QTest::newRow("Ж, Unterordner") << TUnpassend::Nicht_1252 << TEdits::Ort_Unterordner << false;
}

// Started in a directory that the options file cannot hold, the start-up
// stores both directories empty and the dialog proposes the current
// directory: OK with that proposal stores it empty again instead of refusing
// it.
void TOptionen_Test::Standard_Unpassend()
{
    QFETCH(TUnpassend, Verzeichnis);
    QFETCH(TEdits, Edits);
    QFETCH(bool, Angenommen);
    QVERIFY(Programm_Bereit());
    const QString Basis = Hier();
    // For the long case the two names add up with the base to 250 - n + n plus 20 and three
    // separators, so Hier_Ort() has 273 characters for any base length n. Two levels are used
    // because a single file name may not be that long.
    const QString Name = Verzeichnis == TUnpassend::Nicht_1252
                           ? QStringLiteral("Ж")
                           : QString(250 - int(Basis.size()), QLatin1Char('l')) + "/" + QString(20, QLatin1Char('m'));
    // The subfolder really exists, so the row "Ж, Unterordner" is refused for its path and not
    // because the folder is missing.
    QVERIFY(QDir().mkpath(Name + "/unter"));
    QVERIFY(QDir::setCurrent(Name));
    // Returns to the old directory on every way out, also when a failing check leaves the function
    // early.
    const auto Zurueck = qScopeGuard([&] { QDir::setCurrent(Basis); });
    QVERIFY(!Ort_Passt(Hier_Ort()));
    // The program was already started in the base directory, so the defaults are set again from
    // here, in the directory under test.
    Optionen_Standard();
    QCOMPARE(Optionen.Spielstand_Ort, QString());
    QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, QString());

    QString Ort_Gezeigt, Netz_Gezeigt;
    QStringList Meldungen;
    QVERIFY(Optionen_Oeffnen(
        [&](TDialog_Helfer& Helfer) {
            Helfer.Aktion([&](QWidget*) {
                Ort_Gezeigt = Optionen_Fenster->Spielstand_Ort_Edit->text();
                Netz_Gezeigt = Optionen_Fenster->Spielstand_Ort_Netzwerk_Edit->text();
                if (Edits == TEdits::Ohne_Trenner)
                    Optionen_Fenster->Spielstand_Ort_Edit->setText(Hier());
                if (Edits == TEdits::Netz_Anders)
                    Optionen_Fenster->Spielstand_Ort_Netzwerk_Edit->setText(Basis);
                if (Edits == TEdits::Ort_Unterordner)
                    Optionen_Fenster->Spielstand_Ort_Edit->setText(Hier_Ort() + "unter/");
                Spaeter_Klicken(Optionen_Fenster->OK_Button);
            });
            // Only a refusal brings the message and then the options dialog once more, which has
            // to be cancelled.
            if (!Angenommen)
                Helfer.Knopf(QStringLiteral("OK")).Aktion([](QWidget* Fenster) {
                    Spaeter_Klicken(static_cast<TOptionen_Fenster*>(Fenster)->Cancel_Button);
                });
        },
        &Meldungen));
    QCOMPARE(Ort_Gezeigt, Hier_Ort());
    QCOMPARE(Netz_Gezeigt, Hier_Ort());

    const TOptionen_Datei Datei = Optionen_Datei_Lesen(Stand_Lesen(Optionen_Dateiname).Inhalt);
    if (!Angenommen) {
        QCOMPARE(Meldungen, QStringList{Meldung_Falsch});
        QCOMPARE(Optionen.Spielstand_Ort, QString());
        return;
    }
    // Each directory is treated on its own: the network one is stored with its separator when it
    // was changed, while the first stays empty.
    const QString Netz = Edits == TEdits::Netz_Anders ? Basis + "/" : QString();
    QCOMPARE(Meldungen, QStringList());
    // Tells a real acceptance from a dialog that the guard had to reject.
    QCOMPARE(Optionen_Fenster->result(), int(QDialog::Accepted));
    QCOMPARE(Optionen.Spielstand_Ort, QString());
    QCOMPARE(Optionen.Spielstand_Ort_Netzwerk, Netz);
    // An empty directory is stored with length byte 0.
    QCOMPARE(Datei.Ort, QByteArray());
    QCOMPARE(Datei.Netz, QFile::encodeName(Netz));
    QCOMPARE(Datei.Zeit, Dos_Zeit_Der_Datei(Optionen_Dateiname));

    // Games are then saved in the current directory.
    Taste_Druecken(2);
    QCOMPARE(Stand_Lesen(Spielstand_Normal).Inhalt.size(), 48);
}

// Qt's own texts are German whatever the locale: the file dialog and the
// context menu of the edits.
void TOptionen_Test::Qt_Deutsch()
{
    QVERIFY(Programm_Bereit());
    QStringList Menue;
    // Separators are left out, and the part of a text behind a tab, the keyboard shortcut, is cut
    // off. Only the words are compared, with the "&" of the access key.
    for (const QAction* Eintrag : Optionen_Fenster->Spielstand_Ort_Edit->createStandardContextMenu()->actions())
        if (!Eintrag->isSeparator())
            Menue << Eintrag->text().section('\t', 0, 0);
    QCOMPARE(Menue.first(), QStringLiteral("&Rückgängig"));
    QCOMPARE(Menue.last(), QStringLiteral("Alles auswählen"));

    QStringList Texte;
    QVERIFY(Optionen_Oeffnen([&](TDialog_Helfer& Helfer) {
        Helfer.Aktion([](QWidget*) { Spaeter_Klicken(Optionen_Fenster->Spielstand_Suchen_Button); });
        Helfer.Aktion([&](QWidget* Fenster) {
            auto* const Dialog = qobject_cast<QFileDialog*>(Fenster);
            if (!Dialog) {
                Fenster->close();
                return;
            }
            // The labels are found by their object names in Qt's dialog, which do not depend on
            // the language.
            for (const char* Name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                Texte << Dialog->findChild<QLabel*>(QString::fromLatin1(Name))->text();
            Texte << Datei_Dialog_Knopf(Dialog, QDialogButtonBox::AcceptRole)->text()
                  << Datei_Dialog_Knopf(Dialog, QDialogButtonBox::RejectRole)->text();
            Dialog->reject();
        });
        // Rejecting the file dialog leads back to the options dialog, and this step closes it.
        Helfer.Aktion([](QWidget* Fenster) { Fenster->close(); });
    }));
    QCOMPARE(Texte, (QStringList{"Suchen in:", "Datei&name:", "Dateien des Typs:", "S&peichern", "Abbrechen"}));
}

// The file dialog is Qt's own, also where the desktop's platform theme has a
// dialog of its own, and its list is German whatever the system's locale:
// sizes and dates in German forms, saved games named "Spielstand", not after
// another program's files that the MIME database knows by ".sav". Run once
// more under other locales and themes (tests/suchen_dialog.cmake).
void TOptionen_Test::Datei_Liste_Deutsch()
{
    QVERIFY(Programm_Bereit());
    QVERIFY(QDir().mkpath(QStringLiteral("liste/Ordner")));
    std::tm Heiligabend{};
    // tm counts years from 1900 and months from 0, so 126 and 11 mean December 2026.
    Heiligabend.tm_year = 2026 - 1900;
    Heiligabend.tm_mon = 11;
    Heiligabend.tm_mday = 24;
    Heiligabend.tm_hour = 18;
    Heiligabend.tm_min = 30;
    // Lets mktime decide about summer time. The time is local, like the one the list shows.
    Heiligabend.tm_isdst = -1;
    const std::time_t Zeit = std::mktime(&Heiligabend);
    Datei_Schreiben(QStringLiteral("liste/KR - Spielstand - Normal.sav"), QByteArray(48, ' '), Zeit);
    // 3000 / 1024 is 2.93, so the size column must show "2,93 KiB" with a decimal comma.
    Datei_Schreiben(QStringLiteral("liste/Alt.sav"), QByteArray(3000, ' '), Zeit);
    if (QTest::currentTestFailed())
        return;

    bool Eigener = false;
    QStringList Zeilen;
    QVERIFY(Optionen_Oeffnen([&](TDialog_Helfer& Helfer) {
        Helfer.Aktion([](QWidget*) {
            Optionen_Fenster->Spielstand_Ort_Edit->setText(Hier() + "/liste/");
            Spaeter_Klicken(Optionen_Fenster->Spielstand_Suchen_Button);
        });
        Helfer.Aktion([&](QWidget* Fenster) {
            auto* const Dialog = qobject_cast<QFileDialog*>(Fenster);
            auto* const Liste = Fenster->findChild<QTreeView*>(QStringLiteral("treeView"));
            // Without the list there is nothing to read; the window is closed and QVERIFY(Eigener)
            // fails below.
            if (!Dialog || !Liste) {
                Fenster->close();
                return;
            }
            Eigener = Dialog->testOption(QFileDialog::DontUseNativeDialog) && Liste->isVisible();
            const QAbstractItemModel* const Modell = Liste->model();
            const QModelIndex Ordner = Liste->rootIndex();
            // The folder is read in the background.
            if (!QTest::qWaitFor([&] { return Modell->rowCount(Ordner) == 3; }))
                qWarning("Die Liste zeigt %d Einträge", Modell->rowCount(Ordner));
            // Collects the rows as the model gives them, with the columns name, size, type and
            // date joined by bars.
            for (int Zeile = 0; Zeile < Modell->rowCount(Ordner); ++Zeile) {
                QStringList Spalten;
                for (int Spalte = 0; Spalte < 4; ++Spalte)
                    Spalten << Modell->index(Zeile, Spalte, Ordner).data().toString();
                Zeilen << Spalten.join('|');
            }
            Dialog->reject();
        });
        Helfer.Aktion([](QWidget* Fenster) { Fenster->close(); });
    }));
    QVERIFY(Eigener);
    // Sorted so that the order of the view, which is not the subject here, has no influence.
    Zeilen.sort();
    // The folder has no size, and its time is that of the test run, so it is computed. The German
    // date form is tested by the fixed texts of the two files.
    QCOMPARE(Zeilen, (QStringList{"Alt.sav|2,93 KiB|Spielstand|24.12.26 18:30",
                                  "KR - Spielstand - Normal.sav|48 Bytes|Spielstand|24.12.26 18:30",
                                  "Ordner||Verzeichnis|"
                                      + QLocale().toString(QFileInfo(QStringLiteral("liste/Ordner")).lastModified(),
                                                           QLocale::ShortFormat)}));
}

// The class with Q_OBJECT is defined in a .cpp file, so the code that moc generates for it has to
// be included here, after the class.
KULLERREIHE_FENSTER_TEST(TOptionen_Test)
#include "Optionen_Test.moc"
