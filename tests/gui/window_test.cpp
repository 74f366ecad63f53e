// The constructed main window: its state without a pager, its ids and event
// table, the bootloader switch and closing.
#include <map>
#include <memory>
#include <set>

#include <hidapi.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/weakref.h>

#include "window/control_ids.h"
#include "window/controls/typing_limit.h"
#include "window/transfer/transfer_session.h"
#include "window_fixture.h"

namespace {

// Walks depth first and pushes each child before that child's own children, so a parent always
// comes before what lies below it; the starting window itself is never added.
void collect(wxWindow* window, std::vector<wxWindow*>& all) {
    for (wxWindow* child : window->GetChildren()) {
        all.push_back(child);
        collect(child, all);
    }
}

// Gives every window below `window`, but not `window` itself. The id tests use it to count ids and
// to find the one control that carries an entry's id.
std::vector<wxWindow*> descendants(wxWindow* window) {
    std::vector<wxWindow*> all;
    collect(window, all);
    return all;
}

// The window's static event table, which only the class and its heirs see.
struct TableOfTelvanorFrm : TelvanorFrm {
    // sm_eventTable is a protected static member of the window's class, so only a derived type can
    // return it. This struct is never built; it only lends that access.
    static const wxEventTable& get() { return sm_eventTable; }
};

// One expected row of the event table. It holds the event type, the single id, and a functor that
// IsMatching can compare with the real entry's functor.
struct Entry {
    wxEventType type;
    int id;
    std::shared_ptr<wxEventFunctor> handler;  // made as the table's macros make it
};

// wxNewEventTableFunctor builds the same kind of functor the window's own table macros build, so
// the comparison checks the same method pointer. The shared_ptr owns it, because the vector copies
// its entries.
#define ENTRY(type, id, handler) {type, id, std::shared_ptr<wxEventFunctor>(wxNewEventTableFunctor(type, handler))}
// These shorthands fix the event type and the matching handler cast. A wrong event type for a
// handler's signature then fails to compile instead of failing the test.
#define BUTTON(id, fn) ENTRY(wxEVT_BUTTON, id, wxCommandEventHandler(TelvanorFrm::fn))
#define CHECKBOX(id, fn) ENTRY(wxEVT_CHECKBOX, id, wxCommandEventHandler(TelvanorFrm::fn))
#define RADIO(id, fn) ENTRY(wxEVT_RADIOBUTTON, id, wxCommandEventHandler(TelvanorFrm::fn))
#define TIMER(id, fn) ENTRY(wxEVT_TIMER, id, wxTimerEventHandler(TelvanorFrm::fn))

// The event table as the window's contract states it, position by position.
const std::vector<Entry>& expectedTable() {
    // Built once, on the first call, and kept after that. Its order matters because entries are
    // compared by position, not looked up. For example, the close entry must come first and the
    // group-call checkbox 1634 last.
    static const std::vector<Entry> table = {
        ENTRY(wxEVT_CLOSE_WINDOW, wxID_ANY, wxCloseEventHandler(TelvanorFrm::OnClose)),
        TIMER(1608, WxTimerAbfrageTimer),
        TIMER(1599, WxTimerLernenTimer),
        TIMER(1620, WxTimerPruefenTimer),
        TIMER(1595, WxTimerVerbindenTimer),
        CHECKBOX(1641, WxCheckBoxDKClick),
        BUTTON(1611, WxButtonBootloaderClick),
        BUTTON(1605, WxButtonSysRepClick),
        CHECKBOX(1633, WxCheckBoxAutoUpdateClick),
        ENTRY(wxEVT_CHOICE, 1632, wxCommandEventHandler(TelvanorFrm::WxChoiceSummerSelected)),
        CHECKBOX(1629, WxCheckBoxGruppenmodusClick),
        CHECKBOX(1618, WxCheckBoxFLEmpfangenClick),
        CHECKBOX(1617, WxCheckBoxFLSendenClick),
        CHECKBOX(1616, WxCheckBoxAnbleibenClick),
        CHECKBOX(1615, WxCheckBoxLadeEmpfangClick),
        CHECKBOX(1614, WxCheckBoxLEDSClick),
        CHECKBOX(1613, WxCheckBoxVibrationsmotorClick),
        CHECKBOX(1010, WxCheckBoxFernloeschungClick),
        CHECKBOX(1009, WxCheckBoxSummerClick),
        CHECKBOX(1008, WxCheckBoxBatteriespannungClick),
        BUTTON(1019, WxButtonSpeichernClick),
        BUTTON(1018, WxButtonOeffnenClick),
        BUTTON(1017, WxButtonPcPagerClick),
        BUTTON(1016, WxButtonPagerPcClick),
        RADIO(1631, WxRadioButton49B64Click),
        RADIO(1630, WxRadioButton33B48Click),
        RADIO(1597, WxRadioButton17B32Click),
        RADIO(1596, WxRadioButton1B16Click),
        BUTTON(1240, WxButtonLoeschenClick), BUTTON(1239, WxButtonLoeschenClick),
        BUTTON(1238, WxButtonLoeschenClick), BUTTON(1237, WxButtonLoeschenClick),
        BUTTON(1236, WxButtonLoeschenClick), BUTTON(1235, WxButtonLoeschenClick),
        BUTTON(1234, WxButtonLoeschenClick), BUTTON(1233, WxButtonLoeschenClick),
        BUTTON(1204, WxButtonLoeschenClick), BUTTON(1203, WxButtonLoeschenClick),
        BUTTON(1202, WxButtonLoeschenClick), BUTTON(1201, WxButtonLoeschenClick),
        BUTTON(1194, WxButtonLoeschenClick), BUTTON(1193, WxButtonLoeschenClick),
        BUTTON(1191, WxButtonLoeschenClick), BUTTON(1190, WxButtonLoeschenClick),
        BUTTON(1189, WxButtonLernenClick), BUTTON(1188, WxButtonLernenClick),
        BUTTON(1187, WxButtonLernenClick), BUTTON(1186, WxButtonLernenClick),
        BUTTON(1185, WxButtonLernenClick), BUTTON(1184, WxButtonLernenClick),
        BUTTON(1183, WxButtonLernenClick), BUTTON(1182, WxButtonLernenClick),
        BUTTON(1153, WxButtonLernenClick), BUTTON(1152, WxButtonLernenClick),
        BUTTON(1151, WxButtonLernenClick), BUTTON(1150, WxButtonLernenClick),
        BUTTON(1143, WxButtonLernenClick), BUTTON(1142, WxButtonLernenClick),
        BUTTON(1140, WxButtonLernenClick), BUTTON(1139, WxButtonLernenClick),
        CHECKBOX(1634, WxCheckBoxGRTSClick),
    };
    return table;
}

// Only the four command types of the table reach this. Close and timer entries are skipped before
// it, and any other type gives false, so an unexpected entry type fails the check.
bool isKind(wxWindow* control, wxEventType type) {
    if (type == wxEVT_BUTTON) return dynamic_cast<wxButton*>(control) != nullptr;
    if (type == wxEVT_CHECKBOX) return dynamic_cast<wxCheckBox*>(control) != nullptr;
    if (type == wxEVT_CHOICE) return dynamic_cast<wxChoice*>(control) != nullptr;
    if (type == wxEVT_RADIOBUTTON) return dynamic_cast<wxRadioButton*>(control) != nullptr;
    return false;
}

}  // namespace

