// A message box the test expects, with its exact title and text; answered OK.
#pragma once

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

class ExpectBox : public wxExpectModalBase<wxMessageDialog, ExpectBox> {
public:
    ExpectBox(const wxString& title, const wxString& message) : title_(title), message_(message) {
        m_description = title + wxT(": ") + message;
    }

protected:
    int OnInvoked(wxMessageDialog* dlg) const override {
        EXPECT_EQ(dlg->GetTitle(), title_);
        EXPECT_EQ(dlg->GetMessage(), message_);
        EXPECT_EQ(dlg->GetMessageDialogStyle() & (wxOK | wxCANCEL | wxYES_NO), long(wxOK));
        return wxID_OK;
    }

private:
    wxString title_, message_;
};

inline ExpectBox TransferErrorBox() {
    return ExpectBox(wxT("Fehler"), wxString::FromUTF8("Die Datenübertragung ist fehlgeschlagen"));
}
