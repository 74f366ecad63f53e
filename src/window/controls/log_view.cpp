#include "window/controls/log_view.h"

void AppendLogLine(wxRichTextCtrl& view, const wxString& text) { AppendLogText(view, text + wxT("\n")); }

void AppendLogText(wxRichTextCtrl& view, const wxString& text) {
    // Writing at the insertion point spares AppendText's caret placement,
    // which looks for the caret's place on the screen through the X server.
    // The caret position is the one just before the insertion point.
    const long end = view.GetLastPosition();
    if (view.GetInsertionPoint() != end) view.SetCaretPosition(end - 1);
    view.WriteText(text);

    // Each line is a paragraph, and the empty one after the last break is
    // one more. Every append walks them all. Text of many lines may go far
    // past the limit at once; it is cut back all the same.
    wxRichTextBuffer& buffer = view.GetBuffer();
    const std::size_t paragraphs = buffer.GetChildCount();
    if (paragraphs > 2 * kLogLinesKept + 1) {
        const long keptFrom = buffer.GetChild(paragraphs - 1 - kLogLinesKept)->GetRange().GetStart();
        // Remove() would lay out the whole view at once, frozen or not.
        view.GetFocusObject()->DeleteRangeWithUndo(wxRichTextRange(0, keptFrom - 1), &view, &buffer);
    }
}