using WindowTest = WindowFixture;

// A fixed 976×616 frame: no resize border and no maximize box. The typing tests therefore make it
// taller by calling SetSize directly.
TEST_F(WindowTest, TitleSizeAndIcon) {
    EXPECT_EQ(frame->GetTitle(), wxT("Quorvik Telvanor V2.4 KR-A7 und KR-B7"));
    EXPECT_EQ(frame->GetSize(), wxSize(976, 616));
    EXPECT_TRUE(frame->GetIcon().IsOk());
    EXPECT_EQ(frame->GetIcon().GetWidth(), 32);
    EXPECT_FALSE(frame->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(frame->HasFlag(wxMAXIMIZE_BOX));
}

// Each of the 16 rows starts with the defaults shown here. Every group key choice offers 1 to 64,
// and every station choice offers 16 entries.
TEST_F(WindowTest, DefaultsAreShown) {
    for (int row = 0; row < 16; ++row) {
        SCOPED_TRACE(row + 1);
        EXPECT_EQ(frame->GroupTexts[row]->GetValue(), wxString::Format("Station %d", row + 1));
        EXPECT_EQ(frame->GroupKeys[row]->GetStringSelection(), wxString::Format("%d", row + 1));
        EXPECT_EQ(frame->GroupStations[row]->GetStringSelection(), wxT("1"));
        EXPECT_EQ(frame->RowTexts[row]->GetValue(), wxT(""));
        EXPECT_EQ(frame->RowIds[row]->GetValue(), wxT("       00"));
        EXPECT_FALSE(frame->RowIds[row]->IsEnabled());
        EXPECT_EQ(frame->RowLabels[row]->GetLabel(), wxString::Format("%d", row + 1));
        // The freshly built window lets 26 characters be typed into both row and group texts. The
        // single fields take 14, and the left key text takes 16.
        EXPECT_EQ(TypingLimitOf(*frame->RowTexts[row]), 26u);
        EXPECT_EQ(TypingLimitOf(*frame->GroupTexts[row]), 26u);
        EXPECT_EQ(frame->GroupKeys[row]->GetCount(), 64u);
        EXPECT_EQ(frame->GroupKeys[row]->GetString(63), wxT("64"));
        EXPECT_EQ(frame->GroupStations[row]->GetCount(), 16u);
    }
    // The remote-erase default is longer than what may be typed, and shown whole.
    EXPECT_EQ(frame->WxEditFernloeschtext->GetValue(), wxString::FromUTF8("  Fernlöschung  "));
    EXPECT_EQ(TypingLimitOf(*frame->WxEditFernloeschtext), 14u);
    EXPECT_EQ(frame->WxEditPagername->GetValue(), wxT("Pager:A"));
    EXPECT_EQ(TypingLimitOf(*frame->WxEditPagername), 14u);
    EXPECT_EQ(frame->WxEditPre1->GetValue(), wxT("links"));
    EXPECT_EQ(frame->WxEditPre2->GetValue(), wxT("rechts"));
    EXPECT_EQ(TypingLimitOf(*frame->WxEditPre1), 16u);
    EXPECT_TRUE(frame->WxRichTextTX->IsEmpty());
    EXPECT_TRUE(frame->WxRichTextRX->IsEmpty());
    EXPECT_TRUE(frame->WxRadioButton1B16->GetValue());
    EXPECT_EQ(frame->WxChoiceSummer->GetSelection(), 2);
    EXPECT_TRUE(frame->WxCheckBoxFLSenden->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxFLEmpfangen->GetValue());
    EXPECT_TRUE(frame->WxCheckBoxAutoUpdate->GetValue());
    EXPECT_EQ(frame->WxGaugeDaten->GetRange(), 48);
    EXPECT_EQ(frame->WxGaugeLernen->GetRange(), 11);
}

// With no pager plugged in, the link holds no device. The connection indicator stays off and
// cannot be clicked.
TEST_F(WindowTest, StateWithoutPager) {
    EXPECT_EQ(frame->Link.PagerDevice, nullptr);
    EXPECT_EQ(frame->WxRadioButtonVerbindung->GetLabel(), wxT("nicht verbunden"));
    EXPECT_FALSE(frame->WxRadioButtonVerbindung->GetValue());
    EXPECT_FALSE(frame->WxRadioButtonVerbindung->IsEnabled());

    // The checkboxes for staying on and for group mode are also in the hidden list, so they are
    // both disabled and hidden.
    const std::vector<wxWindow*> disabled = {
        frame->WxCheckBoxBatteriespannung, frame->WxCheckBoxFernloeschung, frame->WxCheckBoxVibrationsmotor,
        frame->WxCheckBoxLEDS, frame->WxCheckBoxLadeEmpfang, frame->WxCheckBoxSummer,
        frame->WxCheckBoxGruppenmodus, frame->WxCheckBoxAnbleiben, frame->WxEditFernloeschtext,
        frame->WxEditPagername, frame->WxButtonOeffnen, frame->WxButtonSpeichern, frame->WxButtonPagerPc,
        frame->WxButtonPcPager, frame->WxGaugeDaten};
    for (wxWindow* control : disabled) EXPECT_FALSE(control->IsEnabled()) << control->GetName();

    const std::vector<wxWindow*> hidden = {
        frame->WxCheckBoxFLSenden, frame->WxCheckBoxFLEmpfangen, frame->WxChoiceSummer,
        frame->WxRadioButton33B48, frame->WxRadioButton49B64, frame->WxCheckBoxAnbleiben,
        frame->WxCheckBoxGruppenmodus, frame->WxCheckBoxAutoUpdate, frame->WxPanelDK, frame->WxCheckBoxDK,
        frame->WxEditPre1, frame->WxEditPre2, frame->WxStaticTextDK, frame->WxStaticTextDKL,
        frame->WxStaticTextDKR, frame->WxPanelRepeater, frame->WxStaticTextRepeater, frame->WxGaugeLernen,
        frame->WxStaticTextZeit, frame->WxButtonBootloader};
    for (wxWindow* control : hidden) EXPECT_FALSE(control->IsShown()) << control->GetName();

    const std::vector<wxWindow*> shown = {frame->WxCheckBoxSummer, frame->WxRadioButton1B16,
                                          frame->WxRadioButton17B32, frame->WxPanelDatenhandling,
                                          frame->WxStaticText4};
    for (wxWindow* control : shown) EXPECT_TRUE(control->IsShown()) << control->GetName();

    // Connecting and checking both poll on repeating timers, every 100 ms and every 500 ms.
    // Learning and querying stay stopped until something starts them.
    EXPECT_TRUE(frame->WxTimerVerbinden->IsRunning());
    EXPECT_EQ(frame->WxTimerVerbinden->GetInterval(), 100);
    EXPECT_FALSE(frame->WxTimerVerbinden->IsOneShot());
    EXPECT_TRUE(frame->WxTimerPruefen->IsRunning());
    EXPECT_EQ(frame->WxTimerPruefen->GetInterval(), 500);
    EXPECT_FALSE(frame->WxTimerPruefen->IsOneShot());
    EXPECT_FALSE(frame->WxTimerLernen->IsRunning());
    EXPECT_FALSE(frame->WxTimerAbfrage->IsRunning());
}

TEST_F(WindowTest, TabOrderVisitsRowsInOrder) {
    // Only the row text fields are picked out, by their "WxEditT" name prefix. Their place in the
    // panel's child list must match RowTexts, index for index.
    const wxWindowList& children = frame->WxPanelTischsender->GetChildren();
    std::vector<wxTextCtrl*> order;
    for (wxWindow* child : children) {
        auto* text = dynamic_cast<wxTextCtrl*>(child);
        if (text && text->GetName().StartsWith(wxT("WxEditT"))) order.push_back(text);
    }
    ASSERT_EQ(order.size(), 16u);
    for (int row = 0; row < 16; ++row) EXPECT_EQ(order[row], frame->RowTexts[row]) << "position " << row;
}

TEST_F(WindowTest, ControlsCarryTheirNamesAndUniqueIds) {
    std::map<int, int> idCount;
    // Negative ids are skipped because wxWidgets gives automatically assigned ids negative values.
    // That leaves only explicitly given ids, each of which must occur exactly once.
    for (wxWindow* window : descendants(frame)) {
        if (window->GetId() >= 0) ++idCount[window->GetId()];
    }
    for (const auto& [id, count] : idCount) EXPECT_EQ(count, 1) << "id " << id;
    EXPECT_EQ(idCount.count(1), 0u) << "a control has the window's own id";

    const std::vector<std::pair<wxWindow*, const char*>> named = {
        {frame->WxEditKM1, "WxEditKM1"},     {frame->WxEditKM3, "WxEditKM3"},
        {frame->WxEditT11, "WxEditT11"},     {frame->WxEditID4, "WxEditID4"},
        {frame->WxButtonE9, "WxButtonE9"},   {frame->WxStaticText25, "WxStaticText25"},
        {frame->WxStaticText20, "WxStaticText20"}, {frame->WxChoiceKS16, "WxChoiceKS16"},
        {frame->WxRichTextRX, "WxRichTextRX"}, {frame->WxCheckBoxDK, "WxCheckBoxDK"},
    };
    for (const auto& [window, name] : named) EXPECT_EQ(window->GetName(), name);
    EXPECT_EQ(frame->WxEditKM3->GetId(), 1440);
    EXPECT_EQ(frame->WxEditID3->GetId(), 1092);
    EXPECT_EQ(frame->WxEditT11->GetId(), 1052);
    EXPECT_EQ(frame->WxEditT16->GetId(), 1047);
}

// Every entry of the table names the right handler, its id belongs to exactly
// one control of the right kind (or timer), and an event of that control
// reaches the window. No other control (text fields, key and station choices,
// the connection indicator) has an entry.
TEST_F(WindowTest, EventTableBindsEveryControlAndTimer) {
    // The static table ends with a sentinel entry whose functor is null. Counting up to it gives
    // the number of real entries.
    const wxEventTableEntry* entries = TableOfTelvanorFrm::get().entries;
    const std::vector<Entry>& expected = expectedTable();
    std::size_t count = 0;
    while (entries[count].m_fn) ++count;
    ASSERT_EQ(count, expected.size());
    // The sentinel also carries wxEVT_NULL as its type. This proves the count stopped at the real
    // end of the table, not at a broken entry.
    EXPECT_EQ(entries[count].m_eventType, wxEVT_NULL);

    // Timers are not windows, so they cannot be found among the descendants. They are matched by
    // id and checked for owner and id instead.
    const std::map<int, wxTimer*> timers = {{1608, frame->WxTimerAbfrage},
                                            {1599, frame->WxTimerLernen},
                                            {1620, frame->WxTimerPruefen},
                                            {1595, frame->WxTimerVerbinden}};
    const std::vector<wxWindow*> all = descendants(frame);
    std::set<std::pair<wxEventType, int>> seenPairs;
    for (std::size_t i = 0; i < count; ++i) {
        const wxEventTableEntry& entry = entries[i];
        const Entry& want = expected[i];
        SCOPED_TRACE(testing::Message() << "position " << i + 1 << ", id " << want.id);
        EXPECT_EQ(entry.m_eventType, want.type);
        EXPECT_EQ(entry.m_id, want.id);
        // wxID_ANY as the last id means the entry binds a single id, not a range of ids.
        EXPECT_EQ(entry.m_lastId, wxID_ANY);
        EXPECT_TRUE(entry.m_fn->IsMatching(*want.handler));
        // The set rejects a second (type, id) pair, which would mean two table entries answer one
        // event.
        EXPECT_TRUE(seenPairs.insert({want.type, want.id}).second) << "two entries for one event";

        if (want.type == wxEVT_CLOSE_WINDOW) continue;
        if (want.type == wxEVT_TIMER) {
            wxTimer* timer = timers.at(want.id);
            EXPECT_EQ(timer->GetOwner(), frame);
            EXPECT_EQ(timer->GetId(), want.id);
            continue;
        }
        std::vector<wxWindow*> withId;
        for (wxWindow* window : all) {
            if (window->GetId() == want.id) withId.push_back(window);
        }
        // Exactly one window may carry the id. Two windows would make the handler unable to tell
        // its sources apart, and none would leave the entry unused.
        ASSERT_EQ(withId.size(), 1u);
        wxWindow* control = withId.front();
        EXPECT_TRUE(isKind(control, want.type)) << control->GetName();

        // The spy sits in front of the frame's handlers for this one entry and is popped when it
        // goes out of scope. The command event, processed at the control, propagates up through
        // the parents, and the spy records it and stops it at the frame, so no real handler runs.
        EventSpy spy(*frame);
        wxCommandEvent event(want.type, want.id);
        event.SetEventObject(control);
        control->ProcessWindowEvent(event);
        // Exactly one event arrived, so the control passed it up once and nothing else was sent
        // along the way.
        ASSERT_EQ(spy.Seen.size(), 1u);
        EXPECT_EQ(spy.Seen[0], std::make_pair(want.type, want.id));
    }
}

// The rows' own handlers tell the row from the id.
TEST_F(WindowTest, RowButtonsReachTheirHandlerWithTheirRow) {
    // Id 1233 belongs to row 9's delete button and 1182 to its learn button. The table binds each
    // row's buttons to one shared handler.
    wxButton* delete9 = control<wxButton>(1233);
    ASSERT_NE(delete9, nullptr);
    EXPECT_EQ(delete9, frame->WxButtonE9);
    EXPECT_EQ(control<wxButton>(1182), frame->WxButtonL9);

    // Rows 9 and 10 (indexes 8 and 9) both hold records, each with the same id bytes. Clicking row
    // 9's delete button must empty only index 8, which shows the handler picked the row from the
    // event's id and left its neighbour alone.
    frame->Config.TableTransmitterRecords[8].idBytes = {1, 2, 3, 4, 5};
    frame->Config.TableTransmitterRecords[9].idBytes = {1, 2, 3, 4, 5};
    wxCommandEvent click(wxEVT_BUTTON, 1233);
    click.SetEventObject(delete9);
    delete9->ProcessWindowEvent(click);
    EXPECT_TRUE(frame->Config.TableTransmitterRecords[8].isEmpty());
    EXPECT_FALSE(frame->Config.TableTransmitterRecords[9].isEmpty());
}

// BootloaderFlag is read when the window is built, so each value needs a window of its own.
// ProcessIdle finishes the deferred delete before the next build. The flag is reset afterwards so
// that later tests build without the button.
TEST(BootloaderButton, ShownOnlyWithTheSwitch) {
    sim::reset();
    for (int flag : {0, 1}) {
        BootloaderFlag = flag;
        auto* frame = new TelvanorFrm(nullptr);
        EXPECT_EQ(frame->WxButtonBootloader->IsShown(), flag == 1);
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    BootloaderFlag = 0;
}

// The weak reference turns null once the window is really deleted. The timers stop at once on
// Close, while deletion waits for the next idle.
TEST_F(WindowTest, CloseStopsTimersAndDestroys) {
    wxWeakRef<TelvanorFrm> alive(frame);
    frame->Close(true);
    EXPECT_FALSE(frame->WxTimerVerbinden->IsRunning());
    EXPECT_FALSE(frame->WxTimerPruefen->IsRunning());
    wxTheApp->ProcessIdle();
    EXPECT_FALSE(alive) << "the window was not destroyed";
    // The window is already gone, so clearing the pointer keeps TearDown from destroying it a
    // second time.
    frame = nullptr;
}

TEST_F(WindowTest, CloseClosesTheOpenPagerOnce) {
    sim::plug();
    // The simulated pager is plugged in first, so hid_open returns a handle for the window to own,
    // as if it had connected.
    frame->Link.PagerDevice = hid_open(0x20A0, 0x4102, nullptr);
    ASSERT_NE(frame->Link.PagerDevice, nullptr);
    // The frame is read after Close(true) because a top-level window is deleted only when the
    // application is next idle. The counters show one close, no writes, and no call on a handle
    // already closed.
    frame->Close(true);
    EXPECT_EQ(frame->Link.PagerDevice, nullptr);
    EXPECT_EQ(sim::counters().closes, 1);
    EXPECT_EQ(sim::counters().writes, 0);
    EXPECT_EQ(sim::invalidHandleCalls(), 0);
}

TEST_F(WindowTest, CloseDuringTransferOnlyHides) {
    frame->Show();
    // The learning and query timers are started by hand so that all four timers are running before
    // the close.
    frame->WxTimerLernen->Start(100);
    frame->WxTimerAbfrage->StartOnce(100);
    {
        // While this session lives, the window counts as mid-transfer. Close then only hides the
        // window, stops the timers and marks the close as pending, and idle processing does not
        // delete it.
        TransferSession transfer(*frame, 0);
        frame->Close(true);
        wxTheApp->ProcessIdle();
        EXPECT_TRUE(frame->ClosePending());
        EXPECT_FALSE(frame->IsShown());
        EXPECT_FALSE(frame->IsBeingDeleted());
        for (wxTimer* timer :
             {frame->WxTimerVerbinden, frame->WxTimerPruefen, frame->WxTimerLernen, frame->WxTimerAbfrage}) {
            EXPECT_FALSE(timer->IsRunning());
        }
    }
    // The transfer's end destroys the window.
    wxTheApp->ProcessIdle();
    // The session's end has destroyed the window, so clearing the pointer keeps TearDown from
    // touching it.
    frame = nullptr;
}
