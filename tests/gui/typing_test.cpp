// Real key strokes and pastes into the text fields: the typing limits hold
// what the user enters, never what the program shows.
#include <wx/clipbrd.h>
#include <wx/uiaction.h>

#include "mainwindow/typing_limit.h"
#include "window_fixture.h"

namespace {

class TypingTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        frame->Show();
        flush();
    }

    void flush() {
        for (int i = 0; i < 20; ++i) wxYield();
    }

    // Real input arrives through the X server: let it come in, for at most
    // about two seconds.
    template <typename Done>
    void flushUntil(Done done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        flush();
    }

    // Clicks into the field and types the text at its end. A final Home key
    // moves the cursor to the start once every key before it has been taken.
    void typeInto(wxTextCtrl* field, const char* text) {
        field->Enable(true);
        wxUIActionSimulator input;
        // The first click may come before the window is on the screen.
        for (int attempt = 0; attempt < 5 && !field->HasFocus(); ++attempt) {
            const wxRect area = field->GetScreenRect();
            input.MouseMove(area.GetLeft() + 10, area.GetTop() + area.GetHeight() / 2);
            input.MouseClick();
            flushUntil([&] { return field->HasFocus(); });
        }
        ASSERT_TRUE(field->HasFocus()) << field->GetName();
        field->SetInsertionPointEnd();
        ASSERT_NE(field->GetInsertionPoint(), 0);
        input.Text(text);
        input.Char(WXK_HOME);
        flushUntil([&] { return field->GetInsertionPoint() == 0; });
        ASSERT_EQ(field->GetInsertionPoint(), 0);
    }
};

}  // namespace

TEST_F(TypingTest, TypingStopsAtTheLimit) {
    frame->RowTexts[0]->ChangeValue(wxT("Tisch "));
    typeInto(frame->RowTexts[0], "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(frame->RowTexts[0]->GetValue(), wxT("Tisch abcdefghijklmnopqrst"));
    typeInto(frame->WxEditPagername, "Pager:ABCDEFGHIJ");
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Pager:APager:A"));
}

TEST_F(TypingTest, ProgramTextLongerThanTheLimitStaysWhole) {
    const wxString shown = frame->WxEditFernloeschtext->GetValue();
    ASSERT_EQ(shown.length(), 16u);
    typeInto(frame->WxEditFernloeschtext, "xy");
    EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), shown);
}

TEST_F(TypingTest, PasteIsCutToTheRoomLeft) {
    wxTextCtrl* field = frame->GroupTexts[0];
    SetTypingLimit(*field, 14);
    field->ChangeValue(wxT("Station 1"));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxT("0123456789")));
    wxTheClipboard->Close();
    field->SetFocus();
    field->SetInsertionPointEnd();
    field->Paste();
    flush();
    EXPECT_EQ(field->GetValue(), wxT("Station 101234"));
    field->SetSelection(0, 7);  // "Station" gives way to the paste
    field->Paste();
    flush();
    EXPECT_EQ(field->GetValue(), wxT("0123456 101234"));
}
