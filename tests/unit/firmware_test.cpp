/*
 * Checks how a pager's version reply becomes a firmware index, and what that index then decides.
 * detectFirmwareIndex gets bare replies, replies set inside other text, and crafted strings that
 * show which table entry wins. The indexes it returns, plus some it never returns, go to
 * profileFor and, through the kSettingBoxes rows, to profileAct. expectProfile compares both
 * results against one Expected row per model group.
 */
#include "protocol/firmware.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/setting_boxes.h"

using namespace firmware;
using namespace std::string_literals;

// Each pager's version reply, written out as the pagers answer, and the model
// it is taken for; a version text mistyped or moved in the table fails here.
TEST(FirmwareDetection, EachPagerFromItsReply) {
    // Several replies share an index: six texts give 21 and seven give 31. A wrong text therefore
    // shows only as its own wrong index.
    const std::pair<std::string, int> replies[] = {
        {"KR-B6 V2.0", 30}, {"KR-A7 V2.0", 20}, {"KR-B6 V2.1", 31}, {"KR-A7 V2.1", 21},
        {"KR-A7 V2.2", 21}, {"KR-A7 V2.3", 23}, {"KR-A7 V2.4", 21}, {"KR-A7 V2.5", 21},
        {"KR-A7 V2.6", 21}, {"KR-A7 V2.7", 21}, {"KR-B7 V1.0", 30}, {"KR-B7 V1.1", 30},
        {"KR-B7 V2.1", 31}, {"KR-B7 V2.2", 31}, {"KR-B7 V2.3", 33}, {"KR-B7 V2.4", 31},
        {"KR-B7 V2.5", 31}, {"KR-B7 V2.6", 31}, {"KR-B7 V2.7", 31}, {"V1.0", 0},
        {"V1.1", 1},        {"V1.2", 1},        {"V1.3", 2},        {"V1.4", 2},
    };
    for (const auto& [version, index] : replies) {
        EXPECT_EQ(detectFirmwareIndex(version), index) << version;
        // The same index must come out when the version sits between a leading CR LF and a
        // trailing " OK", or follows a prompt line and a word. So detection searches within the
        // reply instead of comparing it whole.
        EXPECT_EQ(detectFirmwareIndex("\r\n" + version + " OK\r\n"), index) << version;
        EXPECT_EQ(detectFirmwareIndex(">@\r\nTelvanor " + version + "\r\n"), index) << version;
    }
}

// The table is tried in its own order, and the first entry found anywhere in the reply wins. Both
// orders of two versions give 30, and "KR-A7 V2.10" gives 21 because "KR-A7 V2.1" lies inside it.
// Lower case, a doubled blank, an unknown version or an empty reply all give 0.
TEST(FirmwareTable, FirstMatchWins) {
    struct Case {
        std::string reply;
        int index;
    } cases[] = {
        {"KR-B7 V2.0", 0},
        {"V2.4", 0},
        {"KR-A7 V1.3", 2},
        {"KR-A7 V2.10", 21},
        {"V1.10", 1},
        {"KR-A7 V2.3 KR-B6 V2.0", 30},
        {"KR-B6 V2.0 KR-A7 V2.3", 30},
        {"KR-B7 V1.0", 30},
        {"KR-B7 V2.3", 33},
        {"V1.4 KR-A7 V2.0", 20},
        {"kr-a7 v2.4", 0},
        {"KR-A7  V2.4", 0},
        {"", 0},
        {"\xFF\x81KR-B7 V2.5\xFF", 31},
        // The reply ends at its NUL.
        {"V1.0\0KR-A7 V2.4"s, 0},
        {"\0KR-A7 V2.4"s, 0},
    };
    // Strings built with the s suffix keep their embedded NUL. "\0KR-A7 V2.4" giving 0 shows that
    // nothing after a NUL is searched.
    for (const Case& c : cases) EXPECT_EQ(detectFirmwareIndex(c.reply), c.index) << c.reply;
}

