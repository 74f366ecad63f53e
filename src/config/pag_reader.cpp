#include "config/pag_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "config/log_tail.h"

namespace {

// A line buffer of 512 bytes holds at most 511 characters and its NUL.
constexpr std::size_t kMaxPieceLength = 511;

// Reads the next line, or piece of an over-long line, with its LF. A CR right
// before an LF is dropped, so CR LF and LF files read the same.
bool nextPiece(std::streambuf& in, std::string& piece) {
    using Traits = std::char_traits<char>;
    piece.clear();
    while (piece.size() < kMaxPieceLength) {
        const Traits::int_type c = in.sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) break;
        if (c == '\r' && Traits::eq_int_type(in.sgetc(), Traits::to_int_type('\n'))) continue;
        piece.push_back(char(c));
        if (c == '\n') break;
    }
    return !piece.empty();
}

// The decimal value of text as the C library's atoi reads it (leading white
// space, an optional sign, digits up to the first other character), kept
// modulo 2^32 so that no input overflows; callers keep only low bits.
uint32_t decimalValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10u + uint32_t(text[i] - '0');
    return negative ? 0u - value : value;
}

bool isNumberCharacter(char c) {
    unsigned char code = static_cast<unsigned char>(c);
    return code >= 0x21 && code <= 0x7F;
}

// The character at pos of value; past its end a blank.
char charAt(std::string_view value, std::size_t pos) {
    return pos < value.size() ? value[pos] : ' ';
}

// The number from the three characters at pos: those that may belong to a
// number, in their order.
uint8_t threeCharacterNumber(std::string_view value, std::size_t pos) {
    std::string digits;
    for (std::size_t p = pos; p < pos + 3; ++p)
        if (isNumberCharacter(charAt(value, p))) digits += charAt(value, p);
    return uint8_t(decimalValue(digits));
}

// The text of a record line: between the value's first blank and its first
// tab. Empty optional when the line is to be ignored.
struct RecordLine {
    std::size_t blank;
    std::size_t tab;  // npos when the value holds none
    std::optional<std::string_view> text;
};

RecordLine splitRecordLine(std::string_view value, std::size_t textLength) {
    RecordLine line{std::min(value.find(' '), value.size()), value.find('\t'), std::nullopt};
    if (line.tab == std::string_view::npos || line.blank == value.size() || line.tab < line.blank) return line;
    std::string_view text = value.substr(line.blank + 1, line.tab - line.blank - 1);
    if (text.size() <= textLength) line.text = text;
    return line;
}

class PagReader {
public:
    PagReader(ConfigRecord& config, PagLoadResult& result, std::size_t logLinesKept)
        : config_(config), result_(result), log_(logLinesKept) {}

    void finish() { result_.log = log_.take(); }

    void readLine(std::string_view piece) {
        // A NUL ends the line as the line buffer's string.
        piece = piece.substr(0, piece.find('\0'));
        log(piece);

        const std::size_t eol = piece.size();
        const std::size_t dp = std::min(piece.find(':'), eol);
        // The value runs from behind the first colon up to, not including,
        // the line's last character (its LF in a well-formed line).
        std::string_view value;
        if (eol > 0 && dp + 1 < eol - 1) value = piece.substr(dp + 1, eol - 1 - (dp + 1));
        const long long i = std::max<long long>((long long)dp + 1, (long long)eol - 1);

        char diagnostic[96];
        std::snprintf(diagnostic, sizeof diagnostic, "--- dp:%u eol:%u buflen: %u i:%u ---\r", unsigned(dp),
                      unsigned(eol), unsigned(value.size()), unsigned(i));
        log(diagnostic);
        log(value);
        log("\r");

        apply(piece, value);
    }

private:
    void apply(std::string_view line, std::string_view value) {
        auto has = [line](const char* key) { return line.find(key) != std::string_view::npos; };
        const char first = value.empty() ? '\0' : value[0];
        SettingBoxChanges& controls = result_.controls;

        if (has("Pagername:")) {
            config_.PagerName = std::string(value.substr(0, kMaxPagerNameLength));
        } else if (has("Fernloeschung:")) {
            config_.RemoteEraseText = std::string(value.substr(0, kMaxRemoteEraseTextLength));
        } else if (has("Dreikanal:")) {
            applyFileLine("Dreikanal:", first == '1' ? 1u : 0u, controls, config_);
        } else if (has("Prefix1:")) {
            config_.PrefixLeft = std::string(value.substr(0, kMaxPrefixLength));
        } else if (has("Prefix2:")) {
            config_.PrefixRight = std::string(value.substr(0, kMaxPrefixLength));
        } else if (has("FModus:")) {
            applyRemoteEraseMode(first);
        } else if (has("Summer:")) {
            applySignalBits(value);
        } else if (has("Batterie:")) {
            applyFileLine("Batterie:", first == '1' ? 1u : 0u, controls, config_);
        } else if (has("LEmpfang:") && config_.FirmwareIndex != 0) {
            applyFileLine("LEmpfang:", first >= '1' && first <= '3' ? unsigned(first - '0') : 0u, controls, config_);
        } else if (has("Konfig:")) {
            const unsigned char code = static_cast<unsigned char>(first);
            applyFileLine("Konfig:", code >= 0x34 && code <= 0x7F ? 4u : 0u, controls, config_);
        } else if (has("Eintrag:")) {
            if (nextEntry_ < std::min<std::size_t>(config_.RecordCount, config_.TableTransmitterRecords.size()))
                applyEntry(value);
        } else if (has("Sonder:")) {
            if (nextGroup_ < config_.GroupCallRecords.size()) applyGroupCall(value);
        }
    }

