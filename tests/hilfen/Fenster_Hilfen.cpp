/*
 * Drives the program's real windows: starts a game through the new-game dialog, plays moves by key
 * or click, and reads the image, labels, globals and save files back for comparison.
 * Fenster_Test_Ausfuehren prepares the process and its directory. Fenster_Anlegen or Spiel_Starten
 * has to come before any helper that goes through Spiel_Fenster, since those use the windows
 * without a check.
 */
#include "Fenster_Hilfen.h"

#include "Bild.h"
#include "DateiStrg_Unit.h"
#include "Kullerreihe_Unit.h"
#include "kern/Satzdatei.h"
#include "NeuesSpiel_Unit.h"
#include "Programm.h"

#include <QAccessible>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <memory>
#include <sys/stat.h>

namespace {

std::unique_ptr<TSpiel_Fenster> Hauptfenster;

}

int Fenster_Test_Ausfuehren(int argc, char** argv, QObject* Test)
{
    return Test_Prozesse_Ausfuehren(argc, argv, *Test, [&] {
        Programm_Einrichten();
        Meldungs_Waechter_Starten();
        QTemporaryDir Verzeichnis;
        QDir::setCurrent(Verzeichnis.path());
        const int Ergebnis = Qt_Test_Ausfuehren(Test, argc, argv);
        // A static is destroyed only after main has ended the QApplication, and widgets must not
        // outlive that, so the windows go here.
        Hauptfenster.reset();
        return Ergebnis;
    });
}

void Fenster_Anlegen()
{
    Hauptfenster = Fenster_Erzeugen();
}

void NeuesSpiel_Waehlen(QWidget* Dialog, bool Netzwerk, bool Rot_Beginnt)
{
    // The cast is not checked at run time: the caller must pass the new-game dialog itself.
    auto* Fenster = static_cast<TNeuesSpiel_Fenster*>(Dialog);
    (Netzwerk ? Fenster->NetzwerkSpiel_Radio : Fenster->StandardSpiel_Radio)->setChecked(true);
    (Rot_Beginnt ? Fenster->SpielerRot_Radio : Fenster->SpielerGelb_Radio)->setChecked(true);
    Fenster->OK_Button->click();
}

