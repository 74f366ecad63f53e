/*
 * Program entry: wx's macro creates the TelvanorFrmApp object and runs it.
 */
#include "app/TelvanorFrmApp.h"

wxIMPLEMENT_APP(TelvanorFrmApp);
