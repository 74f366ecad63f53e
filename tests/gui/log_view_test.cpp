// The log views keep the newest lines: appending stays as cheap after a day of
// transfers as after the first, and nothing but the oldest lines is lost.
#include <string>

#include <wx/app.h>
#include <wx/frame.h>

#include "gui_test_main.h"
#include "window/controls/log_view.h"

namespace {

class LogViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, wxT("log"));
        // As the tool's log views: frozen, without undo history.
        view = new wxRichTextCtrl(frame, wxID_ANY);
        view->Freeze();
        view->BeginSuppressUndo();
    }
    void TearDown() override {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    void appendNumbered(std::size_t from, std::size_t to) {
        for (std::size_t n = from; n <= to; ++n) AppendLogLine(*view, wxString::Format("line %zu", n));
    }

    static wxString numbered(std::size_t from, std::size_t to) {
        wxString text;
        for (std::size_t n = from; n <= to; ++n) text += wxString::Format("line %zu\n", n);
        return text;
    }

    wxFrame* frame = nullptr;
    wxRichTextCtrl* view = nullptr;
};

TEST_F(LogViewTest, KeepsEveryLineUpToTwiceTheKeptCount) {
    appendNumbered(1, 2 * kLogLinesKept);
    EXPECT_EQ(view->GetValue(), numbered(1, 2 * kLogLinesKept));
}

TEST_F(LogViewTest, DropsTheOlderHalfOnceItHoldsMore) {
    appendNumbered(1, 2 * kLogLinesKept + 1);
    EXPECT_EQ(view->GetValue(), numbered(kLogLinesKept + 2, 2 * kLogLinesKept + 1));
    // Writing goes on at the end.
    appendNumbered(2 * kLogLinesKept + 2, 2 * kLogLinesKept + 3);
    EXPECT_EQ(view->GetValue(), numbered(kLogLinesKept + 2, 2 * kLogLinesKept + 3));
}

TEST_F(LogViewTest, AppendsAtTheEndWhereverTheInsertionPointStands) {
    AppendLogLine(*view, wxT(">@"));
    view->SetInsertionPoint(0);
    AppendLogLine(*view, wxT("Telvanor KR-A7 V2.4"));
    EXPECT_EQ(view->GetValue(), wxT(">@\nTelvanor KR-A7 V2.4\n"));
}

}  // namespace
