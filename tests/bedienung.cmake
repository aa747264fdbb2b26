# The main window's row of the placement is its first showing, so it comes
# first and the rows share one process.
fenster_test(Bedienung_Test)