void Spiel_Starten(bool Netzwerk, bool Rot_Beginnt)
{
    TDialog_Helfer Helfer;
    // Queued before the window is shown, because the dialog's own event loop blocks and only the
    // helper's timer can answer it then.
    Helfer.Aktion([=](QWidget* Dialog) { NeuesSpiel_Waehlen(Dialog, Netzwerk, Rot_Beginnt); });
    Fenster_Anlegen();
    Spiel_Fenster->show();
    QVERIFY(Helfer.Warten_Bis_Fertig());
    // The queue is already empty while its last step runs, so the dialog may still be closing; the
    // game is ready once no modal widget is left.
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void Taste_Druecken(int Spalte)
{
    QWidget* const Fokus = Spiel_Fenster->focusWidget();
    QTest::keyClick(Fokus ? Fokus : Spiel_Fenster, char('0' + Spalte));
}

void Klicken(int Spalte)
{
    TDialog_Helfer Helfer;
    // If the click opens a box, this step closes it while click() is still waiting, and its text
    // in Meldungen fails the comparison below. If none opens, the step is dropped with the helper.
    Helfer.Knopf(QStringLiteral("OK"));
    Spiel_Fenster->Spalte_Button(Spalte)->click();
    QCOMPARE(Helfer.Meldungen, QStringList());
}

const QImage& Bild()
{
    return Spiel_Fenster->Spielfeld->Bitmap();
}

QColor Mitte(int Spalte, int Zeile)
{
    const QImage& Bild = ::Bild();
    const qreal Verhaeltnis = Bild.devicePixelRatio();
    // Cells lie 31 logical pixels apart with their centre 15 in, scaled to device pixels: column
    // 3, row 5 is (108, 170), at a ratio of 2 it is (216, 340).
    return Bild.pixelColor(int((31 * Spalte + 15) * Verhaeltnis), int((31 * Zeile + 15) * Verhaeltnis));
}

QByteArray Bild_Lesen()
{
    QByteArray Marken;
    // Six rows from the top for each column, so cell (3, 5) is character 3 * 6 + 5 = 23 of 42. A
    // colour that is none of the three gives '?', which matches no mark.
    for (int Spalte = 0; Spalte < 7; ++Spalte)
        for (int Zeile = 0; Zeile < 6; ++Zeile) {
            const QColor Farbe = Mitte(Spalte, Zeile);
            Marken += Farbe == QColor(Qt::yellow) ? 'X'
                    : Farbe == QColor(Qt::red)    ? 'O'
                    : Farbe == QColor(Qt::white)  ? ' '
                                                  : '?';
        }
    return Marken;
}

QByteArray Bild_Hash()
{
    const QImage& Bild = ::Bild();
    // Hashes the raw pixel memory, so the same picture in another format or at another pixel ratio
    // gives another hash.
    return QCryptographicHash::hash(QByteArrayView(Bild.constBits(), Bild.sizeInBytes()), QCryptographicHash::Md5);
}

QByteArray Feld_Text(const TFeld& Feld)
{
    return QByteArray(Feld.data(), qsizetype(Feld.size()));
}

QString Knoepfe_Frei()
{
    QString Frei;
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        Frei += Spiel_Fenster->Spalte_Button(Spalte)->isEnabled() ? '1' : '0';
    return Frei;
}

QStringList Zustand()
{
    // The hash at the end also catches changes away from the disc centres, which Bild_Lesen does
    // not see.
    return {QString::fromLatin1(Feld_Text(Spielstand.Feld)),
            QStringLiteral("Spieler %1").arg(Spieler),
            QStringLiteral("SpielArt %1").arg(SpielArt),
            QStringLiteral("SpielEnde %1").arg(SpielEnde),
            Spiel_Fenster->Spieler_Label->text(),
            Spiel_Fenster->LetzterZug_Label->text(),
            Knoepfe_Frei(),
            QString::fromLatin1(Bild_Hash().toHex())};
}

TSpielstand Spielstand_Jetzt(const TFeld& Feld, char AmZug, uint8_t Art)
{
    return {Dos_Zeit_Jetzt(), Feld, AmZug, Art};
}

void Spielstand_Ablegen(const std::string& Pfad, const TFeld& Feld, char AmZug, uint8_t Art)
{
    QCOMPARE(Spielstand_Datei_Schreiben(Pfad, Spielstand_Jetzt(Feld, AmZug, Art)).Code, TFehler_Code::Kein);
}

QByteArray Datei_Inhalt(const QString& Pfad)
{
    QFile Datei(Pfad);
    return Datei.open(QIODevice::ReadOnly) ? Datei.readAll() : QByteArray();
}

int32_t Dos_Zeit(std::time_t Zeit)
{
    std::tm L{};
#ifdef _WIN32
    localtime_s(&L, &Zeit);
#else
    localtime_r(&Zeit, &L);
#endif
    // tm_year counts from 1900 and the stamp from 1980, tm_mon starts at 0, and seconds are kept
    // in pairs. 17 May 2024, 13:45:31 packs 44, 5, 17, 13, 45 and 15; the odd second is lost. The
    // shifts are unsigned because from 2044 on the year reaches the top bit (64 << 25).
    return int32_t((uint32_t(L.tm_year - 80) << 25) | (uint32_t(L.tm_mon + 1) << 21) | (uint32_t(L.tm_mday) << 16)
                   | (uint32_t(L.tm_hour) << 11) | (uint32_t(L.tm_min) << 5) | uint32_t(L.tm_sec / 2));
}

int32_t Dos_Zeit_Der_Datei(const QString& Pfad)
{
    struct stat Info;
    return ::stat(QFile::encodeName(Pfad).constData(), &Info) == 0 ? Dos_Zeit(Info.st_mtime) : 0;
}

TAnsagen_Hoerer::TAnsagen_Hoerer()
{
    // A filter on the application sees the events of all objects in its thread, so widgets created
    // later are heard too.
    QCoreApplication::instance()->installEventFilter(this);
}

bool TAnsagen_Hoerer::eventFilter(QObject* Objekt, QEvent* Ereignis)
{
    if (Ereignis->type() == QEvent::Show && Objekt->isWidgetType()) {
        QAccessibleInterface* const Zugang = QAccessible::queryAccessibleInterface(Objekt);
        if (Zugang && Zugang->role() == QAccessible::Notification)
            Texte << Zugang->text(QAccessible::Name);
    }
    // Listening only: the event goes on to its widget.
    return false;
}
