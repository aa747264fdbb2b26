# The game and options files through DateiStrg_Unit: messages, failed writes
# and bad files.
fenster_test(DateiStrg_Test)
fenster_test(Robust_Test)
