#include "Suchen_Dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QTreeView>

#include <algorithm>

namespace {

// Qt's file list writes sizes and dates in the system's locale and names a
// file's type after the desktop's MIME database, which takes ".sav" for
// another program's files. Here sizes and dates follow the program's German
// locale, and saved games are "Spielstand".
class TDatei_Liste : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& Index, int Rolle) const override
    {
        const auto* const Quelle = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (Rolle != Qt::DisplayRole || !Quelle || !Index.isValid())
            return QIdentityProxyModel::data(Index, Rolle);
        const QFileInfo Datei = Quelle->fileInfo(mapToSource(Index));
        switch (Index.column()) {
        case Spalte_Groesse:
            if (Datei.isFile())
                return QLocale().formattedDataSize(Datei.size());
            break;
        case Spalte_Typ:
            if (Datei.isFile() && Datei.suffix().compare(QLatin1String("sav"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("Spielstand");
            break;
        case Spalte_Datum: return QLocale().toString(Datei.lastModified(), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(Index, Rolle);
    }

    // The columns of QFileSystemModel.
    enum { Spalte_Groesse = 1, Spalte_Typ = 2, Spalte_Datum = 3 };
};

// Qt's save dialog takes any name; only the folder is used, so a name in a
// folder that does not exist is refused, as Qt's file dialog refuses a folder
// it cannot find, and the dialog stays open.
class TSpielstand_Suchen_Dialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList Dateien = selectedFiles();
        const QFileInfo Datei(Dateien.value(0));
        if (!Dateien.isEmpty() && !Datei.dir().exists()) {
            QMessageBox::warning(this, windowTitle(),
                                 QStringLiteral("%1\nDas Verzeichnis konnte nicht gefunden werden.\n"
                                                "Stellen Sie sicher, dass der Verzeichnisname richtig ist.")
                                     .arg(QDir::toNativeSeparators(Datei.path())));
            return;
        }
        QFileDialog::accept();
    }
};

}

QFileDialog* Suchen_Dialog_Erzeugen(QWidget* Eltern)
{
    auto* const Dialog = new TSpielstand_Suchen_Dialog(Eltern);
    // Before anything else: the options below belong to Qt's own dialog.
    Dialog->setOption(QFileDialog::DontUseNativeDialog);
    Dialog->setProxyModel(new TDatei_Liste(Dialog));
    Dialog->setAcceptMode(QFileDialog::AcceptSave);
    Dialog->setFileMode(QFileDialog::AnyFile);
    Dialog->setDefaultSuffix(QStringLiteral("sav"));
    Dialog->setNameFilter(QStringLiteral("Spielstand (*.sav)"));
    // Only the folder is used; the file is never written.
    Dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // Qt gives the type column room for a few letters; the longest type
    // shown, "Verzeichnis", fits whole.
    if (auto* const Liste = Dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
        Liste->header()->resizeSection(TDatei_Liste::Spalte_Typ,
                                       Liste->fontMetrics().horizontalAdvance(QStringLiteral("Verzeichnis")) + 16);
    return Dialog;
}

QString Verzeichnis_Teil(const QString& Pfad)
{
    const QString Nativ = QDir::toNativeSeparators(Pfad);
    qsizetype Ende = Nativ.lastIndexOf(QDir::separator());
#ifdef Q_OS_WIN
    Ende = std::max(Ende, Nativ.lastIndexOf(QLatin1Char(':')));
#endif
    return Nativ.left(Ende + 1);
}
