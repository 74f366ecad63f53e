// The ".pag" setting lines, read and written through the setting-box table.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "config/pag_reader.h"
#include "config/pag_writer.h"
#include "pag_fixture.h"

// Written from the file format, not from the table: each line and its first
// digit, under one model, and the boxes it sets. Every box not named must
// stay as it was, so a row whose file column names another line, or another
// bit of its line, fails here.
TEST(SettingLines, EachLineSetsItsBoxes) {
    struct Case {
        const char* line;
        uint8_t firmwareIndex;
        std::map<std::string, int> boxes;
    };
    const Case cases[] = {
        {"Batterie:1", 20, {{"WxCheckBoxBatteriespannung", 1}}},
        {"Batterie:0", 20, {{"WxCheckBoxBatteriespannung", 0}}},
        {"LEmpfang:1", 2, {{"WxCheckBoxLadeEmpfang", 1}, {"WxCheckBoxAnbleiben", 0}}},
        {"LEmpfang:2", 2, {{"WxCheckBoxLadeEmpfang", 0}, {"WxCheckBoxAnbleiben", 1}}},
        {"LEmpfang:3", 30, {{"WxCheckBoxLadeEmpfang", 1}, {"WxCheckBoxAnbleiben", 1}}},
        {"LEmpfang:3", 0, {}},
        {"Konfig:4", 20, {{"WxCheckBoxGruppenmodus", 1}}},
        {"Konfig:0", 20, {{"WxCheckBoxGruppenmodus", 0}}},
        {"Dreikanal:1", 23, {{"WxCheckBoxDK", 1}}},
        {"Dreikanal:0", 20, {{"WxCheckBoxDK", 0}}},
        {"Summer:2", 0, {{"WxCheckBoxSummer", 1}}},
        {"Summer:0", 0, {{"WxCheckBoxSummer", 0}}},
        {"Summer:7", 2, {{"WxCheckBoxSummer", 1}, {"WxCheckBoxVibrationsmotor", 1}, {"WxCheckBoxLEDS", 1}}},
        {"Summer:2", 1, {{"WxCheckBoxSummer", 1}, {"WxCheckBoxVibrationsmotor", 0}, {"WxCheckBoxLEDS", 0}}},
        {"Summer:12", 20, {{"WxChoiceSummer", 1}, {"WxCheckBoxVibrationsmotor", 0}, {"WxCheckBoxLEDS", 1}}},
        {"Summer:3", 30, {{"WxChoiceSummer", 0}, {"WxCheckBoxVibrationsmotor", 1}, {"WxCheckBoxLEDS", 0}}},
        {"FModus:3", 20, {{"WxCheckBoxFernloeschung", 1}, {"WxCheckBoxFLSenden", 1}, {"WxCheckBoxFLEmpfangen", 1}}},
        {"FModus:1", 20, {{"WxCheckBoxFernloeschung", 1}, {"WxCheckBoxFLSenden", 1}, {"WxCheckBoxFLEmpfangen", 0}}},
        {"FModus:6", 20, {{"WxCheckBoxFernloeschung", 1}, {"WxCheckBoxFLSenden", 0}, {"WxCheckBoxFLEmpfangen", 1}}},
        {"FModus:0", 20, {{"WxCheckBoxFernloeschung", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + ", FirmwareIndex " + std::to_string(c.firmwareIndex));
        ConfigRecord config = profile(c.firmwareIndex, 64, 26);
        const PagLoadResult result = readPag(std::string(c.line) + "\r\n", config);
        std::size_t named = 0;
        for (const SettingBoxRow& row : kSettingBoxes) {
            const auto expected = c.boxes.find(row.control);
            if (expected != c.boxes.end()) ++named;
            EXPECT_EQ(changeOf(result.controls, row),
                      expected == c.boxes.end() ? std::nullopt : std::optional<int>(expected->second))
                << row.control;
        }
        EXPECT_EQ(named, c.boxes.size()) << "a box without a row";
    }
}

// Every row that a model's files keep, switched on alone and then with all the
// others, comes back from the file it is saved in, and so does its bit in the
// record.
TEST(SettingLines, EveryRowRoundTripsThroughAFile) {
    // Both buzzers, the three-channel line, and the oldest firmware's lines.
    for (const uint8_t firmwareIndex : {0, 1, 2, 20, 23, 30, 33}) {
        // A row is kept when its line is written and read for this model and
        // the line carries it, or the record byte it mirrors; the oldest
        // firmware's "Summer:" line carries its buzzer box alone.
        auto kept = [firmwareIndex](const SettingBoxRow& row) {
            if (!row.file.line || !speaksFor(row, firmwareIndex)) return false;
            if (firmwareIndex == 0 && row.value == PagerValue::SignalBits && row.file.bit == 0) return false;
            for (const SettingLine& line : kSettingLines)
                if (std::strcmp(line.key, row.file.line) == 0)
                    return writtenFor(line, firmwareIndex) && readFor(line, firmwareIndex);
            ADD_FAILURE() << row.control << ": no setting line " << row.file.line;
            return false;
        };
        auto on = [](SettingBoxes& boxes, const SettingBoxRow& row) {
            setBoxValue(boxes, row, isChoice(row) ? 0 : 1);  // "Summer laut"
            // Remote erase counts only with a direction, as its click ticks
            // both; a sub-box only while remote erase is on.
            if (row.value != PagerValue::RemoteEraseMode) return;
            boxes.remoteErase = 1;
            if (row.bit == 0) boxes.remoteEraseReceive = boxes.remoteEraseSend = 1;
        };
        SettingBoxes allOff;
        allOff.buzzerChoice = 2;  // "Summer aus"
        SettingBoxes allOn = allOff;
        for (const SettingBoxRow& row : kSettingBoxes)
            if (kept(row)) on(allOn, row);

        std::vector<std::pair<std::string, SettingBoxes>> written{{"all on", allOn}};
        for (const SettingBoxRow& row : kSettingBoxes) {
            if (!kept(row)) continue;
            SettingBoxes one = allOff;
            on(one, row);
            written.push_back({row.control, one});
        }
        for (const auto& [name, boxes] : written) {
            SCOPED_TRACE(name + ", FirmwareIndex " + std::to_string(firmwareIndex));
            // The window keeps the mirrors as its boxes say.
            ConfigRecord saved = profile(firmwareIndex, 64, 26);
            for (const PagerValue value : {PagerValue::SignalBits, PagerValue::ConfigBits, PagerValue::ThreeChannel})
                *mirrorOf(saved, value) = valueFromBoxes(value, 0, firmwareIndex, boxes);
            const std::string file = buildPagFile(saved, boxes);

            ConfigRecord loaded = profile(firmwareIndex, 64, 26);
            const SettingBoxes back = withChanges(allOff, readPag(file, loaded).controls);
            for (const SettingBoxRow& row : kSettingBoxes) {
                if (!kept(row)) continue;
                EXPECT_EQ(boxValue(back, row), boxValue(boxes, row))
                    << row.control << " in\n" << file.substr(0, file.find("Eintrag:"));
                if (const uint8_t* mirror = mirrorOf(saved, row.value)) {
                    EXPECT_EQ(*mirrorOf(loaded, row.value) & row.bit, *mirror & row.bit) << row.control;
                }
            }
        }
    }
}
