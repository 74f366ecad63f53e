// The window's event table as it was built: the controls whose clicks it
// handles, so that tests walk every one of them without a list of their own.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "window/TelvanorFrm.h"

namespace event_table {

class Of : public TelvanorFrm {
public:
    using TelvanorFrm::sm_eventTable;
};

// Every click the window handles: its event type and control id.
inline std::set<std::pair<wxEventType, int>> handledClicks() {
    std::set<std::pair<wxEventType, int>> clicks;
    for (const wxEventTableEntry* entry = Of::sm_eventTable.entries; entry->m_fn; ++entry) {
        const wxEventType type = entry->m_eventType;
        if (type == wxEVT_TIMER || type == wxEVT_CLOSE_WINDOW) continue;
        clicks.insert({type, entry->m_id});
    }
    return clicks;
}

// The controls of those clicks, in the window; nullptr for an id without one.
inline std::vector<wxWindow*> clickedControls(TelvanorFrm& frame) {
    std::vector<wxWindow*> controls;
    for (const auto& click : handledClicks()) controls.push_back(frame.FindWindow(click.second));
    return controls;
}

}  // namespace event_table
