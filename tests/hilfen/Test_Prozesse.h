#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <functional>

// Every test function of a Qt Test binary runs in a process of its own, since
// the program's windows and globals exist once per process; and so does every
// data row of the functions that the test class names in its class
// information "Zeilen_Einzeln" (separated by spaces).
//
//   <binary>                   runs these processes one after the other and
//                              fails when one of them fails
//   <binary> -prozesse         prints them, one selection per line, for ctest
//   <binary> <Qt Test options> hands everything to Qt Test as it stands
int Test_Prozesse_Ausfuehren(int argc, char** argv, const QObject& Test, const std::function<int()>& Qt_Test);

// Runs the test object as QTest::qExec does, except that a warning of a
// connection that was not made fails the test function in which it comes:
// "QObject::connect: ..." (no such signal or slot, as a misspelt slot of a
// layout gives) and "QMetaObject::connectSlotsByName: ..." (a slot named
// on_<object>_<signal> without that object or signal).
int Qt_Test_Ausfuehren(QObject* Test, int argc, char** argv);

// The tests show their windows on no screen unless the caller picks one.
void Plattform_Vorgeben();

// main() of a Qt Test binary that shows no window itself.
#define KULLERREIHE_QT_TEST(Klasse)                                                                                    \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        Plattform_Vorgeben();                                                                                          \
        QCoreApplication Anwendung(argc, argv);                                                                        \
        Klasse Test;                                                                                                   \
        return Test_Prozesse_Ausfuehren(argc, argv, Test, [&] { return Qt_Test_Ausfuehren(&Test, argc, argv); });      \
    }
