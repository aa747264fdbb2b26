# The options start-up happens once per program run, and the file dialog's
# name field starts as "Spielstand" only at its first showing: those rows run
# in a process each.
fenster_test(Optionen_Test FUNKTIONEN
  Optionen_Start:gueltig
  Optionen_Start:fehlt
  Optionen_Start:Ordner
  Optionen_Start:Verzeichnis_entfernt
  Optionen_Start:geaendert
  Optionen_Start:zu_kurz
  Optionen_Start:Fifo
  Optionen_Start:Dateigroesse
  Optionen_Start:Zeit_setzen
  Optionen_Start:Umbenennen
  Unlesbar_Standard_Verwenden
  Oeffnen_Fuellen
  Abbrechen
  OK_Pruefen
  OK_Spielstand_Ziel
  OK_Schreibfehler
  Durchsuchen:Standard_Datei
  Durchsuchen:Standard_Abbrechen
  Durchsuchen:Standard_Ordner_fehlt
  Durchsuchen:Netzwerk_Datei
  Durchsuchen:Netzwerk_Abbrechen
  Durchsuchen:Netzwerk_Ordner_fehlt
  Dateiname_Merken
  Standard_Unpassend
  Qt_Deutsch)
