#include "config/pag_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "config/decimal_text.h"
#include "config/file_read.h"
#include "config/log_tail.h"

namespace {

// A line buffer of 512 bytes holds at most 511 characters and its NUL.
constexpr std::size_t kMaxPieceLength = 511;
constexpr std::size_t kShortestKeyLength = 7;

// Short lines cost more in calls than in bytes: their first bytes are looked
// at in place.
const char* findByte(const char* bytes, std::size_t size, char c) {
    const std::size_t inlined = std::min<std::size_t>(size, 16);
    for (std::size_t i = 0; i < inlined; ++i)
        if (bytes[i] == c) return bytes + i;
    return size > inlined ? static_cast<const char*>(std::memchr(bytes + inlined, c, size - inlined)) : nullptr;
}

// Splits bytes into lines, or pieces of over-long lines, each with its LF. A
// CR right before an LF is dropped, so CR LF and LF files read the same. The
// bytes come in large blocks, so a piece costs a search, not a call per byte.
class PieceSplitter {
public:
    using Fill = ByteFill;
    explicit PieceSplitter(Fill fill) : fill_(std::move(fill)), buffer_(std::size_t(1) << 16) {}

    // Also counts the empty lines right behind an empty line into
    // emptyLinesAfter, so that a run of them costs a scan, not a piece each.
    bool next(std::string_view& piece, std::size_t& emptyLinesAfter) {
        emptyLinesAfter = 0;
        if (!nextPiece(piece)) return false;
        if (piece.size() == 1 && piece[0] == '\n') {
            const char* const bytes = buffer_.data();
            for (;;) {
                if (pos_ < end_ && bytes[pos_] == '\n') {
                    pos_ += 1;
                } else if (pos_ + 1 < end_ && bytes[pos_] == '\r' && bytes[pos_ + 1] == '\n') {
                    pos_ += 2;
                } else {
                    break;
                }
                ++emptyLinesAfter;
            }
        }
        return true;
    }

    // True when the next call moves or overwrites the bytes that the pieces
    // returned so far show.
    bool blockWillChange() const { return !ended_ && end_ - pos_ < kLookahead; }

private:
    // A piece and the CR LF behind its 511th character.
    static constexpr std::size_t kLookahead = kMaxPieceLength + 2;

    bool nextPiece(std::string_view& piece) {
        if (end_ - pos_ < kLookahead) refill();
        if (pos_ == end_) return false;
        char* const start = buffer_.data() + pos_;
        const std::size_t available = std::min(end_ - pos_, kLookahead);
        if (char* lf = const_cast<char*>(findByte(start, available, '\n'))) {
            const std::size_t length = std::size_t(lf - start) + 1;
            const bool crlf = length > 1 && lf[-1] == '\r';
            if (length - (crlf ? 1 : 0) <= kMaxPieceLength) {
                pos_ += length;
                if (!crlf) {
                    piece = std::string_view(start, length);
                } else {
                    lf[-1] = '\n';
                    piece = std::string_view(start, length - 1);
                }
                return true;
            }
        }
        const std::size_t length = std::min(end_ - pos_, kMaxPieceLength);
        pos_ += length;
        piece = std::string_view(start, length);
        return true;
    }

    void refill() {
        if (ended_) return;
        std::copy(buffer_.begin() + std::ptrdiff_t(pos_), buffer_.begin() + std::ptrdiff_t(end_), buffer_.begin());
        end_ -= pos_;
        pos_ = 0;
        while (!ended_ && end_ < buffer_.size()) {
            const std::size_t got = fill_(buffer_.data() + end_, buffer_.size() - end_);
            if (got == 0) ended_ = true;
            end_ += got;
        }
    }

    Fill fill_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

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

struct LoggedPiece {
    std::string_view text;  // in the splitter's block, or in copy
    std::string copy;
    std::string outcome;  // what applying it logged
};

class PagReader {
public:
    PagReader(ConfigRecord& config, PagLoadResult& result, std::size_t logLinesKept)
        : config_(config),
          result_(result),
          logLinesKept_(logLinesKept),
          logsEverything_(logLinesKept == std::numeric_limits<std::size_t>::max()),
          tail_(logLinesKept),
          pieces_(logsEverything_ ? 1 : std::max<std::size_t>(logLinesKept, 1)) {}

    // Every piece logs at least one line end, so the newest logLinesKept
    // pieces hold the kept log; only they are formatted, at the end.
    void finish() {
        for (std::size_t n = 0; n < used_; ++n) logPiece(pieces_[(newest_ + 1 + n) % used_]);
        result_.log = tail_.take();
    }

    void readLine(std::string_view piece) {
        // A NUL ends the line as the line buffer's string.
        if (const char* nul = findByte(piece.data(), piece.size(), '\0'))
            piece = piece.substr(0, std::size_t(nul - piece.data()));
        keep(piece);
        // Every key ends in a colon, and none is shorter than "FModus:".
        if (piece.size() >= kShortestKeyLength && findByte(piece.data(), piece.size(), ':'))
            apply(piece, valueOf(piece));
    }

