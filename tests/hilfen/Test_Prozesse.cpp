#include "Test_Prozesse.h"

#include <QMetaClassInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

QStringList Zeilen_Einzeln(const QObject& Test)
{
    const QMetaObject* Meta = Test.metaObject();
    const int Index = Meta->indexOfClassInfo("Zeilen_Einzeln");
    return Index < 0 ? QStringList()
                     : QString::fromLatin1(Meta->classInfo(Index).value()).split(' ', Qt::SkipEmptyParts);
}

// Qt Test names every function, or every data row of a function with rows, on
// a line "<class> <function>[ <row>]".
std::optional<QStringList> Prozesse(const QObject& Test)
{
    QProcess Liste;
    Liste.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Liste.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-datatags")});
    if (!Liste.waitForFinished(-1) || Liste.exitStatus() != QProcess::NormalExit || Liste.exitCode() != 0) {
        std::fprintf(stderr, "-datatags ging schief\n");
        return std::nullopt;
    }

    const QStringList Einzeln = Zeilen_Einzeln(Test);
    QStringList Funktionen;
    QStringList Auswahl;
    // Under Windows each line ends with a carriage return too.
    const QString Ausgabe = QString::fromLatin1(Liste.readAllStandardOutput()).remove('\r');
    for (const QString& Zeile : Ausgabe.split('\n', Qt::SkipEmptyParts)) {
        const QString Funktion = Zeile.section(' ', 1, 1);
        const QString Reihe = Zeile.section(' ', 2);
        if (!Reihe.isEmpty() && Einzeln.contains(Funktion))
            Auswahl << Funktion + ':' + Reihe;
        else if (!Auswahl.contains(Funktion))
            Auswahl << Funktion;
        Funktionen << Funktion;
    }
    for (const QString& Funktion : Einzeln)
        if (!Funktionen.contains(Funktion)) {
            std::fprintf(stderr, "Zeilen_Einzeln nennt %s, keine Testfunktion\n", qPrintable(Funktion));
            return std::nullopt;
        }
    return Auswahl;
}

int Alle_Ausfuehren(const QStringList& Auswahl)
{
    QStringList Fehlgeschlagen;
    for (const QString& Prozess : Auswahl) {
        QProcess Lauf;
        Lauf.setProcessChannelMode(QProcess::ForwardedChannels);
        Lauf.start(QCoreApplication::applicationFilePath(), {Prozess});
        if (!Lauf.waitForFinished(-1) || Lauf.exitStatus() != QProcess::NormalExit || Lauf.exitCode() != 0)
            Fehlgeschlagen << Prozess;
    }
    if (Fehlgeschlagen.isEmpty()) {
        std::printf("Alle %lld Prozesse bestanden\n", static_cast<long long>(Auswahl.size()));
        return 0;
    }
    std::printf("%lld von %lld Prozessen fehlgeschlagen: %s\n", static_cast<long long>(Fehlgeschlagen.size()),
                static_cast<long long>(Auswahl.size()), qPrintable(Fehlgeschlagen.join(' ')));
    return int(std::min<qsizetype>(Fehlgeschlagen.size(), 127));
}

// Qt Test's own handler, which logs every message of a test run; this one
// stands before it while the test functions run.
QtMessageHandler Qt_Test_Meldungen = nullptr;

// The lines "QObject::connect:  (sender name: ...)" and "(receiver name:
// ...)" that follow the warning only name the objects.
bool Verbindung_Gescheitert(QtMsgType Art, const QString& Text)
{
    return Art == QtWarningMsg
        && ((Text.startsWith(u"QObject::connect") && !Text.startsWith(u"QObject::connect:  ("))
            || Text.startsWith(u"QMetaObject::connectSlotsByName:"));
}

void Meldung_Pruefen(QtMsgType Art, const QMessageLogContext& Kontext, const QString& Text)
{
    Qt_Test_Meldungen(Art, Kontext, Text);
    // Qt Test keeps its results in the main thread.
    if (Verbindung_Gescheitert(Art, Text) && QThread::currentThread() == QCoreApplication::instance()->thread())
        QTest::qFail(qPrintable(QStringLiteral("Verbindung nicht hergestellt: ") + Text), Kontext.file, Kontext.line);
}

}

int Qt_Test_Ausfuehren(QObject* Test, int argc, char** argv)
{
    // qInit starts Qt Test's log and its message handler, qCleanup ends both.
    QTest::qInit(Test, argc, argv);
    Qt_Test_Meldungen = qInstallMessageHandler(Meldung_Pruefen);
    const int Ergebnis = QTest::qRun();
    qInstallMessageHandler(Qt_Test_Meldungen);
    QTest::qCleanup();
    return Ergebnis;
}

int Test_Prozesse_Ausfuehren(int argc, char** argv, const QObject& Test, const std::function<int()>& Qt_Test)
{
    if (argc == 2 && qstrcmp(argv[1], "-prozesse") == 0) {
        const auto Auswahl = Prozesse(Test);
        if (!Auswahl)
            return 1;
        for (const QString& Prozess : *Auswahl)
            std::printf("%s\n", qPrintable(Prozess));
        return 0;
    }
    if (argc == 1) {
        const auto Auswahl = Prozesse(Test);
        return Auswahl ? Alle_Ausfuehren(*Auswahl) : 1;
    }
    return Qt_Test();
}

void Plattform_Vorgeben()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
