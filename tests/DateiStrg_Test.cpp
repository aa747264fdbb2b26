#include "Fenster_Hilfen.h"

#include "DateiStrg_Unit.h"
#include "kern/Dateidienste.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

struct TBox {
    QString Titel;
    QString Text;
    QStringList Knoepfe;
    int Fehler_Offen = -1;
};

// Answers the one box the call opens with OK and tells what it showed.
QList<TBox> Boxen_Bei(const std::function<void()>& Aufruf)
{
    QList<TBox> Boxen;
    TDialog_Helfer Helfer;
    Helfer.Aktion([&](QWidget* Fenster) {
        TBox Box;
        Box.Titel = Fenster->windowTitle();
        Box.Fehler_Offen = int(Fehler);
        if (auto* Meldebox = qobject_cast<QMessageBox*>(Fenster)) {
            Box.Text = Meldebox->text();
            for (QAbstractButton* Knopf : Meldebox->buttons())
                Box.Knoepfe << Knopf->text();
        }
        Boxen << Box;
        Knopf_Druecken(Fenster, QStringLiteral("OK"));
    });
    Aufruf();
    return Boxen;
}

QStringList Texte_Von(const QList<TBox>& Boxen)
{
    QStringList Texte;
    for (const TBox& Box : Boxen)
        Texte << Box.Text;
    return Texte;
}

// A game record byte for byte: stamp, board column after column, player to
// move, mode.
QByteArray Spielstand_Bytes(int32_t Zeit, const QByteArray& Feld, char AmZug, uint8_t SpielArt)
{
    QByteArray Bytes(4, '\0');
    qToLittleEndian(Zeit, Bytes.data());
    return Bytes + Feld + AmZug + char(SpielArt);
}

QByteArray Aktuelle_Bytes()
{
    return Spielstand_Bytes(Spielstand.Zeit, QByteArray(Spielstand.Feld.data(), 42), Spielstand.AmZug,
                            Spielstand.SpielArt);
}

const QByteArray Gueltiges_Feld = QByteArray(5, ' ') + 'X' + QByteArray(5, ' ') + 'O' + QByteArray(30, ' ');

#ifndef _WIN32
// Runs the call in a child process and tells what the child printed, or an
// empty text when it did not end through abort(). A debug build's stops are
// watched so on Linux only.
[[maybe_unused]] QByteArray Abbruch_Bei(const std::function<void()>& Aufruf)
{
    int Rohr[2];
    if (::pipe(Rohr) != 0)
        return {};
    const pid_t Kind = ::fork();
    if (Kind == 0) {
        ::dup2(Rohr[1], STDOUT_FILENO);
        ::dup2(Rohr[1], STDERR_FILENO);
        Aufruf();
        ::_exit(0);
    }
    ::close(Rohr[1]);
    QByteArray Ausgabe;
    char Puffer[512];
    for (ssize_t n; (n = ::read(Rohr[0], Puffer, sizeof Puffer)) > 0;)
        Ausgabe.append(Puffer, n);
    ::close(Rohr[0]);
    int Status = 0;
    if (Kind < 0 || ::waitpid(Kind, &Status, 0) != Kind || !WIFSIGNALED(Status) || WTERMSIG(Status) != SIGABRT)
        return {};
    return Ausgabe.isEmpty() ? QByteArray("(nichts)") : Ausgabe;
}
#endif

}

class TDateiStrg_Test : public QObject {
    Q_OBJECT

private slots:
    void Fehlermeldungen();
    void Meldung_Information();
    void Unmoeglicher_Spielstand();
    void Speichern_Ohne_Verzeichnis();
    void Ordner_Ausserhalb_Von_Ascii_data();
    void Ordner_Ausserhalb_Von_Ascii();
    void Unmoegliche_Faelle();
};

