/*
 * Routes Return, Enter and Escape in a dialog to one of its push buttons through an event filter
 * on the dialog and its child widgets. A key press is either turned into a click and consumed, or
 * passed on to its target unchanged.
 */
#include "Dialog_Tasten.h"

#include "Steuerelemente.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace {

class TDialog_Tasten : public QObject {
public:
    explicit TDialog_Tasten(QDialog* Dialog) : QObject(Dialog), Dialog(Dialog)
    {
        Dialog->installEventFilter(this);
        for (QWidget* Kind : Dialog->findChildren<QWidget*>())
            Kind->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Ziel, QEvent* Ereignis) override
    {
        if (Ereignis->type() != QEvent::KeyPress)
            return false;
        const auto* const Taste = static_cast<QKeyEvent*>(Ereignis);
        // Keypad Enter carries KeypadModifier, so that bit is masked out; Shift+Return, for
        // example, goes its normal way.
        if (Taste->modifiers() & ~Qt::KeypadModifier)
            return false;
        QPushButton* Knopf = nullptr;
        if (Taste->key() == Qt::Key_Return || Taste->key() == Qt::Key_Enter) {
            if (qobject_cast<QPushButton*>(Ziel) || qobject_cast<TKlick_Label*>(Ziel))
                return false;
            Knopf = Knopf_Mit([](const QPushButton* K) { return K->isDefault(); });
        } else if (Taste->key() == Qt::Key_Escape)
            Knopf = Knopf_Mit([](const QPushButton* K) { return K->property("cancel").toBool(); });
        if (!Knopf || !Knopf->isVisible() || !Knopf->isEnabled())
            return false;
        Knopf->click();
        return true;
    }

private:
    template <class TPruefung>
    QPushButton* Knopf_Mit(TPruefung Pruefung) const
    {
        // findChildren also descends into child dialogs; the window test drops their buttons.
        for (QPushButton* Knopf : Dialog->findChildren<QPushButton*>())
            if (Knopf->window() == Dialog && Pruefung(Knopf))
                return Knopf;
        return nullptr;
    }

    QDialog* const Dialog;
};

}

void Dialog_Tasten_Einrichten(QDialog* Dialog)
{
    // The dialog owns the filter as its QObject parent and deletes it with itself.
    new TDialog_Tasten(Dialog);
}
