# The main window and the dialogs, driven as a user would.
fenster_test(Spiel_Fenster_Test)
fenster_test(Info_Fenster_Test)
fenster_test(Spiel_Test)
fenster_test(Laden_Test)
fenster_test(Optionen_Test)
