// Closing the window while a transfer lets events run.
#include <type_traits>

#include <wx/weakref.h>

#include "transfer_fixture.h"

// Closing the window inside a yield closes the pager once; the transfer
// stops sending, shows no box, and the window goes only after the handler.
namespace {

class CloseDuringTransfer : public TransferTest,
                            public ::testing::WithParamInterface<std::tuple<bool, int>> {};

}  // namespace

TEST_P(CloseDuringTransfer, ClosesThePagerOnceAndDestroysTheWindowAfterwards) {
    const auto [reading, closeAtYield] = GetParam();
    TelvanorFrm& window = connect(pagerWith("V1.3"));
    wxWeakRef<wxFrame> alive(&window);
    {
        YieldWatcher watcher(window, [&window, closeAtYield = closeAtYield](int yield) {
            if (yield == closeAtYield) window.Close();
        });
        if (reading) {
            pagerToPc();
        } else {
            pcToPager();
        }
        EXPECT_GT(watcher.yields(), closeAtYield);
    }
    EXPECT_EQ(sim::counters().closes, 1);
    EXPECT_EQ(sim::invalidHandleCalls(), 0);
    EXPECT_EQ(sim::commandLog().size(), std::size_t(closeAtYield));
    ASSERT_TRUE(alive);
    EXPECT_FALSE(window.IsShown());
    EXPECT_FALSE(window.TransferOwnsLink());
    EXPECT_TRUE(wxPendingDelete.Member(&window));

    wxTheApp->ProcessIdle();
    EXPECT_FALSE(alive);
    frame = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Transfers, CloseDuringTransfer,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(0, 40)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) ? "Read" : "Write") + "AtYield" +
                                    std::to_string(std::get<1>(info.param));
                         });
