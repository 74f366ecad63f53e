// The four pages of table-transmitter entries and the deletion of an id.
#include "real_input.h"
#include "window/transfer/transfer_session.h"
#include "window_fixture.h"

namespace {

class PagesTest : public WindowFixture {
protected:
    // Takes a page index from 0 to 3, one button for each block of 16 records.
    wxRadioButton* pageButton(int page) {
        wxRadioButton* const buttons[] = {frame->WxRadioButton1B16, frame->WxRadioButton17B32,
                                          frame->WxRadioButton33B48, frame->WxRadioButton49B64};
        return buttons[page];
    }

    // What a click on a page button does: it becomes selected, then its
    // handler runs through the event table.
    void choosePage(int page) {
        wxRadioButton* button = pageButton(page);
        // SetValue alone sends no event, so the handler is reached only through the event
        // processed below.
        button->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
        event.SetEventObject(button);
        // An int of 1 marks the button as checked in the event.
        event.SetInt(1);
        button->ProcessWindowEvent(event);
    }

    void clickDelete(int row) {
        // Indexed by the visible row, 0 to 15, not by the record number.
        wxButton* button = frame->RowDeleteButtons[row];
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }

    // Every entry gets a text and an id of its own number.
    void fillEntries() {
        for (int i = 0; i < 64; ++i) {
            TableTransmitterRecord& entry = frame->Config.TableTransmitterRecords[i];
            setRecordText(entry.messageText, "Tisch " + std::to_string(i + 1));
            // Record 17 gets first byte 17 and last byte 1. The id field then shows it as "%8d1":
            // six blanks, 17, then 1.
            entry.idBytes = {uint8_t(i + 1), 0, 0, 0, 1};
        }
        frame->RecordsToControls();
    }

    std::string textOf(int index) { return recordTextOf(frame->Config.TableTransmitterRecords[index].messageText); }
};

}  // namespace

TEST_F(PagesTest, EachPageShowsItsEntriesAndLabels) {
    fillEntries();
    // Starting at page 1 and ending at page 0 changes the page at every step, back to the first
    // page.
    for (int page : {1, 2, 3, 0}) {
        SCOPED_TRACE(page);
        choosePage(page);
        for (int row = 0; row < 16; ++row) {
            // Example: page 2, row 4 gives 2 * 16 + 4 + 1 = 37.
            const int number = page * 16 + row + 1;
            EXPECT_EQ(frame->RowLabels[row]->GetLabel(), wxString::Format("%d", number));
            EXPECT_EQ(frame->RowTexts[row]->GetValue(), wxString::Format("Tisch %d", number));
            EXPECT_EQ(frame->RowIds[row]->GetValue(), wxString::Format("%8d1", number));
        }
    }
}

TEST_F(PagesTest, TypedTextsStayWithTheirPage) {
    frame->RowTexts[2]->ChangeValue(wxT("Fenster"));
    // Row 2 is record index 2 on page 0, so the change of page stores the edit there.
    choosePage(1);
    EXPECT_EQ(textOf(2), "Fenster");
    EXPECT_EQ(frame->RowTexts[2]->GetValue(), wxT(""));  // row 3 now shows record 19
    frame->RowTexts[2]->ChangeValue(wxT("Theke"));
    // On page 1 row 2 is record index 18; on page 3 row 15 is index 63.
    choosePage(3);
    EXPECT_EQ(textOf(18), "Theke");
    frame->RowTexts[15]->ChangeValue(wxT("letzter"));
    choosePage(0);
    EXPECT_EQ(textOf(63), "letzter");
    EXPECT_EQ(frame->RowTexts[2]->GetValue(), wxT("Fenster"));
    for (int i = 0; i < 64; ++i) {
        if (i != 2 && i != 18 && i != 63) {
            EXPECT_EQ(textOf(i), "") << "record " << i + 1;
        }
    }
}

// A page change takes every edit into the record, as a deletion does.
TEST_F(PagesTest, PageChangeKeepsGroupCallsAndTexts) {
    frame->GroupTexts[0]->ChangeValue(wxString::FromUTF8("geändert"));
    frame->GroupKeys[0]->SetSelection(9);
    frame->GroupStations[3]->SetSelection(4);
    frame->WxEditPre1->ChangeValue(wxT("anders"));
    frame->WxEditPagername->ChangeValue(wxT("Kantine"));
    choosePage(1);
    EXPECT_EQ(frame->GroupTexts[0]->GetValue(), wxString::FromUTF8("geändert"));
    EXPECT_EQ(frame->GroupKeys[0]->GetSelection(), 9);
    EXPECT_EQ(frame->GroupStations[3]->GetSelection(), 4);
    EXPECT_EQ(frame->WxEditPre1->GetValue(), wxT("anders"));
    // The record holds the single byte 0xE4 where the control shows the UTF-8 ä.
    EXPECT_EQ(recordTextOf(frame->Config.GroupCallRecords[0].messageText), "ge\xE4ndert");
    // A key selection of 9 is stored as 10 and a station selection of 4 as 5: the selection plus
    // one.
    EXPECT_EQ(frame->Config.GroupCallRecords[0].keyNumber, 10);
    EXPECT_EQ(frame->Config.GroupCallRecords[3].stationNumber, 5);
    EXPECT_EQ(frame->Config.PrefixLeft, "anders");
    EXPECT_EQ(frame->Config.PagerName, "Kantine");
}

