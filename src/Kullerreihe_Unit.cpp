#include "Kullerreihe_Unit.h"

#include "Ansage.h"
#include "DateiStrg_Unit.h"
#include "Info_Unit.h"
#include "NeuesSpiel_Unit.h"
#include "Optionen_Unit.h"
#include "Pfeil_Glyphe.h"
#include "Programm.h"
#include "Warten_Unit.h"
#include "kern/Ansage_Texte.h"
#include "kern/Feld_Beschreibung.h"
#include "kern/Spielregeln.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>

TSpiel_Fenster* Spiel_Fenster = nullptr;
char Spieler = 0;
bool SpielEnde = false;
bool ErsterStart = true;

namespace {

const QString Letzter_Zug_Leer = QStringLiteral("Letzter Zug: Spalte -");

// The mark whose colour a disc of that brush shows; any other colour is no disc.
char Marke_Der_Farbe(const QColor& Farbe)
{
    if (Farbe == QColor(Qt::yellow))
        return Gelb;
    if (Farbe == QColor(Qt::red))
        return Rot;
    return Leer;
}

}

TSpiel_Fenster::TSpiel_Fenster()
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                               | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      Spielablauf({Spielstand, Spieler, SpielArt, SpielEnde, Fehler, Warten_Ende}, Dateien, Uhr, *this)
{
}

void TSpiel_Fenster::Erstellen()
{
    setupUi(this);
    Client_Bereich->setFixedSize(Client_Breite, Client_Hoehe);
    // The window takes the size its layout asks for, which follows from the fixed client area, and
    // cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Ansage = new TAnsage(Client_Bereich);
    FormCreate(this);
}

QToolButton* TSpiel_Fenster::Spalte_Button(int Spalte) const
{
    // Columns count from 0 while the button names count from 1, so column 0 is Spalte1_Button.
    // Callers keep the index in range; it is not checked here.
    QToolButton* const Knoepfe[Spalten_Anzahl] = {Spalte1_Button, Spalte2_Button, Spalte3_Button, Spalte4_Button,
                                                  Spalte5_Button, Spalte6_Button, Spalte7_Button};
    return Knoepfe[Spalte];
}

void TSpiel_Fenster::FormCreate(QObject*)
{
    Spalte1_Button->setIcon(Pfeil_Laden());
    for (int Spalte = 1; Spalte < Spalten_Anzahl; ++Spalte)
        Spalte_Button(Spalte)->setIcon(Spalte1_Button->icon());

    Feld_Leeren();

    Spielfeld->Brush_Color(Qt::blue);
    Spielfeld->Pen_Color(Qt::blue);
    Spielfeld->FillRect(0, 0, Feld_Breite, Feld_Hoehe);
    Spielfeld_Aktualisieren(Alle_Spalten, 0);

    if (!Datei_Existiert(Pfad_Kodieren(Optionen_Dateiname)))
        Optionen_Standard();
    if (Datei_Existiert(Pfad_Kodieren(Optionen_Dateiname)))
        Optionen_Laden();
    if (Fehler == TFehler_Code::Geaendert)
        Optionen_Standard();
}

void TSpiel_Fenster::FensterStrgClick()
{
    QObject* const Sender = sender();
    if (Sender == Info1)
        Info_Fenster->exec();
    if (Sender == Optionen1)
        Optionen_Fenster->exec();
    // close() does not end the program directly: it raises closeEvent, which asks first.
    if (Sender == Ende_Button || Sender == Beenden1)
        close();
    if (Sender == NeuesSpiel_Button || Sender == Neu1)
        Neues_Spiel_Starten();
}

void TSpiel_Fenster::FormCloseQuery(QObject*, bool& CanClose)
{
    CanClose = ::Bestaetigung_Erfragen(QStringLiteral("Möchten Sie dieses Spiel wirklich beenden?"));
}

void TSpiel_Fenster::closeEvent(QCloseEvent* Ereignis)
{
    bool CanClose = true;
    FormCloseQuery(this, CanClose);
    Ereignis->setAccepted(CanClose);
}

// In a network game the wait dialog polls the shared file for the partner's
// move, and the flow takes it over once the dialog has closed.
void TSpiel_Fenster::Spalte_ButtonClick()
{
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        if (sender() == Spalte_Button(Spalte) && Spielablauf.Zug(Spalte) == TZug_Folge::Warten) {
            Warten_Fenster->exec();
            Spielablauf.Warten_Beendet();
        }
}

