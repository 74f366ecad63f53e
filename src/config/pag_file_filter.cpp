/*
 * A no-op: in this build the dialog's filter stays as it was.
 */
#include "config/pag_file_filter.h"

void MatchPagExtensionInAnyCase(wxFileDialog&) {}
