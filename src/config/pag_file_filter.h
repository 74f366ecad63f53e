// The "*.pag" filter of the open dialog, matching the extension in any case
// of its letters as the home platform's dialog does ("KONFIG.PAG", "x.Pag").
#pragma once

class wxFileDialog;

// Keeps the filter's label as it is.
void MatchPagExtensionInAnyCase(wxFileDialog& dialog);
