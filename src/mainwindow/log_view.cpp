#include "mainwindow/log_view.h"

void AppendLogLine(wxRichTextCtrl& view, const wxString& text) {
    // Writing at the insertion point spares AppendText's caret placement,
    // which searches the whole log; writers append, so it is at the end.
    if (view.GetInsertionPoint() != view.GetLastPosition()) view.SetInsertionPointEnd();
    view.WriteText(text + wxT("\n"));

    // Each line is a paragraph, and the empty one after the last break is
    // one more. Every append walks them all.
    wxRichTextBuffer& buffer = view.GetBuffer();
    const std::size_t paragraphs = buffer.GetChildCount();
    if (paragraphs > 2 * kLogLinesKept + 1) {
        const long keptFrom = buffer.GetChild(paragraphs - 1 - kLogLinesKept)->GetRange().GetStart();
        view.Remove(0, keptFrom);
        view.SetInsertionPointEnd();
    }
}
