#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// The save-file dialog of the options dialog: Qt's own on every desktop, since
// a desktop's dialog may drop its options, and German whatever the system's
// locale. It proposes names of saved games ("*.sav"), asks nothing when the
// file exists, since only its folder is used, and refuses a name in a folder
// that does not exist, staying open.
QFileDialog* Suchen_Dialog_Erzeugen(QWidget* Eltern);

// The folder of a name the dialog gave: everything up to and including the
// last separator (on Windows also a colon), with the platform's separators.
QString Verzeichnis_Teil(const QString& Pfad);