void TDateiStrg_Test::Fehlermeldungen()
{
    const QString Optionen_Datei = QStringLiteral("Optionen-Datei");
    const QString Spielstand_Datei = QStringLiteral("Spielstand-Datei");
    struct TFall {
        TFehler_Code Code;
        QString Anfang;
        QString Ende;
    };
    const TFall Faelle[] = {
        {TFehler_Code::Erstellen, "Die ", " konnte nicht erstellt werden!"},
        {TFehler_Code::Oeffnen, "Die ", " konnte nicht geöffnet werden!"},
        {TFehler_Code::Schreiben, "Die ", " konnte nicht gespeichert werden!"},
        {TFehler_Code::Lesen, "Die ", " konnte nicht gelesen werden!"},
        {TFehler_Code::Schliessen, "Die ", " konnte nicht geschlossen werden!"},
        {TFehler_Code::Zeit_Setzen, "Die Zeit der ", " konnte nicht geändert werden!"},
        {TFehler_Code::Geaendert, "Die ", " wurde geändert!"},
    };
    // Kind 1 is the options file, every other kind a game file.
    const QPair<TDatei_Art, QString> Arten[] = {
        {TDatei_Art::Optionen, Optionen_Datei}, {TDatei_Art::Spielstand, Spielstand_Datei},
        {TDatei_Art(0), Spielstand_Datei},      {TDatei_Art(3), Spielstand_Datei},
        {TDatei_Art(255), Spielstand_Datei},
    };
    for (const auto& [Art, Name] : Arten)
        for (const TFall& Fall : Faelle) {
            const QString Soll = Fall.Anfang + Name + Fall.Ende;
            Fehler = TFehler_Code::Kein;
            const QList<TBox> Boxen = Boxen_Bei([&] { DateiFehler(Art, Fall.Code); });
            QVERIFY2(Boxen.size() == 1, qPrintable(Soll));
            QCOMPARE(Boxen[0].Titel, QStringLiteral("Fehler"));
            QCOMPARE(Boxen[0].Text, Soll);
            QCOMPARE(Boxen[0].Knoepfe, QStringList{"OK"});
            QCOMPARE(Boxen[0].Fehler_Offen, int(Fall.Code));
            QCOMPARE(Fehler, Fall.Code);
        }
}

void TDateiStrg_Test::Meldung_Information()
{
    Fehler = TFehler_Code(6);
    const QString Text = QStringLiteral("Erste Zeile\nzweite Zeile: äöü ß");
    const QList<TBox> Boxen = Boxen_Bei([&] { Meldung(Text); });
    QCOMPARE(Boxen.size(), 1);
    QCOMPARE(Boxen[0].Titel, QStringLiteral("Information"));
    QCOMPARE(Boxen[0].Text, Text);
    QCOMPARE(Boxen[0].Knoepfe, QStringList{"OK"});
    QCOMPARE(Fehler, TFehler_Code::Zeit_Setzen);

    // Esc closes it as well.
    TDialog_Helfer Helfer;
    Helfer.Aktion([](QWidget* Box) { QTest::keyClick(Box, Qt::Key_Escape); });
    Meldung(Text);
    QVERIFY(Helfer.Fertig());
    QCOMPARE(Helfer.Meldungen, QStringList{"Information|" + Text});
}