// GTK reports a click on the page button already selected, and Space on it
// when it has the keyboard; neither may copy a text or throw away an edit.
TEST_F(PagesTest, ChoosingThePageShownChangesNothing) {
    using namespace real_input;
    fillEntries();
    choosePage(1);
    ASSERT_TRUE(showOnScreen(*frame));
    wxRadioButton* shown = pageButton(1);
    for (const bool space : {false, true}) {
        SCOPED_TRACE(space ? "Space" : "click");
        frame->RowTexts[0]->ChangeValue(wxT("Tisch 17 neu"));
        frame->GroupTexts[0]->ChangeValue(wxT("Station 1EDITED"));
        frame->GroupKeys[0]->SetSelection(9);
        frame->GroupStations[0]->SetSelection(4);
        frame->WxEditPagername->ChangeValue(wxT("Pager:B"));
        // Counting the event proves the real input reached the button before the checks run.
        EventCounter<wxCommandEvent> reported(*shown, wxEVT_RADIOBUTTON);
        ASSERT_TRUE(pointInto(*shown, shown->GetSize().x / 2, shown->GetSize().y / 2));
        if (space) {
            shown->SetFocus();
            ASSERT_TRUE(xdotool("key space"));
        } else {
            ASSERT_TRUE(xdotool("click 1"));
        }
        ASSERT_TRUE(waitFor([&] { return reported.seen() > 0; })) << "the window reported no choice";
        // Record index 16 is row 0 of page 1. It still holds its filled text, so the row edit was
        // not copied.
        EXPECT_EQ(textOf(16), "Tisch 17");  // not copied
        EXPECT_EQ(frame->RowTexts[0]->GetValue(), wxT("Tisch 17 neu"));
        EXPECT_EQ(frame->GroupTexts[0]->GetValue(), wxT("Station 1EDITED"));
        EXPECT_EQ(frame->GroupKeys[0]->GetSelection(), 9);
        EXPECT_EQ(frame->GroupStations[0]->GetSelection(), 4);
        EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Pager:B"));
        EXPECT_TRUE(shown->GetValue());
        // Page 1 starts at record 16.
        EXPECT_EQ(PageBase(frame->Config.PageFlags), 16u);
        for (int row = 0; row < 16; ++row) {
            EXPECT_EQ(frame->RowLabels[row]->GetLabel(), wxString::Format("%d", 17 + row));
        }
    }
}

TEST_F(PagesTest, DeleteClearsTheIdOfTheRowOnEachPage) {
    fillEntries();
    struct Case { int page, row; };
    // One case per page, each with a different row, from the first row to the last.
    for (const Case c : {Case{0, 0}, Case{1, 4}, Case{2, 9}, Case{3, 15}}) {
        choosePage(c.page);
        const int index = c.page * 16 + c.row;
        clickDelete(c.row);
        EXPECT_TRUE(frame->Config.TableTransmitterRecords[index].isEmpty()) << "record " << index + 1;
        // Deleting empties the id but leaves the text as filled.
        EXPECT_EQ(textOf(index), "Tisch " + std::to_string(index + 1));
        EXPECT_EQ(frame->RowIds[c.row]->GetValue(), wxT("       00"));
    }
    int empty = 0;
    // All 64 records were filled, so exactly four empty records means no other record was touched.
    for (const auto& entry : frame->Config.TableTransmitterRecords) empty += entry.isEmpty();
    EXPECT_EQ(empty, 4);
}

TEST_F(PagesTest, DeleteTakesTheWindowsEditsFirst) {
    frame->RowTexts[0]->ChangeValue(wxT("neu"));
    frame->GroupTexts[3]->ChangeValue(wxT("Bar"));
    frame->WxEditPagername->ChangeValue(wxT("Pager:C"));
    // Without fillEntries the id is already empty, so only the edits taken before the delete can
    // show.
    clickDelete(0);  // an entry whose id is already 0
    EXPECT_EQ(textOf(0), "neu");
    EXPECT_EQ(recordTextOf(frame->Config.GroupCallRecords[3].messageText), "Bar");
    EXPECT_EQ(frame->GroupTexts[3]->GetValue(), wxT("Bar"));
    EXPECT_EQ(frame->Config.PagerName, "Pager:C");
}

// During a transfer the record holds what the pager sent; neither a page
// change nor a deletion may store the window's old texts over it.
TEST_F(PagesTest, NothingHappensWhileATransferRuns) {
    fillEntries();
    frame->RowTexts[0]->ChangeValue(wxT("alt"));
    {
        // While the session lives, neither the page change nor the delete may act.
        TransferSession transfer(*frame, 0);
        choosePage(2);
        clickDelete(0);
    }
    // The row showed "alt", but the record keeps its filled text.
    EXPECT_EQ(textOf(0), "Tisch 1");
    EXPECT_FALSE(frame->Config.TableTransmitterRecords[0].isEmpty());
    // The page stays 0 and its button stays selected.
    EXPECT_EQ(PageBase(frame->Config.PageFlags), 0u);
    EXPECT_TRUE(frame->WxRadioButton1B16->GetValue());
    EXPECT_EQ(frame->RowLabels[0]->GetLabel(), wxT("1"));
}
