// Window ids of the main window's controls and timers. The event table binds
// handlers by these numbers; every id is unique within the window.
#pragma once

#include <array>

namespace ControlId {

using RowIds = std::array<int, 16>;  // index 0 is row 1

// Group-call panel
constexpr int WxPanelSammelrufe = 1248;
// The row ids skip numbers (1387, 1390 to 1395) and do not keep step between arrays, so a row's id
// is looked up here by index and cannot be worked out from row 1's id.
constexpr RowIds kGroupRowLabels = {1385, 1386, 1388, 1389, 1396, 1397, 1398, 1399,
                                    1428, 1429, 1430, 1431, 1432, 1433, 1434, 1435};
// Not rising everywhere: rows 3 and 4 are 1440 and 1439, so mapping an id back to its row means
// searching the array.
constexpr RowIds kGroupTexts = {1436, 1437, 1440, 1439, 1447, 1448, 1449, 1450,
                                1479, 1480, 1481, 1482, 1483, 1484, 1485, 1486};
constexpr int WxStaticText41 = 1487;
constexpr int WxStaticText43 = 1490;
constexpr RowIds kGroupKeys = {1491, 1492, 1494, 1495, 1502, 1503, 1504, 1505,
                               1534, 1535, 1536, 1537, 1538, 1539, 1540, 1541};
constexpr int WxStaticText44 = 1543;
constexpr int WxStaticText45 = 1544;
// Row 1 is 1542, while WxStaticText44 and WxStaticText45 (1543, 1544) fall between rows 1 and 2,
// so a new id in this range easily clashes with one already in use.
constexpr RowIds kGroupStations = {1542, 1545, 1547, 1548, 1555, 1556, 1557, 1558,
                                   1587, 1588, 1589, 1590, 1591, 1592, 1593, 1594};
constexpr int WxCheckBoxGRTS = 1634;

// Table-transmitter panel
constexpr int WxPanelTischsender = 1021;
// Rows 11 to 16 count down: row 11 is kRowTexts[10] = 1052 and row 16 is kRowTexts[15] = 1047.
constexpr RowIds kRowTexts = {1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029,
                              1030, 1031, 1052, 1051, 1050, 1049, 1048, 1047};
// The labels come in blocks of four (1053 to 1057, 1064 to 1067, 1074 to 1077, 1084 to 1087); row
// 5 is index 4, 1064.
constexpr RowIds kRowLabels = {1053, 1054, 1055, 1057, 1064, 1065, 1066, 1067,
                               1074, 1075, 1076, 1077, 1084, 1085, 1086, 1087};
// Rows 3 and 4 are 1092 and 1091, out of order as in kGroupTexts.
constexpr RowIds kRowIds = {1088, 1089, 1092, 1091, 1099, 1100, 1101, 1102,
                            1131, 1132, 1133, 1134, 1135, 1136, 1137, 1138};
constexpr RowIds kRowLearnButtons = {1139, 1140, 1142, 1143, 1150, 1151, 1152, 1153,
                                     1182, 1183, 1184, 1185, 1186, 1187, 1188, 1189};
// Each delete id is the same row's learn id plus 51 (row 1: 1139 and 1190, row 16: 1189 and 1240).
constexpr RowIds kRowDeleteButtons = {1190, 1191, 1193, 1194, 1201, 1202, 1203, 1204,
                                      1233, 1234, 1235, 1236, 1237, 1238, 1239, 1240};
constexpr int WxStaticText21 = 1241;
constexpr int WxStaticText22 = 1242;
constexpr int WxGaugeLernen = 1243;
constexpr int WxStaticTextZeit = 1244;
constexpr int WxRadioButton1B16 = 1596;
constexpr int WxRadioButton17B32 = 1597;
constexpr int WxRadioButton33B48 = 1630;
constexpr int WxRadioButton49B64 = 1631;

// Data-handling panel
constexpr int WxPanelDatenhandling = 1014;
constexpr int WxGaugeDaten = 1015;
constexpr int WxButtonPagerPc = 1016;
constexpr int WxButtonPcPager = 1017;
constexpr int WxButtonOeffnen = 1018;
constexpr int WxButtonSpeichern = 1019;

// Direct-settings panel
constexpr int WxPanelDirekteinstellungen = 1005;
// The direct-settings ids fall in two ranges, 1006 to 1012 and 1613 to 1633, so a test of an id by
// range has to cover both.
constexpr int WxEditPagername = 1006;
constexpr int WxStaticText1 = 1007;
constexpr int WxCheckBoxBatteriespannung = 1008;
constexpr int WxCheckBoxSummer = 1009;
constexpr int WxCheckBoxFernloeschung = 1010;
constexpr int WxEditFernloeschtext = 1011;
constexpr int WxStaticText2 = 1012;
constexpr int WxCheckBoxVibrationsmotor = 1613;
constexpr int WxCheckBoxLEDS = 1614;
constexpr int WxCheckBoxLadeEmpfang = 1615;
constexpr int WxCheckBoxAnbleiben = 1616;
constexpr int WxCheckBoxFLSenden = 1617;
constexpr int WxCheckBoxFLEmpfangen = 1618;
constexpr int WxCheckBoxGruppenmodus = 1629;
constexpr int WxChoiceSummer = 1632;
constexpr int WxCheckBoxAutoUpdate = 1633;

// Group titles on the window
constexpr int WxStaticText3 = 1013;
constexpr int WxStaticText4 = 1020;
constexpr int WxStaticText24 = 1247;
constexpr int WxStaticText42 = 1488;

// Repeater panel and its title
constexpr int WxPanelRepeater = 1601;
constexpr int WxStaticTextSysL = 1603;
constexpr int WxStaticTextRepL = 1604;
constexpr int WxButtonSysRep = 1605;
constexpr int WxStaticTextSys = 1606;
constexpr int WxStaticTextRep = 1607;
constexpr int WxStaticTextRepeater = 1602;

// Log views, bootloader, connection indicator, three-channel group
constexpr int WxRichTextTX = 1609;
constexpr int WxRichTextRX = 1610;
constexpr int WxButtonBootloader = 1611;
constexpr int WxPanelVerbindung = 1624;
constexpr int WxRadioButtonVerbindung = 1628;
constexpr int WxStaticText23 = 1625;
constexpr int WxPanelDK = 1636;
constexpr int WxStaticTextDKL = 1637;
constexpr int WxStaticTextDKR = 1638;
constexpr int WxEditPre1 = 1639;
constexpr int WxEditPre2 = 1640;
constexpr int WxCheckBoxDK = 1641;
constexpr int WxStaticTextDK = 1635;

// Timers
constexpr int WxTimerVerbinden = 1595;
// The timer ids lie among the control ids: 1595 just after kGroupStations' last id 1594, and 1620
// next to the direct-settings check boxes 1613 to 1618.
constexpr int WxTimerPruefen = 1620;
constexpr int WxTimerLernen = 1599;
constexpr int WxTimerAbfrage = 1608;

}  // namespace ControlId