// A correctly stamped record that this program can never have written is
// refused like an unreadable one, and nothing in memory changes.
void TDateiStrg_Test::Unmoeglicher_Spielstand()
{
    QVERIFY(QDir::current().mkdir(QStringLiteral("Ordner")));
    struct TFall {
        const char* Name;
        int Zelle;
        char Zeichen;
        char AmZug;
        uint8_t SpielArt;
        bool Gueltig;
    };
    // A foreign mark on the board and one in AmZug, a disc above an empty
    // cell and one disc too many for AmZug; which boards a game can leave,
    // the core's test of the rules shows.
    const TFall Faelle[] = {
        {"gültig, Gelb am Zug", -1, 0, 'X', 1, true},
        {"gültig, Rot am Zug, Netzwerk", -1, 0, 'O', 2, true},
        {"gültig, unbekannte Spielart", -1, 0, 'X', 9, true},
        {"kleines x", 0, 'x', 'X', 1, false},
        {"niemand am Zug", -1, 0, ' ', 1, false},
        {"schwebender Stein", 0, 'O', 'X', 2, false},
        {"Gelb zweimal gezogen", 17, 'X', 'X', 2, false},
    };
    const QPair<QString, QString> Orte[] = {
        {QString(), QStringLiteral("KR - Spielstand - Normal.sav")},
        {QStringLiteral("Ordner/"), QStringLiteral("KR - Spielstand - Netzwerk.sav")},
    };
    for (const auto& [Verzeichnis, Dateiname] : Orte)
        for (const TFall& Fall : Faelle) {
            QByteArray Feld = Gueltiges_Feld;
            if (Fall.Zelle >= 0)
                Feld[Fall.Zelle] = Fall.Zeichen;
            // A step ago: a save stamped now in the step of the file it
            // replaces would wait for the next step and stamp that.
            const TZeitstempel Stempel = Zeitstempel_Aus(std::time(nullptr) - 2);
            const QByteArray Datensatz = Spielstand_Bytes(Stempel.Dos, Feld, Fall.AmZug, Fall.SpielArt);
            QCOMPARE(Datensatz.size(), 48);
            QCOMPARE(Datensatz_Schreiben(Pfad_Kodieren(Verzeichnis + Dateiname),
                                         std::span(reinterpret_cast<const uint8_t*>(Datensatz.constData()), 48),
                                         Stempel.Dateizeit)
                         .Code,
                     TFehler_Code::Kein);

            Spielstand.Zeit = 12345;
            Spielstand.Feld.fill('O');
            Spielstand.AmZug = 'O';
            Spielstand.SpielArt = 2;
            const QByteArray Vorher = Aktuelle_Bytes();
            Fehler = TFehler_Code(8);
            const QList<TBox> Boxen = Boxen_Bei([&] { Spielstand_Laden(Verzeichnis, Dateiname); });
            if (Fall.Gueltig) {
                QVERIFY2(Boxen.isEmpty(), Fall.Name);
                QVERIFY2(Fehler == TFehler_Code::Kein, Fall.Name);
                QVERIFY2(Aktuelle_Bytes() == Datensatz, Fall.Name);
            } else {
                QVERIFY2(Boxen.size() == 1, Fall.Name);
                QCOMPARE(Boxen[0].Titel, QStringLiteral("Fehler"));
                QCOMPARE(Boxen[0].Text, QStringLiteral("Die Spielstand-Datei konnte nicht gelesen werden!"));
                QCOMPARE(Boxen[0].Fehler_Offen, 4);
                QVERIFY2(Fehler == TFehler_Code::Lesen, Fall.Name);
                QVERIFY2(Aktuelle_Bytes() == Vorher, Fall.Name);
            }
        }
}

// An empty directory means the current one: the bare file name is written
// there, and read back from there.
void TDateiStrg_Test::Speichern_Ohne_Verzeichnis()
{
    const QString Name = QStringLiteral("KR - Spielstand - Normal.sav");
    Spielstand.Feld.fill(' ');
    Spielstand.Feld[5] = 'X';
    Spielstand.Feld[11] = 'O';
    Spielstand.AmZug = 'X';
    Spielstand.SpielArt = 1;
    Fehler = TFehler_Code(3);
    const QList<TBox> Boxen = Boxen_Bei([&] { Spielstand_Speichern(QString(), Name); });
    QVERIFY(Boxen.isEmpty());
    QCOMPARE(Fehler, TFehler_Code::Kein);
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{Name});

    QFile Datei(Name);
    QVERIFY(Datei.open(QIODevice::ReadOnly));
    QCOMPARE(Datei.readAll(), Aktuelle_Bytes());
    QCOMPARE(Dos_Zeit_Der_Datei(Name), Spielstand.Zeit);
    QVERIFY(Spielstand.Zeit != 0);

    const QByteArray Geschrieben = Aktuelle_Bytes();
    Spielstand.Feld.fill('O');
    Fehler = TFehler_Code(5);
    QVERIFY(Boxen_Bei([&] { Spielstand_Laden(QString(), Name); }).isEmpty());
    QCOMPARE(Fehler, TFehler_Code::Kein);
    QCOMPARE(Aktuelle_Bytes(), Geschrieben);
}

// Beside each folder stand the folders where a path in another encoding
// would have taken the save: its name in the ANSI code page of Japanese
// Windows (932, which writes "ü" as "u") or Russian Windows (1251), or in
// UTF-8, read as Windows-1252.
void TDateiStrg_Test::Ordner_Ausserhalb_Von_Ascii_data()
{
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QStringList>("Fallen");
    QTest::newRow("Müller") << QStringLiteral("Müller") << QStringList{"Muller", "MÃ¼ller"};
    QTest::newRow("Жуков") << QStringLiteral("Жуков") << QStringList{"Æóêîâ", "Ð–ÑƒÐºÐ¾Ð²"};
    QTest::newRow("日本") << QStringLiteral("日本") << QStringList{"“ú–{", "æ—¥æœ¬"};
}