    void applyRemoteEraseMode(char first) {
        unsigned mode = first >= '0' && first <= '9' ? unsigned(first - '0') : 0u;
        config_.RemoteEraseFlag4 = (mode & 4u) ? 1 : 0;
        showRemoteEraseMode(mode & ~4u, result_.controls);
    }

    void applySignalBits(std::string_view value) {
        // The oldest firmware's line carries its buzzer box alone.
        if (config_.FirmwareIndex == 0)
            applyFileLine("Summer:", !value.empty() && value[0] == '2' ? 2u : 0u, result_.controls, config_);
        config_.SignalBits = uint8_t(decimalValue(value) & 0x0Fu);
        if (config_.FirmwareIndex != 0)
            showValue(PagerValue::SignalBits, config_.SignalBits, config_.FirmwareIndex, result_.controls);
    }

    void applyEntry(std::string_view value) {
        const RecordLine line = splitRecordLine(value, config_.TextLength);
        if (!line.text) return;
        TableTransmitterRecord& entry = config_.TableTransmitterRecords[nextEntry_];
        setRecordText(entry.messageText, *line.text, config_.TextLength);
        logFormatted("Eintrag: %u :%s\r", nextEntry_, entry.messageText);

        entry.idBytes[4] = 0;
        for (std::size_t k = 0; k < 4; ++k) entry.idBytes[k] = threeCharacterNumber(value, line.tab + 1 + 4 * k);
        const std::size_t digit = line.tab + 17;
        if (isNumberCharacter(charAt(value, digit)) && isNumberCharacter(charAt(value, digit + 1)) &&
            isNumberCharacter(charAt(value, digit + 2)))
            entry.idBytes[4] = threeCharacterNumber(value, digit);
        ++nextEntry_;
    }

    void applyGroupCall(std::string_view value) {
        const RecordLine line = splitRecordLine(value, config_.TextLength);
        char positions[48];
        std::snprintf(positions, sizeof positions, "i:%u j:%u\r", unsigned(line.blank),
                      line.tab == std::string_view::npos ? 512u : unsigned(line.tab));
        log(positions);
        if (!line.text) return;
        GroupCallRecord& group = config_.GroupCallRecords[nextGroup_];
        setRecordText(group.messageText, *line.text, config_.TextLength);
        logFormatted("Sonder: %u :%s\r", nextGroup_, group.messageText);
        group.keyNumber = threeCharacterNumber(value, line.tab + 1);
        group.stationNumber = threeCharacterNumber(value, line.tab + 5);
        ++nextGroup_;
    }

    // A record text holds at most 29 bytes and no NUL, so the line fits.
    void logFormatted(const char* format, std::size_t index, const RecordText& text) {
        char line[64];
        std::snprintf(line, sizeof line, format, unsigned(index), recordTextOf(text).c_str());
        log(line);
    }

    void log(std::string_view text) { log_.append(text); }

    ConfigRecord& config_;
    PagLoadResult& result_;
    LogTail log_;
    std::size_t nextEntry_ = 0;
    std::size_t nextGroup_ = 0;
};

}  // namespace

PagLoadResult readPag(std::istream& file, ConfigRecord& config, std::size_t logLinesKept) {
    PagLoadResult result;
    PagReader reader(config, result, logLinesKept);
    std::string piece;
    if (std::streambuf* in = file.rdbuf())
        while (nextPiece(*in, piece)) reader.readLine(piece);
    reader.finish();
    return result;
}

PagLoadResult readPag(std::string_view fileBytes, ConfigRecord& config) {
    std::istringstream file{std::string(fileBytes)};
    return readPag(file, config, std::numeric_limits<std::size_t>::max());
}

bool readPagFile(const std::string& path, ConfigRecord& config, PagLoadResult& result, std::size_t logLinesKept) {
    // A folder, a FIFO or a device such as /dev/zero would fail, block or
    // never end; a saved configuration is always a plain file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) return false;
    result = readPag(file, config, logLinesKept);
    return true;
}
