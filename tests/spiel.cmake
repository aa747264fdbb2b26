fenster_test(Spiel_Test FUNKTIONEN
  Gelb_Gewinnt_Mit_Tasten
  Rot_Gewinnt_Mit_Klicks
  Unentschieden
  Erster_Start_Gelb
  Erster_Start_Rot
  Erster_Start_Abbrechen_Ja
  Erster_Start_Esc_Ja
  Erster_Start_Schliessfeld_Ja
  Erster_Start_Abbrechen_Nein
  Erster_Start_Esc_Nein
  Neues_Spiel_Nein
  Neues_Spiel_Abbrechen_Standard
  Neues_Spiel_Abbrechen_Netzwerk
  Neues_Spiel_Nach_Spielende
  NeuesSpiel_Dialog_Behaelt_Auswahl)

fenster_test(Laden_Test FUNKTIONEN
  Fehlende_Datei
  Unbrauchbare_Datei
  Laufendes_Spiel
  Entschiedenes_Spiel
  Langer_Pfad
  Netzwerk_Geladen_Neues_Spiel_Abgebrochen)