void TSpiel_Fenster::FormKeyPress(QObject*, QChar& Key)
{
    // The null character that keyPressEvent passes for keys that type nothing lies below '1' and
    // ends here. Key '3' gives column 2.
    if (Key < QLatin1Char('1') || Key > QLatin1Char('7'))
        return;
    const int Spalte = Key.unicode() - '1';
    QToolButton* const Knopf = Spalte_Button(Spalte);
    if (Knopf->isEnabled()) {
        // A click and not a direct call, since Spalte_ButtonClick finds its column through
        // sender().
        Knopf->click();
        return;
    }
    // The end of the game outranks a full column. The last case is a locked column with room while
    // no game has ended, as after a failed network wait.
    const TSperre Sperre = SpielEnde                                ? TSperre::Spiel_Ende
                         : Spalte_Ist_Voll(Spielstand.Feld, Spalte) ? TSperre::Spalte_Voll
                                                                    : TSperre::Kein_Spiel;
    Sagen(Sperre_Ansagen(Sperre, Spalte));
}

// Keys that a push button does not use reach the window, so the digits work
// whichever button has the focus. Only a typed character counts: with
// Control, Alt or Meta held a key types none, although X11 still reports the
// key's character as its text.
void TSpiel_Fenster::keyPressEvent(QKeyEvent* Ereignis)
{
    const bool Getippt = !(Ereignis->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                      && !Ereignis->text().isEmpty();
    QChar Key = Getippt ? Ereignis->text().front() : QChar();
    FormKeyPress(this, Key);
    QMainWindow::keyPressEvent(Ereignis);
}

void TSpiel_Fenster::paintEvent(QPaintEvent* Ereignis)
{
    QMainWindow::paintEvent(Ereignis);
    FormPaint(this);
}

// A modal dialog must not run inside a paint event: it opens as soon as the
// first paint is done.
void TSpiel_Fenster::FormPaint(QObject*)
{
    if (!ErsterStart)
        return;
    // Cleared before the call is queued, as another paint event may come first and would queue a
    // second dialog.
    ErsterStart = false;
    SpielEnde = false;
    QMetaObject::invokeMethod(this, &TSpiel_Fenster::Erstes_Spiel_Starten, Qt::QueuedConnection);
}

void TSpiel_Fenster::Erstes_Spiel_Starten()
{
    Programm_Symbol_Vervollstaendigen();
    NeuesSpiel_Fenster->exec();
    if (StartSpieler == Leer) {
        close();
        return;
    }
    Spielablauf.Beginnen(StartSpieler, false);
}

// A cancelled dialog leaves the running game as it was, its mode included.
void TSpiel_Fenster::Neues_Spiel_Starten()
{
    if (!::Bestaetigung_Erfragen(QStringLiteral("Möchten Sie wirklich ein neues Spiel beginnen?")))
        return;
    const uint8_t Bisherige_SpielArt = SpielArt;
    NeuesSpiel_Fenster->exec();
    if (StartSpieler == Leer) {
        SpielArt = Bisherige_SpielArt;
        return;
    }
    Spielablauf.Beginnen(StartSpieler, true);
}

void TSpiel_Fenster::LadenClick()
{
    if (sender() == StandardSpiel1)
        Spielablauf.Laden(TSpielstand_Datei::Normal);
    if (sender() == NetzwerkSpiel1)
        Spielablauf.Laden(TSpielstand_Datei::Netzwerk);
}

void TSpiel_Fenster::Letzter_Zug_Zeigen(std::optional<int> Spalte)
{
    LetzterZug_Label->setText(Spalte ? QStringLiteral("Letzter Zug: Spalte %1").arg(*Spalte + 1) : Letzter_Zug_Leer);
}

void TSpiel_Fenster::Spieler_Zeigen(char Zeichen)
{
    Spieler_Label->setText(Zeichen == Gelb ? QStringLiteral("Spieler: Gelb") : QStringLiteral("Spieler: Rot"));
}

void TSpiel_Fenster::Spalten_Freigeben(bool Frei)
{
    Spalte_Button_Enabled(Frei);
}

void TSpiel_Fenster::Spalte_Sperren(int Spalte)
{
    SpalteVoll(uint8_t(Spalte));
}

void TSpiel_Fenster::Zelle_Zeichnen(int Spalte, int Zeile)
{
    Spielfeld_Aktualisieren(uint8_t(Spalte), Zeile);
}

void TSpiel_Fenster::Spielfeld_Zeichnen()
{
    Spielfeld_Aktualisieren(Alle_Spalten, 0);
}

void TSpiel_Fenster::Meldung(const std::string& Text)
{
    ::Meldung(QString::fromStdString(Text));
}

void TSpiel_Fenster::Dateifehler_Melden(TFehler_Code Code)
{
    DateiFehler(TDatei_Art::Spielstand, Code);
}

bool TSpiel_Fenster::Bestaetigung_Erfragen(const std::string& Text)
{
    return ::Bestaetigung_Erfragen(QString::fromStdString(Text));
}

void TSpiel_Fenster::Spalte_Button_Enabled(bool Enabled)
{
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        Spalte_Button(Spalte)->setEnabled(Enabled);
}

void TSpiel_Fenster::SpalteVoll(uint8_t Spalte)
{
    if (Spalte < Spalten_Anzahl)
        Spalte_Button(Spalte)->setEnabled(false);
}

void TSpiel_Fenster::ZeicheninSpalte(uint8_t Spalte, char Zeichen)
{
    Spielablauf.ZeicheninSpalte(Spalte, Zeichen);
}

void TSpiel_Fenster::Spielfeld_Aktualisieren(uint8_t Spalte, int Zeile)
{
    // Zeile is ignored in this case.
    if (Spalte == Alle_Spalten) {
        for (int c = 0; c < Spalten_Anzahl; ++c)
            for (int r = 0; r < Zeilen_Anzahl; ++r)
                Zelle_Zeigen(uint8_t(c), uint8_t(r));
    } else if (Spalte < Spalten_Anzahl) {
        Zelle_Zeigen(Spalte, uint8_t(Zeile));
    } else {
        return;
    }
    // Once per update, after the last cell, so that a full redraw changes the board's description
    // at most once.
    Spielfeld_Beschreiben();
}

// What a screen reader says follows the picture, not Spielstand.Feld: a cell
// that was not redrawn is told as it shows, and a cell drawn in the colour of
// the disc before it as that colour.
void TSpiel_Fenster::Zelle_Zeigen(uint8_t Spalte, uint8_t Zeile)
{
    Feld_Zeichnen(Spalte, Zeile);
    // Relies on Feld_Zeichnen leaving the brush set to the colour it has just drawn with.
    Gezeigt[Zelle(Spalte, Zeile)] = Marke_Der_Farbe(Spielfeld->Brush_Color());
}

// A changed description of the board is the event that tells a screen reader
// of the new disc; a text that stays the same is not set again, so nothing is
// announced twice.
void TSpiel_Fenster::Spielfeld_Beschreiben()
{
    auto Beschreiben = [](QWidget* Element, const QString& Text) {
        if (Element->accessibleDescription() != Text)
            Element->setAccessibleDescription(Text);
    };
    Beschreiben(Spielfeld, QString::fromStdString(Feld_Beschreiben(Gezeigt)));
    for (int Spalte = 0; Spalte < Spalten_Anzahl; ++Spalte)
        Beschreiben(Spalte_Button(Spalte), Spalte_Ist_Voll(Gezeigt, Spalte) ? QStringLiteral("voll") : QString());
}

void TSpiel_Fenster::Sagen(const std::string& Text)
{
    Ansage->Sprechen(QString::fromStdString(Text));
}

void Feld_Leeren()
{
    Spielstand.Feld.fill(Leer);
}

void Gewinn_Pruefen(char Zeichen)
{
    Spiel_Fenster->Spielablauf.Gewinn_Pruefen(Zeichen);
}

// Any other mark keeps the brush of the disc drawn before it.
void Feld_Zeichnen(uint8_t Spalte, uint8_t Zeile)
{
    TBild* const Bild = Spiel_Fenster->Spielfeld;
    switch (Spielstand.Feld[Zelle(Spalte, Zeile)]) {
    case Leer: Bild->Brush_Color(Qt::white); break;
    case Rot: Bild->Brush_Color(Qt::red); break;
    case Gelb: Bild->Brush_Color(Qt::yellow); break;
    default: break;
    }
    // Column 2, row 1 gives Links 63 and Oben 32; the ellipse then ends at 91 and 60, inside the
    // cell that starts at 62 and 31.
    const int Links = Zellen_Seite * Spalte + 1;
    const int Oben = Zellen_Seite * Zeile + 1;
    Bild->Ellipse(Links, Oben, Links + Scheiben_Seite, Oben + Scheiben_Seite);
}
