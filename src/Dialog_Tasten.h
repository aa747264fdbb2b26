#pragma once

class QDialog;

// Return and keypad Enter press the dialog's default button whatever control
// has the focus, except a focused push button or link, which takes them itself;
// Escape presses the button that the layout marks with the property
// "cancel". Qt alone leaves both keys to a focused radio button under the
// platform themes of GNOME and Xfce, which press radio buttons with Return.
// Covers the controls the dialog has now, not windows it opens later.
void Dialog_Tasten_Einrichten(QDialog* Dialog);
