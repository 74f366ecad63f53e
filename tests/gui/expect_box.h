// The message boxes a test expects: exact title and text, an OK button only;
// each is answered OK.
#pragma once

#include <functional>
#include <utility>

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

// `whileShown` runs while the box is open.
class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
public:
    ExpectBox(const wxString& title, const wxString& message, std::function<void()> whileShown = {})
        : title_(title), message_(message), whileShown_(std::move(whileShown)) {
        m_description = title + wxT(": ") + message;
    }
    // Texts with umlauts, written as UTF-8.
    ExpectBox(const char* title, const char* message, std::function<void()> whileShown = {})
        : ExpectBox(wxString::FromUTF8(title), wxString::FromUTF8(message), std::move(whileShown)) {}

protected:
    int OnInvoked(wxMessageDialog* box) const override {
        EXPECT_EQ(box->GetTitle(), title_);
        EXPECT_EQ(box->GetMessage(), message_);
        EXPECT_EQ(box->GetMessageDialogStyle() & (wxOK | wxCANCEL | wxYES_NO), long(wxOK));
        if (whileShown_) whileShown_();
        return wxID_OK;
    }

private:
    wxString title_, message_;
    std::function<void()> whileShown_;
};

inline ExpectBox SuccessBox() { return ExpectBox("Erfolg", "Die Daten wurden erfolgreich übertragen."); }

inline ExpectBox ErrorBox(std::function<void()> whileShown = {}) {
    return ExpectBox("Fehler", "Die Datenübertragung ist fehlgeschlagen", std::move(whileShown));
}