    // Empty lines change nothing but the log, which keeps only the newest.
    void readEmptyLines(std::size_t count) {
        for (std::size_t n = 0; n < std::min(count, logLinesKept_); ++n) keep("\n");
    }

private:
    void keep(std::string_view piece) {
        if (used_ < pieces_.size()) {
            newest_ = used_++;
        } else {
            if (++newest_ == pieces_.size()) newest_ = 0;
            // The piece about to be overwritten is the oldest.
            if (logsEverything_) logPiece(pieces_[newest_]);
        }
        pieces_[newest_].text = piece;
        pieces_[newest_].outcome.clear();
    }

public:
    // The kept pieces still point into the splitter's block; copied only
    // before the block is overwritten, a piece costs no copy of its own.
    void keepOwnCopies() {
        for (std::size_t n = 0; n < used_; ++n) {
            LoggedPiece& kept = pieces_[n];
            if (kept.text.data() == kept.copy.data()) continue;
            kept.copy.assign(kept.text);
            kept.text = kept.copy;
        }
    }

private:

    void apply(std::string_view line, std::string_view value) {
        auto has = [line](const char* key) { return line.find(key) != std::string_view::npos; };

        // The keys are tried in this order; the first found anywhere in the
        // line wins, and the three-channel line comes before the prefixes.
        if (has("Pagername:")) {
            config_.PagerName = std::string(value.substr(0, kMaxPagerNameLength));
        } else if (has("Fernloeschung:")) {
            config_.RemoteEraseText = std::string(value.substr(0, kMaxRemoteEraseTextLength));
        } else if (readSettingLine(line, value, "Dreikanal:")) {
        } else if (has("Prefix1:")) {
            config_.PrefixLeft = std::string(value.substr(0, kMaxPrefixLength));
        } else if (has("Prefix2:")) {
            config_.PrefixRight = std::string(value.substr(0, kMaxPrefixLength));
        } else if (readSettingLine(line, value, nullptr)) {
        } else if (has("Eintrag:")) {
            if (nextEntry_ < std::min<std::size_t>(config_.RecordCount, config_.TableTransmitterRecords.size()))
                applyEntry(value);
        } else if (has("Sonder:")) {
            if (nextGroup_ < config_.GroupCallRecords.size()) applyGroupCall(value);
        }
    }

    // The first setting line, of all or only the one with key, whose key the
    // line holds and which this model reads.
    bool readSettingLine(std::string_view line, std::string_view value, const char* onlyKey) {
        for (const SettingLine& setting : kSettingLines) {
            if (onlyKey && std::strcmp(setting.key, onlyKey) != 0) continue;
            if (line.find(setting.key) == std::string_view::npos || !readFor(setting, config_.FirmwareIndex)) continue;
            setting.read(setting, value, config_, result_.controls);
            return true;
        }
        return false;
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

    // The value runs from behind the first colon up to, not including, the
    // line's last character (its LF in a well-formed line).
    static std::string_view valueOf(std::string_view piece) {
        const std::size_t eol = piece.size();
        const std::size_t dp = std::min(piece.find(':'), eol);
        if (eol > 0 && dp + 1 < eol - 1) return piece.substr(dp + 1, eol - 1 - (dp + 1));
        return {};
    }

    // The piece with its line end, then what the reader found in it.
    void logPiece(const LoggedPiece& logged) {
        LogTail& tail = tail_;
        const std::string_view piece = logged.text;
        tail.append(piece);
        const std::size_t eol = piece.size();
        const std::size_t dp = std::min(piece.find(':'), eol);
        const std::string_view value = valueOf(piece);
        const long long i = std::max<long long>((long long)dp + 1, (long long)eol - 1);
        char diagnostic[96];
        std::snprintf(diagnostic, sizeof diagnostic, "--- dp:%u eol:%u buflen: %u i:%u ---\r", unsigned(dp),
                      unsigned(eol), unsigned(value.size()), unsigned(i));
        tail.append(diagnostic);
        tail.append(value);
        tail.append("\r");
        tail.append(logged.outcome);
    }

    void log(std::string_view text) { pieces_[newest_].outcome.append(text); }

    ConfigRecord& config_;
    PagLoadResult& result_;
    std::size_t logLinesKept_;
    bool logsEverything_;
    LogTail tail_;
    std::vector<LoggedPiece> pieces_;  // a ring of the newest pieces
    std::size_t used_ = 0;
    std::size_t newest_ = 0;
    std::size_t nextEntry_ = 0;
    std::size_t nextGroup_ = 0;
};

PagLoadResult readPieces(const PieceSplitter::Fill& fill, ConfigRecord& config, std::size_t logLinesKept) {
    PagLoadResult result;
    PagReader reader(config, result, logLinesKept);
    PieceSplitter pieces(fill);
    std::string_view piece;
    std::size_t emptyLinesAfter = 0;
    for (;;) {
        if (pieces.blockWillChange()) reader.keepOwnCopies();
        if (!pieces.next(piece, emptyLinesAfter)) break;
        reader.readLine(piece);
        reader.readEmptyLines(emptyLinesAfter);
    }
    reader.finish();
    return result;
}

}  // namespace

PagLoadResult readPag(std::string_view fileBytes, ConfigRecord& config) {
    return readPieces(
        [&fileBytes](char* buffer, std::size_t room) {
            const std::size_t n = std::min(room, fileBytes.size());
            std::memcpy(buffer, fileBytes.data(), n);
            fileBytes.remove_prefix(n);
            return n;
        },
        config, std::numeric_limits<std::size_t>::max());
}

bool readPagFile(const std::string& path, ConfigRecord& config, PagLoadResult& result, std::size_t logLinesKept) {
    // A saved configuration is always a plain file.
    return readPlainFile(path, [&](const ByteFill& fill) { result = readPieces(fill, config, logLinesKept); });
}