namespace {

struct Expected {
    uint32_t recordCount;
    int textLength;
    int gaugeRange;
    bool leds, charging, vibration;
    Act stayOn;
    bool buzzerCheckBox, buzzerChoice, upperPages, prefixes, threeChannel;
};

// What detection does to a setting box under this firmware.
Act boxAct(const char* control, int index) {
    for (const SettingBoxRow& row : kSettingBoxes)
        if (std::strcmp(row.control, control) == 0) return profileAct(row.byProfile, uint8_t(index));
    ADD_FAILURE() << control << " has no row";
    return Act::Keep;
}

Act shownEnabled(bool on) { return on ? Act::EnableAndShow : Act::DisableAndHide; }
Act shown(bool on) { return on ? Act::Show : Act::Hide; }

void expectProfile(int index, const Expected& e) {
    SCOPED_TRACE("FirmwareIndex " + std::to_string(index));
    ModelProfile p = profileFor(uint8_t(index));
    EXPECT_EQ(p.recordCount, e.recordCount);
    EXPECT_EQ(p.textLength, e.textLength);
    EXPECT_EQ(p.gaugeRange, e.gaugeRange);
    // Holds for every index: the gauge range is the record count plus 16, so 32 records give 48
    // and 64 give 80.
    EXPECT_EQ(p.gaugeRange, int(p.recordCount) + 16);
    EXPECT_EQ(boxAct("WxCheckBoxLEDS", index), shownEnabled(e.leds));
    EXPECT_EQ(boxAct("WxCheckBoxLadeEmpfang", index), shownEnabled(e.charging));
    EXPECT_EQ(boxAct("WxCheckBoxVibrationsmotor", index), shownEnabled(e.vibration));
    EXPECT_EQ(boxAct("WxCheckBoxAnbleiben", index), e.stayOn);
    EXPECT_EQ(boxAct("WxCheckBoxGruppenmodus", index), shownEnabled(false));
    EXPECT_EQ(boxAct("WxCheckBoxSummer", index), shown(e.buzzerCheckBox));
    EXPECT_EQ(boxAct("WxChoiceSummer", index), shown(e.buzzerChoice));
    EXPECT_EQ(p.upperPagesShown, e.upperPages);
    EXPECT_EQ(p.prefixesEnabled, e.prefixes);
    EXPECT_EQ(p.threeChannelGroupShown, e.threeChannel);
}

constexpr Act U = Act::Keep;
constexpr Act S = Act::EnableAndShow;

}  // namespace

TEST(ModelProfiles, EachIndex) {
    //                      rec tl gauge leds  chrg   vib   stayOn cbox  choice pages prefix 3ch
    const Expected v0     {32, 18, 48, false, false, false, U, true, false, false, false, false};
    const Expected v1     {32, 26, 48, true, true, true, U, true, false, false, false, false};
    const Expected v2     {32, 26, 48, true, true, true, S, true, false, false, false, false};
    const Expected a7     {64, 26, 80, true, true, true, S, false, true, true, true, false};
    const Expected a7dk   {64, 26, 80, true, true, true, S, false, true, true, true, true};
    const Expected b7     {64, 26, 80, false, true, true, S, false, false, true, true, false};
    const Expected b7dk   {64, 26, 80, false, true, true, S, false, false, true, true, true};
    // An index between known ones takes the profile of the nearest listed index below it. For
    // example, 22 follows 21, 29 follows 23, and 255 follows 33.
    const std::pair<int, Expected> cases[] = {
        {0, v0},     {1, v1},     {2, v2},    {20, a7},   {21, a7},   {23, a7dk},
        {30, b7},    {31, b7},    {33, b7dk},
        // Indexes that detection never gives follow their ranges.
        {3, v2},     {19, v2},    {22, a7},   {24, a7dk}, {29, a7dk}, {32, b7},
        {34, b7dk},  {255, b7dk},
    };
    for (const auto& [index, expected] : cases) expectProfile(index, expected);
}
