#pragma once

#include "Dialog_Tasten.h"

#include <QDialog>
#include <QShowEvent>

// The frame of every dialog: a title with only the close box, not resizable.
constexpr Qt::WindowFlags Dialog_Rahmen = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Moves the window so that its frame stands on the centre of the available
// area of the screen it opens on; a dialog opens on the screen of its parent.
// Under a window manager the frame arrives only after the window is first
// mapped: until then its size is guessed, and the window is centred again as
// soon as the frame is known.
void Bildschirm_Mitte(QWidget* Fenster);

// One of the four dialogs: built from its layout at the layout's size, which
// stays fixed, centred on the screen every time it is shown, activated
// (FormActivate) at the start of every showing, with Enter and Esc on its
// default and cancel buttons under every platform theme.
template <class TLayout>
class TDialog : public QDialog, public TLayout {
public:
    explicit TDialog(QWidget* Eltern) : QDialog(Eltern, Dialog_Rahmen) {}

    // Runs once the dialog's global names it.
    void Erstellen()
    {
        this->setupUi(this);
        setFixedSize(size());
        Dialog_Tasten_Einrichten(this);
    }

    virtual void FormActivate(QObject*) {}

    // Placed before Qt puts the dialog over its parent, and before its window
    // is first made, so that the window system takes the position as that of
    // the frame.
    void setVisible(bool Sichtbar) override
    {
        if (Sichtbar && !isVisible())
            Bildschirm_Mitte(this);
        QDialog::setVisible(Sichtbar);
    }

protected:
    void showEvent(QShowEvent* Ereignis) override
    {
        QDialog::showEvent(Ereignis);
        if (!Ereignis->spontaneous())
            FormActivate(this);
    }
};
