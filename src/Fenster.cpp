#include "Fenster.h"

#include <QScreen>

#include <algorithm>

namespace {

// The frame's size as far as it is known. Before the window manager has
// framed the window, the frame of the parent window is the best guess, as
// both get the same decoration.
QSize Rahmen_Groesse(const QWidget* Fenster)
{
    const QSize Rahmen = Fenster->frameGeometry().size();
    if (Rahmen != Fenster->size() || !Fenster->parentWidget())
        return Rahmen;
    const QWidget* const Eltern = Fenster->parentWidget()->window();
    return Fenster->size() + Eltern->frameGeometry().size() - Eltern->size();
}

bool Rahmen_Bekannt(const QWidget* Fenster)
{
    return Fenster->frameGeometry().size() != Fenster->size();
}

// Centres the window once more when the window manager has put its frame
// around it: the frame moves the window's contents, so a move event comes.
class TRahmen_Warter : public QObject {
    Q_OBJECT

public:
    explicit TRahmen_Warter(QWidget* Fenster) : QObject(Fenster), Fenster(Fenster)
    {
        Fenster->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* Ereignis) override
    {
        if (Ereignis->type() == QEvent::Move && Rahmen_Bekannt(Fenster)) {
            Fenster->removeEventFilter(this);
            deleteLater();
            Bildschirm_Mitte(Fenster);
        }
        return false;
    }

private:
    QWidget* const Fenster;
};

}

void Bildschirm_Mitte(QWidget* Fenster)
{
    const QWidget* const Bezug = Fenster->parentWidget() ? Fenster->parentWidget()->window() : Fenster;
    const QRect Bereich = Bezug->screen()->availableGeometry();
    const QSize Rahmen = Rahmen_Groesse(Fenster);
    // A frame larger than the screen keeps its title bar on it.
    Fenster->move(std::max(Bereich.left(), Bereich.left() + (Bereich.width() - Rahmen.width()) / 2),
                  std::max(Bereich.top(), Bereich.top() + (Bereich.height() - Rahmen.height()) / 2));
    if (!Rahmen_Bekannt(Fenster) && !Fenster->findChild<TRahmen_Warter*>(QString(), Qt::FindDirectChildrenOnly))
        new TRahmen_Warter(Fenster);
}

#include "Fenster.moc"