// A folder whose name is no ASCII, whatever the ANSI code page of Windows
// (KR_CODESEITE names the one the test was started for; Wine takes it from
// the locale): the save goes into that folder and nowhere else, is found
// there, loads, and leaves nothing beside it.
void TDateiStrg_Test::Ordner_Ausserhalb_Von_Ascii()
{
#ifdef _WIN32
    if (const QByteArray Codeseite = qgetenv("KR_CODESEITE"); !Codeseite.isEmpty())
        QCOMPARE(::GetACP(), Codeseite.toUInt());
#endif
    QFETCH(QString, Name);
    QFETCH(QStringList, Fallen);
    const QTemporaryDir Wurzel;
    for (const QString& Ordner : Fallen + QStringList{Name})
        QVERIFY(QDir(Wurzel.path()).mkdir(Ordner));
    const QString Verzeichnis = QDir::toNativeSeparators(Wurzel.filePath(Name)) + QDir::separator();
    Spielstand.Feld.fill(' ');
    Spielstand.Feld[5] = 'X';
    Spielstand.AmZug = 'O';
    Spielstand.SpielArt = 1;
    Fehler = TFehler_Code(3);
    QCOMPARE(Texte_Von(Boxen_Bei([&] { Spielstand_Speichern(Verzeichnis, Spielstand_Normal); })), QStringList());
    QCOMPARE(Fehler, TFehler_Code::Kein);
    const QDir::Filters Alle = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    for (const QString& Falle : Fallen)
        QCOMPARE(QDir(Wurzel.filePath(Falle)).entryList(Alle), QStringList());
    QCOMPARE(QDir(Verzeichnis).entryList(Alle), QStringList{Spielstand_Normal});

    QVERIFY(Verzeichnis_Existiert(Pfad_Kodieren(Verzeichnis)));
    QVERIFY(Datei_Existiert(Pfad_Kodieren(Verzeichnis + Spielstand_Normal)));
    const QByteArray Geschrieben = Aktuelle_Bytes();
    Spielstand.Feld.fill('O');
    QCOMPARE(Texte_Von(Boxen_Bei([&] { Spielstand_Laden(Verzeichnis, Spielstand_Normal); })), QStringList());
    QCOMPARE(Fehler, TFehler_Code::Kein);
    QCOMPARE(Aktuelle_Bytes(), Geschrieben);
}

// Nothing in the program passes a code outside 1 to 7, and the options dialog
// and the defaults refuse a directory that the options file cannot hold. A
// debug build stops at either; a release build shows the code-7 text and
// stores such a directory empty, as it always did.
void TDateiStrg_Test::Unmoegliche_Faelle()
{
    Optionen.Spielstand_Ort = QDir::currentPath() + QStringLiteral("/Ж/");
    Optionen.Spielstand_Ort_Netzwerk = QDir::currentPath() + QStringLiteral("/ä/");
#ifdef QT_NO_DEBUG
    QCOMPARE(DateiFehler_Text(TDatei_Art::Spielstand, TFehler_Code(9)),
             QStringLiteral("Die Spielstand-Datei wurde geändert!"));
    QCOMPARE(DateiFehler_Text(TDatei_Art::Optionen, TFehler_Code::Kein),
             QStringLiteral("Die Optionen-Datei wurde geändert!"));
    QVERIFY(Boxen_Bei([] { Optionen_Speichern(); }).isEmpty());
    QCOMPARE(Fehler, TFehler_Code::Kein);
    QFile Datei(Optionen_Dateiname);
    QVERIFY(Datei.open(QIODevice::ReadOnly));
    const QByteArray Inhalt = Datei.readAll();
    QCOMPARE(Inhalt.size(), 516);
    QCOMPARE(int(Inhalt[4]), 0);
    QCOMPARE(Inhalt.mid(261, uint8_t(Inhalt[260])), QDir::currentPath().toLatin1() + "/\xE4/");
#elif !defined(_WIN32)
    QVERIFY(Abbruch_Bei([] {
                DateiFehler_Text(TDatei_Art::Spielstand, TFehler_Code(9));
            }).contains("Code außerhalb von 1 bis 7"));
    QVERIFY(Abbruch_Bei([] { Optionen_Speichern(); }).contains("Verzeichnis passt nicht in die Optionen-Datei"));
    QVERIFY(!QFile::exists(Optionen_Dateiname));
#endif
}

KULLERREIHE_FENSTER_TEST(TDateiStrg_Test)
#include "DateiStrg_Test.moc"
